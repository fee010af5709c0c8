// An object's scheme as a table: written and read back byte for byte, read from a
// spreadsheet's own saving of it, and a table that cannot be a scheme refused with its line
// and column named.
#include "output/scheme_csv.h"

#include <gtest/gtest.h>

#include "gauge/cp1251.h"

namespace ork::output {
namespace {

// Positions are held in tenths of a percent: 125 here is the table's 12,5 and 1000 its 100. Point
// 2 has no position at all, which has to stay distinct from the genuine 0 of point 2а.
gauge::PointScheme Boiler() {
    gauge::PointScheme scheme;
    scheme.files[0] = {{"1", "обечайка 1, север", 125, 400}, {"2", ""}, {"2а", "у патрубка \"Ду100\"", 1000, 0}};
    // A text beginning with - or = gets an apostrophe in the table, so that a spreadsheet does not
    // take it for a formula; reading must take it off again. The dash inside С1-С needs none.
    scheme.files[3] = {{"-1", "=SUM(A1)"}, {"С1-С", "днище; центр", 500, 500}};
    return scheme;
}

TEST(SchemeCsv, WrittenAndReadBackByteForByte) {
    const std::string table = SchemeCsv(Boiler());
    // A comma forces quotes although the separator is a semicolon, hence the quoted "12,5". Point
    // 2's missing position leaves both cells empty.
    EXPECT_EQ(table,
              "\xEF\xBB\xBF" "Файл;Точка;Место;X;Y\r\n"
              "0;1;\"обечайка 1, север\";\"12,5\";40\r\n"
              "0;2;;;\r\n"
              "0;2а;\"у патрубка \"\"Ду100\"\"\";100;0\r\n"
              "3;'-1;'=SUM(A1);;\r\n"
              "3;С1-С;\"днище; центр\";50;50\r\n");
    const SchemeCsvRead read = ReadSchemeCsv(table);
    ASSERT_TRUE(read.scheme) << read.Fault();
    EXPECT_EQ(*read.scheme, Boiler());
    EXPECT_EQ(SchemeCsv(*read.scheme), table);

    // A spreadsheet's saving: Windows-1251, commas, no quotes it does not need, LF, a blank line.
    const SchemeCsvRead saved = ReadSchemeCsv(text::EncodeCp1251(
        "Файл,Точка,Место,X,Y\n0,1,\"обечайка 1, север\",12.5,40\n0,2,,,\n\n"
        "0,2а,\"у патрубка \"\"Ду100\"\"\",100,0\n3,-1,=SUM(A1),,\n3,С1-С,днище; центр,50,50\n"));
    // Under a comma separator the unquoted semicolon in "днище; центр" is plain text, 12.5 has a
    // decimal point, and -1 and =SUM(A1) come without apostrophes; all must still give the same
    // scheme.
    ASSERT_TRUE(saved.scheme) << saved.Fault();
    EXPECT_EQ(*saved.scheme, Boiler());
}

TEST(SchemeCsv, ATableThatIsNoSchemeIsRefusedNamingItsLineAndColumn) {
    const std::string head = "Файл;Точка;Место;X;Y\r\n";
    const struct {
        const char* name;
        std::string table;
        const char* fault;
    } cases[] = {
        {"another first line", "Файл;Точка;X;Y\r\n0;1;;\r\n", "строка 1: первая строка должна быть «Файл;Точка;Место;X;Y»"},
        {"empty", "", "строка 1: первая строка должна быть «Файл;Точка;Место;X;Y»"},
        {"no point", head, "в таблице нет ни одной точки"},
        {"a file past 9", head + "0;1;;;\r\n10;2;;;\r\n", "строка 3, столбец «Файл»: номер файла памяти от 0 до 9"},
        {"a point without a name", head + "0;;;;\r\n", "строка 2, столбец «Точка»: не указано"},
        {"a name twice", head + "0;1;;;\r\n1;1;;;\r\n0;2;;;\r\n0; 1;;;\r\n",
         "строка 5, столбец «Точка»: точка «1» названа дважды"},
        {"a position past the drawing", head + "0;1;;101;5\r\n", "строка 2, столбец «X»: положение вне рисунка (от 0 до 100 %)"},
        {"a position that is no number", head + "0;1;;5;пять\r\n", "строка 2, столбец «Y»: положение вне рисунка (от 0 до 100 %)"},
        {"one coordinate", head + "0;1;;5;\r\n", "строка 2, столбец «Y»: положение задаётся обеими координатами"},
        {"too few columns", head + "0;1;;5\r\n", "строка 2: ожидается 5 столбцов, а их 4"},
        {"a quote left open", head + "0;1;\"север;;\r\n0;2;;;\r\n", "строка 2: кавычка не закрыта"},
        {"a long place", head + "0;1;" + std::string(101, 'x') + ";;\r\n", "строка 2, столбец «Место»: длиннее 100 знаков"},
    };
    for (const auto& c : cases) {
        const SchemeCsvRead read = ReadSchemeCsv(c.table);
        EXPECT_FALSE(read.scheme) << c.name;
        EXPECT_EQ(read.Fault(), c.fault) << c.name;
    }
}

}  // namespace
}  // namespace ork::output
