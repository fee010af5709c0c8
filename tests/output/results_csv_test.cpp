// The results table read back as a spreadsheet reads it (with the stated separator and
// decimal mark) holds exactly the figures and counts the report shows.
#include "output/results_csv.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string_view>

#include "gauge/line_list.h"
#include "gauge/read_out_report.h"

namespace ork::output {
namespace {

// Cells as a spreadsheet's import makes them, splitting on any of `separators` and honouring
// quotes: LibreOffice's default splits on tab, comma and semicolon at once; Excel's (a Russian
// list separator) on semicolons.
std::vector<std::vector<std::string>> ImportCells(std::string text, std::string_view separators) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (separators.find(c) != std::string_view::npos) {
            rows.back().push_back(std::move(field));
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(std::move(field));
            field.clear();
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    rows.pop_back();  // after the last line break
    return rows;
}

std::vector<std::vector<std::string>> ParseCsv(const std::string& text, char separator) {
    return ImportCells(text, std::string_view(&separator, 1));
}

// The figure of a field as the report writes it.
std::string ReportFigure(std::string field, char decimalMark) {
    std::replace(field.begin(), field.end(), decimalMark, '.');
    return field;
}

gauge::ReadOut RandomRead(std::mt19937& random) {
    gauge::ReadOut read;
    read.firstFile = 0;
    read.lastFile = 9;
    read.image.resize(gauge::kAllFilesSize);
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& b : read.image) b = static_cast<std::uint8_t>(byte(random));
    for (int f = 0; f < 10; ++f) {  // mostly valid counts, some invalid or never written
        const int count = std::uniform_int_distribution<int>(0, 230)(random);
        read.image[static_cast<std::size_t>(f) * gauge::kMemoryFileSize] = static_cast<std::uint8_t>(count > 210 ? 255 : count);
    }
    read.header = {"Бак №2; верх", "Иванов", "1024", "d"};
    read.time = {2012, 3, 5, 9, 7, 5};
    return read;
}

TEST(ResultsCsv, RandomReadsParseBackToTheReportsFigures) {
    const struct {
        CsvFormat format;
    } formats[] = {{{';', ',', true}}, {{',', '.', false}}, {{',', ',', true}}, {{'\t', ',', false}}};
    std::mt19937 random(20261213);
    for (int round = 0; round < 40; ++round) {
        const gauge::ReadOut read = RandomRead(random);
        gauge::TextLineList report;
        gauge::ReportLedger ledger;
        gauge::WriteReadOutReport(read, ledger, report);
        const std::vector<std::string> lines = report.Lines();

        for (const auto& [format] : formats) {
            SCOPED_TRACE("round " + std::to_string(round) + ", separator '" + format.separator + "'");
            const std::string csv = ResultsCsv(read, format);
            EXPECT_EQ(csv.rfind("\xEF\xBB\xBF", 0) == 0, format.byteOrderMark);
            const auto rows = ParseCsv(csv, format.separator);
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows[0], (std::vector<std::string>{"Дата и время", "Описание", "Номер прибора", "Оператор", "Файл",
                                                         "№", "Вид", "Значение", "Единица", "Элемент",
                                                         "Номинальная толщина", "Отбраковочная толщина", "Утонение (мм)",
                                                         "Утонение (%)", "Ниже отбраковочной"}));

            // Each result row is the report's result line of that file and number.
            std::map<int, int> resultsOfFile;
            std::map<std::pair<int, std::string>, std::string> statistics;
            for (std::size_t r = 1; r < rows.size(); ++r) {
                ASSERT_EQ(rows[r].size(), 15u) << r;
                EXPECT_EQ(rows[r][0], "05.03.2012 09:07:05");
                EXPECT_EQ(rows[r][1], "Бак №2; верх");
                const std::vector<std::string> row(rows[r].begin() + 4, rows[r].begin() + 9);  // the result's own columns
                EXPECT_EQ(std::vector<std::string>(rows[r].begin() + 9, rows[r].end()), std::vector<std::string>(6)) << "no norms";
                const int file = std::stoi(row[0]);
                const std::string figure = ReportFigure(row[3], format.decimalMark);
                if (row[1].empty()) {
                    statistics[{file, row[2]}] = figure + " " + row[4];
                    continue;
                }
                ++resultsOfFile[file];
                const std::string number = row[1];
                const std::string shown = row[2] == kNoValueKind ? "---" : figure + " " + row[4];
                const std::string expected = std::string(number.size() < 2 ? "       " : "      ") + number + ")   " + shown;
                EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
            }
            // Counts per file, and each statistic as its report line states it.
            for (int f = 0; f < 10; ++f) {
                const std::size_t file = static_cast<std::size_t>(f);
                if (ledger.Skipped(f)) {
                    EXPECT_EQ(resultsOfFile.count(f), 0u);
                    continue;
                }
                const auto section = std::find(lines.begin(), lines.end(), " Номер файла памяти : " + std::to_string(f));
                ASSERT_NE(section, lines.end());
                const std::string counted = resultsOfFile[f] == 0 ? " Выбранный файл памяти не содержит данных."
                    : " Количество сохранённых результатов измерений: " + std::to_string(resultsOfFile[f]);
                EXPECT_EQ(*(section + 1), counted) << "file " << f;
                const bool hasThickness = ledger.thicknessCount[file] > 0;
                EXPECT_EQ(statistics.count({f, "толщина: среднее"}), hasThickness ? 1u : 0u) << f;
                EXPECT_EQ(statistics.count({f, "скорость: среднее"}), ledger.velocityCount[file] > 0 ? 1u : 0u) << f;
            }
            for (const auto& [key, value] : statistics) {
                const std::map<std::string, std::string> labels = {
                    {"толщина: среднее", " Среднее значение толщины:          "},
                    {"толщина: минимум", " Минимальное значение толщины:   "},
                    {"толщина: максимум", " Максимальное значение толщины:  "},
                    {"скорость: среднее", " Среднее значение скорости:          "},
                    {"скорость: минимум", " Минимальное значение скорости:   "},
                    {"скорость: максимум", " Максимальное значение скорости:  "}};
                // The file's section holds that line.
                const auto section = std::find(lines.begin(), lines.end(), " Номер файла памяти : " + std::to_string(key.first));
                ASSERT_NE(section, lines.end());
                const auto next = std::find_if(section + 1, lines.end(), [](const std::string& l) { return l.rfind(" Номер файла памяти", 0) == 0; });
                EXPECT_NE(std::find(section, next, labels.at(key.second) + value), next) << key.second << " of file " << key.first;
            }
        }
    }
}

}  // namespace
}  // namespace ork::output

#include "tests/support/image_builder.h"

namespace ork::output {
namespace {

// The bytes a spreadsheet gets, for the default and every choice of separator and decimal
// mark: a thickness with one decimal, one with two, a velocity without any; the read's date
// and time and header texts on every row; a field that holds a comma, a semicolon or a tab in
// quotes, whatever the separator.
TEST(ResultsCsv, TheWrittenBytesForEachSeparatorAndDecimalMark) {
    auto image = testing::ImageBuilder::OneFile();
    image.Result(0, 0, 0x00, 123).Result(0, 1, 0x40, 45).Result(0, 2, 0x97, 0x20).Written(0, 6);
    gauge::ReadOut read;
    read.firstFile = read.lastFile = 7;
    read.image = image.bytes();
    read.header = {"Бак 2", "Иванов, мастер", "1024", "d"};
    read.time = {2026, 12, 13, 10, 0, 5};
    const std::string mark = "\xEF\xBB\xBF";
    const std::string header = "Дата и время;Описание;Номер прибора;Оператор;Файл;№;Вид;Значение;Единица;Элемент;"
                               "Номинальная толщина;Отбраковочная толщина;Утонение (мм);Утонение (%);Ниже отбраковочной\r\n";
    const std::string noNorms = ";;;;;;";
    const std::string read7 = "13.12.2026 10:00:05;Бак 2;1024;\"Иванов, мастер\";7;";
    // The default: semicolons, decimal commas (each such value quoted).
    const std::string semicolonsAndCommas = mark + header +
        read7 + "1;толщина;\"12,3\";мм" + noNorms + "\r\n" +
        read7 + "2;толщина;\"0,45\";мм" + noNorms + "\r\n" +
        read7 + "3;скорость;5920;м/с" + noNorms + "\r\n" +
        read7 + ";толщина: среднее;\"6,375\";мм" + noNorms + "\r\n" +
        read7 + ";толщина: минимум;\"0,45\";мм" + noNorms + "\r\n" +
        read7 + ";толщина: максимум;\"12,30\";мм" + noNorms + "\r\n" +
        read7 + ";скорость: среднее;5920;м/с" + noNorms + "\r\n" +
        read7 + ";скорость: минимум;5920;м/с" + noNorms + "\r\n" +
        read7 + ";скорость: максимум;5920;м/с" + noNorms + "\r\n";
    // Another separator and mark: the same fields, quoted where they hold a comma.
    const auto as = [&](char separator, char decimalMark, bool withMark) {
        std::string text = semicolonsAndCommas.substr(mark.size());
        for (char& c : text) {
            if (c == ';') c = separator;
        }
        if (decimalMark == '.') {
            for (const char* figure : {"12,3", "0,45", "6,375", "12,30"}) {
                std::string quoted = std::string("\"") + figure + "\"";
                std::string plain = figure;
                plain[plain.find(',')] = '.';
                for (std::size_t at; (at = text.find(quoted)) != std::string::npos;) text.replace(at, quoted.size(), plain);
            }
        }
        return (withMark ? mark : "") + text;
    };
    const struct {
        CsvFormat format;
        std::string bytes;
    } cases[] = {
        {{}, semicolonsAndCommas},
        {{',', '.', false}, as(',', '.', false)},
        {{'\t', ',', false}, as('\t', ',', false)},
        {{'\t', '.', true}, as('\t', '.', true)},
        {{';', '.', false}, as(';', '.', false)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResultsCsv(read, c.format), c.bytes) << "'" << c.format.separator << "' '" << c.format.decimalMark << "'";
    }
    EXPECT_NE(cases[1].bytes.find(",12.3,"), std::string::npos) << "the case table itself";
}

TEST(ResultsCsv, EveryChoiceSurvivesASpreadsheetsDefaultImport) {
    auto image = testing::ImageBuilder::OneFile();
    image.Result(0, 0, 0x00, 83).Result(0, 1, 0x40, 45).Result(0, 2, 0x97, 0x20).Written(0, 6);
    gauge::ReadOut read;
    read.firstFile = read.lastFile = 2;
    read.image = image.bytes();
    read.header = {"Бак; пояс 3, север", "Петров\tИ.", "1024", "d"};
    read.time = {2026, 12, 13, 10, 0, 5};
    const CsvFormat formats[] = {{}, {',', '.', false}, {'\t', ',', false}, {'\t', '.', true}, {';', '.', false}, {',', ';', true}};
    for (const CsvFormat& format : formats) {
        SCOPED_TRACE(std::string("'") + format.separator + "' '" + format.decimalMark + "'");
        const std::string csv = ResultsCsv(read, format);
        for (const std::string_view separators : {std::string_view("\t,;"), std::string_view(&format.separator, 1)}) {
            const auto rows = ImportCells(csv, separators);
            ASSERT_EQ(rows.size(), 1u + 3 + 3 + 3);
            for (const auto& row : rows) {
                ASSERT_EQ(row.size(), 15u) << row[0];
            }
            EXPECT_EQ(rows[1][1], "Бак; пояс 3, север");
            EXPECT_EQ(rows[1][3], "Петров\tИ.");
            EXPECT_EQ(rows[1][7], std::string("8") + format.decimalMark + "3");
            EXPECT_EQ(rows[1][8], "мм");
            EXPECT_EQ(rows[2][7], std::string("0") + format.decimalMark + "45");
        }
    }
}

// A text holding any character that would split or end a field (a separator of any import,
// a quote, a line break, the decimal mark chosen) comes back from the import as written, in
// its own cell: such a field is quoted, and its quotes doubled.
TEST(ResultsCsv, EveryCharacterThatForcesQuotesComesBackAsWritten) {
    auto image = testing::ImageBuilder::OneFile();
    image.Result(0, 0, 0x00, 83).Written(0, 2);
    const std::string texts[] = {"Бак \"Восток\"", "\"", "\"\"", "a;b", "a,b", "a\tb", "верх\r\nниз", "верх\nниз", "8|3"};
    const CsvFormat formats[] = {{}, {',', '.', false}, {'\t', '|', false}};
    for (const CsvFormat& format : formats) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string("'") + format.separator + "' '" + format.decimalMark + "' " + text);
            gauge::ReadOut read;
            read.firstFile = read.lastFile = 0;
            read.image = image.bytes();
            read.header = {text, "Петров", "1024", "d"};
            read.time = {2026, 12, 13, 10, 0, 5};
            const std::string csv = ResultsCsv(read, format);
            for (const std::string_view separators : {std::string_view("\t,;"), std::string_view(&format.separator, 1)}) {
                const auto rows = ImportCells(csv, separators);
                ASSERT_EQ(rows.size(), 1u + 1 + 3);
                for (const auto& row : rows) ASSERT_EQ(row.size(), 15u) << row[0];
                EXPECT_EQ(rows[1][1], text);
                EXPECT_EQ(rows[1][7], std::string("8") + format.decimalMark + "3");
            }
        }
    }
}

// A typed text that begins as a formula does is written as text (an apostrophe before it), in
// each text column, so that a spreadsheet never runs it; the figures stay numbers.
TEST(ResultsCsv, ATextThatLooksLikeAFormulaStaysText) {
    auto image = testing::ImageBuilder::OneFile();
    image.Result(0, 0, 0x00, 83).Result(0, 1, 0x00, 87).Written(0, 4);
    gauge::ObjectNorms norms;
    norms.files[0] = {"", 850, 790};
    const std::string texts[] = {"=1+1", "=HYPERLINK(\"http://x\";\"клик\")", "+7 900", "-5", "@SUM(A1)", "\tтаб",
                                 "\rвозврат"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        gauge::ReadOut read;
        read.firstFile = read.lastFile = 0;
        read.image = image.bytes();
        read.header = {text, text, text, "d"};
        read.time = {2026, 12, 13, 10, 0, 5};
        norms.object = "объект";
        norms.files[0].element = text;
        const auto rows = ImportCells(ResultsCsv(read, {}, &norms), ";");
        ASSERT_GE(rows.size(), 3u);
        for (const std::size_t column : {1u, 2u, 3u, 9u}) EXPECT_EQ(rows[1][column], "'" + text) << column;
        EXPECT_EQ(rows[2][7], "8,7");
    }
    // A figure below zero (a wall grown thicker, in the comparison's table) stays a number.
    CsvWriter csv({';', ',', false});
    csv.Field(csv.Number("-0.10"));
    csv.Text("-0.10", true);
    EXPECT_EQ(csv.Take(), "\"-0,10\";'-0.10\r\n");
    gauge::ReadOut plain;
    plain.firstFile = plain.lastFile = 0;
    plain.image = image.bytes();
    plain.header = {"Бак 1 = верх", "Иванов", "1024", "d"};
    EXPECT_EQ(ImportCells(ResultsCsv(plain), ";")[1][1], "Бак 1 = верх") << "only a text that begins so";
}

// A result at the rejection thickness is not under it: "нет" there, "да" a hundredth under.
TEST(ResultsCsv, AResultAtTheRejectionThicknessIsNotUnderIt) {
    gauge::ReadOut read;
    read.firstFile = read.lastFile = 0;
    read.image = testing::ImageBuilder::OneFile().Results(0, gauge::ValueKind::vkThicknessHundredths, {949, 950, 951}).bytes();
    gauge::ObjectNorms norms;
    norms.object = "Бак";
    norms.files[0] = {"", 1200, 950};
    const auto rows = ImportCells(ResultsCsv(read, {}, &norms), ";");
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ((std::vector<std::string>{rows[1][14], rows[2][14], rows[3][14]}), (std::vector<std::string>{"да", "нет", "нет"}));

    // With the gauge's error of 0.01 mm the rejection thickness itself is within it.
    norms.files[0].error = 1;
    const auto banded = ImportCells(ResultsCsv(read, {}, &norms), ";");
    ASSERT_GE(banded.size(), 4u);
    EXPECT_EQ((std::vector<std::string>{banded[1][14], banded[2][14], banded[3][14]}),
              (std::vector<std::string>{"да", "в пределах погрешности", "нет"}));
}

// The norm columns judge thicknesses: in a file with norms, a velocity's row and a "метка"'s
// leave them empty, in the CSV as in the workbook (both are written from one table).
TEST(ResultsCsv, TheNormColumnsJudgeThicknessesAlone) {
    gauge::ReadOut read;
    read.firstFile = read.lastFile = 0;
    // 9.0 mm, 5920 m/s and a "метка": the kind in a word's two high bits.
    testing::ImageBuilder image = testing::ImageBuilder::OneFile();
    image.Results(0, gauge::ValueKind::vkThicknessTenths, {90, 0, 0});
    image.Result(0, 1, static_cast<std::uint8_t>(0x80 | (5920 >> 8)), static_cast<std::uint8_t>(5920 & 0xFF));
    image.Result(0, 2, 0xC0, 0x00);
    read.image = image.bytes();
    gauge::ObjectNorms norms;
    norms.object = "Бак";
    norms.files[0] = {"Днище", 1200, 950};
    const auto rows = ImportCells(ResultsCsv(read, {}, &norms), ";");
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(rows[1].begin() + 9, rows[1].end())),
              (std::vector<std::string>{"Днище", "12,0", "9,5", "3,0", "25", "да"}));
    for (const std::size_t row : {2u, 3u}) {
        EXPECT_EQ((std::vector<std::string>(rows[row].begin() + 9, rows[row].end())), std::vector<std::string>(6)) << rows[row][6];
    }
}

// With the object's scheme, each result's point and place in two columns before the gauge's:
// a "метка" on its point, a result past the scheme said, a statistic's row empty there.
TEST(ResultsCsv, EachResultNamesItsPointWhereTheObjectHasAScheme) {
    gauge::ReadOut read;
    read.firstFile = read.lastFile = 0;
    testing::ImageBuilder image = testing::ImageBuilder::OneFile();
    image.Results(0, gauge::ValueKind::vkThicknessTenths, {90, 0, 88});
    image.Result(0, 1, 0xC0, 0x00);
    read.image = image.bytes();
    gauge::ObjectNorms norms;
    norms.object = "Бак";
    norms.schemes.push_back({});
    norms.schemes[0].points.files[0] = {{"1", "обечайка 1, север"}, {"2а"}};
    const std::vector<std::string> notes{"поверка истекла 01.06.2026"};
    const auto rows = ImportCells(ResultsCsv(read, {}, &norms, &notes), ";");
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ((std::vector<std::string>(rows[0].begin() + 15, rows[0].end())),
              (std::vector<std::string>{"Точка", "Место", "Поверка прибора"}));
    const std::vector<std::vector<std::string>> points = {{"1", "обечайка 1, север"}, {"2а", ""}, {"вне схемы", ""}, {"", ""}};
    for (std::size_t row = 1; row < 5; ++row) {
        ASSERT_EQ(rows[row].size(), 18u) << row;
        EXPECT_EQ((std::vector<std::string>(rows[row].begin() + 15, rows[row].begin() + 17)), points[row - 1]) << row;
        EXPECT_EQ(rows[row][17], "поверка истекла 01.06.2026");
    }
    // Without a scheme, the table as ever.
    norms.schemes.clear();
    EXPECT_EQ(ImportCells(ResultsCsv(read, {}, &norms), ";")[0].size(), 15u);
}

// A file's norms and losses at the file's resolution (with the table's decimal comma):
// hundredths throughout a 0.01 mm file (the report's "12.00", never "0.4" beside "0.48"),
// tenths in a 0.1 mm file unless the value needs hundredths.
TEST(ResultsCsv, NormsAndLossesAtTheFilesResolution) {
    const struct {
        const char* name;
        gauge::ValueKind kind;
        std::vector<std::uint16_t> results;
        gauge::FileNorm norm;
        std::vector<std::vector<std::string>> columns;  // nominal, rejection, loss of each result
    } cases[] = {
        {"0.01 mm", gauge::ValueKind::vkThicknessHundredths, {1152, 1160, 1100}, {"", 1200, 950},
         {{"12,00", "9,50", "0,48"}, {"12,00", "9,50", "0,40"}, {"12,00", "9,50", "1,00"}}},
        {"0.1 mm", gauge::ValueKind::vkThicknessTenths, {115, 116}, {"", 1200, 950}, {{"12,0", "9,5", "0,5"}, {"12,0", "9,5", "0,4"}}},
        {"0.1 mm, a norm in hundredths", gauge::ValueKind::vkThicknessTenths, {115}, {"", 1205, 955}, {{"12,05", "9,55", "0,55"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gauge::ReadOut read;
        read.firstFile = read.lastFile = 0;
        read.image = testing::ImageBuilder::OneFile().Results(0, c.kind, c.results).bytes();
        gauge::ObjectNorms norms;
        norms.object = "Бак";
        norms.files[0] = c.norm;
        const auto rows = ImportCells(ResultsCsv(read, {}, &norms), ";");
        ASSERT_GT(rows.size(), c.columns.size());
        for (std::size_t r = 0; r < c.columns.size(); ++r) {
            EXPECT_EQ((std::vector<std::string>{rows[r + 1][10], rows[r + 1][11], rows[r + 1][12]}), c.columns[r]) << "result " << r + 1;
        }
    }
}

// A read's rows are dated when it was measured: the moment its "Дата и время" names, else
// when it was read.
TEST(ResultsCsv, RowsAreDatedWhenMeasured) {
    const struct {
        const char* typed;
        const char* date;
    } cases[] = {
        {"01.12.2026, 10:00:00", "01.12.2026 10:00:00"},
        {"01.12.2026", "01.12.2026 00:00:00"},
        {"после ремонта", "20.12.2026 11:10:00"},
        {"", "20.12.2026 11:10:00"},
    };
    for (const auto& c : cases) {
        gauge::ReadOut read;
        read.firstFile = read.lastFile = 0;
        read.image = testing::ImageBuilder::OneFile().Results(0, gauge::ValueKind::vkThicknessTenths, {115}).bytes();
        read.header = {"Бак", "Иванов", "1024", c.typed};
        read.time = {2026, 12, 20, 11, 10, 0};
        const auto rows = ImportCells(ResultsCsv(read), ";");
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[1][0], c.date) << c.typed;
    }
}

// Each read's rows carry the norms in force on the day it was measured: a read older than every
// version takes the earliest, one on the day a version starts takes that version.
TEST(ResultsCsv, EachReadTakesTheNormsInForceOnItsDay) {
    gauge::ObjectNorms norms;
    norms.object = "Бак";
    norms.files[0] = {"", 1200, 1000};
    norms.from = gauge::NormsDay{2026, 6, 1};
    norms.earlier.push_back({{}, gauge::NormsDay{2025, 1, 1}, 0});
    norms.earlier[0].files[0] = {"", 1200, 950};
    const struct {
        const char* measured;
        const char* rejection;
        const char* under;  // 9.8 mm against it
    } cases[] = {
        {"01.06.2024", "9,5", "нет"},  // before every version
        {"31.05.2026", "9,5", "нет"},  // between the two
        {"01.06.2026", "10,0", "да"},  // the day the later one starts
        {"", "10,0", "да"},            // measured when read, 20.12.2026
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.measured);
        gauge::ReadOut read;
        read.firstFile = read.lastFile = 0;
        read.image = testing::ImageBuilder::OneFile().Results(0, gauge::ValueKind::vkThicknessTenths, {98}).bytes();
        read.header = {"Бак", "", "", c.measured};
        read.time = {2026, 12, 20, 11, 10, 0};
        const auto rows = ImportCells(ResultsCsv(read, {}, &norms), ";");
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[1][11], c.rejection);
        EXPECT_EQ(rows[1][14], c.under);
    }
}

// Several reads in one table: one header, each read's rows under its own date and texts.
TEST(ResultsCsv, SeveralReadsUnderOneHeader) {
    auto image = testing::ImageBuilder::OneFile();
    image.Results(0, gauge::ValueKind::vkThicknessTenths, {83});
    std::vector<gauge::ReadOut> reads(2);
    for (std::size_t i = 0; i < reads.size(); ++i) {
        reads[i].firstFile = reads[i].lastFile = static_cast<int>(i);
        reads[i].image = image.bytes();
        reads[i].header.description = "Бак " + std::to_string(i + 1);
        reads[i].time = {2026, 12, 13 + static_cast<int>(i), 10, 0, 5};
    }
    const auto rows = ImportCells(ResultsCsv(reads, {}), ";");
    ASSERT_EQ(rows.size(), 1u + 2 * 4);
    EXPECT_EQ(rows[0][0], "Дата и время");
    EXPECT_EQ(rows[1][0], "13.12.2026 10:00:05");
    EXPECT_EQ(rows[1][1], "Бак 1");
    EXPECT_EQ(rows[5][0], "14.12.2026 10:00:05");
    EXPECT_EQ(rows[5][1], "Бак 2");
    EXPECT_EQ(rows[5][4], "1") << "the second read's file";
}

}  // namespace
}  // namespace ork::output
