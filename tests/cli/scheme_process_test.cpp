// `ork-cli scheme` and what a scheme does to the commands that show reads, as an inspector
// runs them: a scheme of five points in file 0 from 01.01.2025, a point 2а added from
// 01.06.2026; a read of each year compared point by point by name; the table written and read
// back byte for byte, a table that is no scheme refused with its line and column, nothing
// changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "archive/read_archive.h"
#include "tests/support/image_builder.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace ork::testing {
namespace {

const std::string kCli = ORK_CLI_PATH;

class Scheme : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(setenv("XDG_DATA_HOME", data_.path().c_str(), 1), 0);
        Keep({120, 115, 110, 105, 100}, {2025, 12, 1, 10, 0, 0});      // 1: A, five results
        Keep({118, 113, 125, 107, 102, 97}, {2026, 12, 1, 10, 0, 0});  // 2: B, six
        data_.Write("v1.csv", kFirst);
        data_.Write("v2.csv", kSecond);
        ASSERT_EQ(Cli({"scheme", "import", "Котёл-1", data_.File("v1.csv"), "--from", "01.01.2025"}).status, 0);
        const ProcessResult second = Cli({"scheme", "import", "котел-1", data_.File("v2.csv"), "--from", "01.06.2026"});
        ASSERT_EQ(second.status, 0) << second.err;
    }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }

    static ProcessResult Cli(std::vector<std::string> args) {
        args.insert(args.begin(), kCli);
        return RunProcess(args);
    }

    static void Keep(const std::vector<std::uint16_t>& tenths, gauge::LocalTime time) {
        ImageBuilder builder = ImageBuilder::OneFile();
        builder.Results(0, gauge::ValueKind::vkThicknessTenths, tenths);
        archive::KeptRead kept;
        kept.read.image = builder.bytes();
        kept.read.firstFile = kept.read.lastFile = 0;
        kept.read.header.description = "Котёл-1";
        kept.read.time = time;
        ASSERT_EQ(archive::ReadArchive(archive::DefaultArchiveFolder()).Keep(kept), std::nullopt);
    }

    static constexpr const char* kFirst =
        "\xEF\xBB\xBF" "Файл;Точка;Место;X;Y\r\n0;1;\"обечайка 1, север\";10;20\r\n0;2;;;\r\n0;3;;;\r\n0;4;;;\r\n0;5;днище;\"50,5\";90\r\n";
    static constexpr const char* kSecond =
        "\xEF\xBB\xBF" "Файл;Точка;Место;X;Y\r\n0;1;\"обечайка 1, север\";10;20\r\n0;2;;;\r\n0;2а;у патрубка;30;20\r\n0;3;;;\r\n"
        "0;4;;;\r\n0;5;днище;\"50,5\";90\r\n";

    TemporaryFolder data_;
};

TEST_F(Scheme, AComparisonPairsPointsByNameAcrossVersions) {
    const ProcessResult compared = Cli({"history", "compare", "2"});
    EXPECT_EQ(compared.status, 0) << compared.err;
    EXPECT_EQ(compared.out,
              " Сравнение чтений: Котёл-1\n"
              " A: чтение 1, 01.12.2025 10:00:00\n"
              " B: чтение 2, 01.12.2026 10:00:00\n"
              " \n"
              " Файл 0\n"
              " Интервал между чтениями: 1.00 г.\n"
              " Наименьшая толщина: 10.00 мм → 9.70 мм, потеря 0.30 мм\n"
              " Средняя толщина: 11.000 мм → 11.033 мм\n"
              " Скорость утонения по наименьшей: 0.30 мм/год\n"
              " Точки сопоставлены по схеме, по названиям\n"
              " Новые точки: 2а\n"
              " Наибольшая скорость в точке: 0.30 мм/год, точка 3\n"
              " Расчётная скорость утонения: 0.30 мм/год\n"
              " По точкам:\n"
              "    №    A, мм    B, мм   Утонение, мм   Скорость, мм/год\n"
              "    1    12.00    11.80           0.20               0.20\n"
              "    2    11.50    11.30           0.20               0.20\n"
              "    3    11.00    10.70           0.30               0.30\n"
              "    4    10.50    10.20           0.30               0.30\n"
              "    5    10.00     9.70           0.30               0.30\n");
    EXPECT_EQ(compared.out.find("разное"), std::string::npos);

    // Each read's report names its points by the version in force on its day.
    const ProcessResult b = Cli({"history", "show", "2"});
    EXPECT_NE(b.out.find("       3)   12.5 мм  точка 2а\n       4)   10.7 мм  точка 3\n"), std::string::npos) << b.out;
    const ProcessResult a = Cli({"history", "show", "1"});
    EXPECT_NE(a.out.find("       3)   11.0 мм  точка 3\n"), std::string::npos) << a.out;
}

// The protocol of B: the scheme named, the table's rows the points' names in the scheme's
// order, the comparison paired by name, the points drawn with their verdicts; kept as issued.
TEST_F(Scheme, TheProtocolNamesThePointsAndDrawsThem) {
    ASSERT_EQ(Cli({"norms", "set", "Котёл-1", "--file", "0", "--element", "Обечайка 1", "--nominal", "12", "--reject", "10",
                   "--from", "01.01.2025"}).status, 0);
    const ProcessResult issued = Cli({"history", "protocol", "2", "--compare", "1", "--text"});
    ASSERT_EQ(issued.status, 0) << issued.err;
    for (const char* line : {"Схема контроля: точки по схеме объекта (действует с 01.06.2026), результаты — по порядку точек схемы\n",
                             "2а | 12.0 | 12.5 | 10.0 | 0.0 | 0 | годен\n",
                             "3 | 12.0 | 10.7 | 10.0 | 1.3 | 11 | годен\n",
                             "5 | 12.0 | 9.7 | 10.0 | 2.3 | 19 | не годен\n",
                             "  Новые точки: 2а\n",
                             "Схема точек: Обечайка 1 (файл № 0)\n",
                             "  1 (10 %, 20 %): годен\n",
                             "  2а (30 %, 20 %): годен\n",
                             "  5 (50.5 %, 90 %): ниже отбраковочной\n",
                             "Обечайка 1 (файл № 0): толщина стенки не соответствует требованиям — точки 5 ниже"}) {
        EXPECT_NE(issued.out.find(line), std::string::npos) << line << "\n" << issued.out;
    }
    EXPECT_EQ(issued.out.find("разное"), std::string::npos);
    // Kept as issued: the scheme changed since, the protocol reads the same.
    ASSERT_EQ(Cli({"scheme", "import", "Котёл-1", data_.File("v1.csv"), "--from", "01.12.2026"}).status, 0);
    const std::size_t numbered = issued.out.find("ПРОТОКОЛ № ") + std::string("ПРОТОКОЛ № ").size();
    const std::string number = issued.out.substr(numbered, issued.out.find("/УТ", numbered) - numbered);
    const ProcessResult again = Cli({"protocols", "print", number, "--text"});
    EXPECT_EQ(again.out, issued.out) << again.err;
}

TEST_F(Scheme, ATableWrittenAndReadBackAndOneThatIsNoSchemeRefused) {
    const ProcessResult exported = Cli({"scheme", "export", "КОТЁЛ-1", "-"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, kSecond) << "byte for byte as imported";
    EXPECT_EQ(Cli({"scheme", "export", "Котёл-1", "-", "--at", "01.12.2025"}).out, kFirst);

    const ProcessResult shown = Cli({"scheme", "show", "Котёл-1"});
    EXPECT_EQ(shown.out,
              "object: Котёл-1\n"
              "from 01.01.2025:\n  file 0:\n    1  обечайка 1, север  at 10 %, 20 %\n    2\n    3\n    4\n"
              "    5  днище  at 50.5 %, 90 %\n"
              "from 01.06.2026, the latest:\n  file 0:\n    1  обечайка 1, север  at 10 %, 20 %\n    2\n"
              "    2а  у патрубка  at 30 %, 20 %\n    3\n    4\n    5  днище  at 50.5 %, 90 %\n");

    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } refused[] = {
        {{"scheme", "import", "Котёл-1", "bad.csv"}, 2,
         "ork-cli scheme: " + data_.File("bad.csv") + ": строка 3, столбец «X»: положение вне рисунка (от 0 до 100 %)\n"},
        {{"scheme", "import", "Котёл-1", "missing.csv"}, 2, ""},
        {{"scheme", "import", "Котёл-1", "v1.csv", "--from", "01.03.2026"}, 1,
         "ork-cli scheme: the scheme could not be kept: the scheme in force from 01.06.2026 is newer: a change applies from "
         "that day or later\n"},
        {{"scheme", "picture", "Котёл-1", "v1.csv"}, 1,
         "ork-cli scheme: the scheme could not be kept: an object's drawing is a PNG or a JPEG of at most 20 MB\n"},
        {{"scheme", "show", "Котёл-2"}, 1, "ork-cli scheme: no scheme is kept for \"Котёл-2\"\n"},
    };
    data_.Write("bad.csv", "Файл;Точка;Место;X;Y\n0;1;;1;1\n0;2;;101;1\n");
    for (const auto& r : refused) {
        std::vector<std::string> args = r.args;
        if (args.size() > 3) args[3] = data_.File(args[3]);
        const ProcessResult result = Cli(args);
        EXPECT_EQ(result.status, r.status) << args[3];
        if (!r.err.empty()) {
            EXPECT_EQ(result.err, r.err);
        }
    }
    EXPECT_EQ(Cli({"scheme", "show", "Котёл-1"}).out, shown.out) << "nothing changed";

    // A drawing copied in; clear takes the scheme and its drawing, and the report is as without.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x90\0\0\x00\xc8", 24) + std::string(40, '\0');
    data_.Write("boiler.png", png);
    ASSERT_EQ(Cli({"scheme", "picture", "Котёл-1", data_.File("boiler.png")}).status, 0);
    EXPECT_NE(Cli({"scheme", "show", "Котёл-1"}).out.find("drawing: picture-"), std::string::npos);
    ASSERT_EQ(Cli({"scheme", "clear", "Котёл-1"}).status, 0);
    EXPECT_EQ(Cli({"scheme", "show", "Котёл-1"}).status, 1);
    EXPECT_EQ(Cli({"history", "show", "2"}).out.find("точка"), std::string::npos);
}

}  // namespace
}  // namespace ork::testing
