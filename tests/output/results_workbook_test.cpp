// The workbook's numbers under a locale whose decimal separator is a comma, as a Qt program on
// a Russian desktop runs: the sheets hold the same cells as under the C locale.
#include "output/results_workbook.h"

#include "output/protocol_document.h"

#include <gtest/gtest.h>

#include <clocale>
#include <array>
#include <filesystem>
#include <map>
#include <regex>
#include <utility>
#include <vector>

#include "gauge/memory_file.h"
#include "tests/support/comparison_fixture.h"
#include "tests/support/image_builder.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace ork::output {
namespace {

using gauge::ValueKind;

WorkbookRead ReadOfEveryKind() {
    testing::ImageBuilder image = testing::ImageBuilder::AllFiles();
    image.Results(0, ValueKind::vkThicknessTenths, {80, 85, 123});
    image.Results(1, ValueKind::vkThicknessHundredths, {800, 1230, 1205});
    image.Results(2, ValueKind::vkVelocity, {5920, 5935});
    WorkbookRead read;
    read.read.image = image.bytes();
    read.read.firstFile = 0;
    read.read.lastFile = gauge::kMemoryFileCount - 1;
    read.read.header = {"Бак №2", "Иванов", "1024", ""};
    read.read.time = {2026, 6, 1, 10, 30, 5};
    gauge::ObjectNorms norms;
    norms.object = "Бак №2";
    norms.files[1] = {"стенка", 1000, 1210};  // 12.05 under the rejection thickness: a red fill
    read.norms = norms;
    return read;
}

// Why the workbook at `path` was not written, in the operator's words; empty when it was.
std::string Written(const std::string& path) {
    const WorkbookRead read = ReadOfEveryKind();
    bool given = false;
    const auto error = WriteResultsWorkbook(path, [&]() -> std::optional<WorkbookRead> {
        if (given) return std::nullopt;
        given = true;
        return read;
    });
    return error ? error->operatorText : "";
}

// A part of the workbook as its XML text.
std::string Part(const std::string& workbook, const std::string& part) {
    const testing::ProcessResult unzip = testing::RunProcess({"/usr/bin/unzip", "-p", workbook, part});
    EXPECT_EQ(unzip.status, 0) << part << ": " << unzip.err;
    return unzip.out;
}

TEST(ResultsWorkbook, NumbersAreTheSameUnderACommaLocale) {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    testing::TemporaryFolder folder;
    ASSERT_EQ(Written(folder.File("c.xlsx")), "");

    const char* locale = nullptr;
    for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if ((locale = std::setlocale(LC_ALL, name)) != nullptr) break;
    }
    if (locale == nullptr) GTEST_SKIP() << "no comma locale is installed (tools/install-deps generates ru_RU.UTF-8)";
    const std::string error = Written(folder.File("comma.xlsx"));
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(error, "");

    const std::string results = Part(folder.File("c.xlsx"), "xl/worksheets/sheet1.xml");
    ASSERT_NE(results.find("<v>8.5</v>"), std::string::npos) << "the C locale's sheet holds 8.5 with a full stop";
    ASSERT_NE(results.find("<v>12.05</v>"), std::string::npos);
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml",
                             "xl/charts/chart1.xml", "xl/charts/chart2.xml"}) {
        EXPECT_EQ(Part(folder.File("comma.xlsx"), part), Part(folder.File("c.xlsx"), part)) << part << " under " << locale;
    }
}

// As every file the program writes: a file marked read-only is not replaced, and no partial
// file is left beside it.
TEST(ResultsWorkbook, AReadOnlyFileIsLeftAlone) {
    testing::TemporaryFolder folder;
    const std::string path = folder.Write("обход.xlsx", "earlier");
    testing::MakeReadOnly(path);
    EXPECT_EQ(Written(path).rfind("не удалось записать файл " + path + ": ", 0), 0u) << Written(path);
    EXPECT_EQ(testing::ReadWholeFile(path), "earlier");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// A workbook that cannot be made says so in the operator's words, with no word of the
// library's English (the system's own texts are in the language it speaks to its user), and
// in English for ork-cli.
TEST(ResultsWorkbook, AFailureIsSaidInTheOperatorsWords) {
    testing::TemporaryFolder folder;
    const std::string path = folder.File("обход.xlsx");
    WorkbookRead read = ReadOfEveryKind();
    read.read.header.description = std::string(40000, 'x');  // past what the library takes in a cell
    bool given = false;
    const auto error = WriteResultsWorkbook(
        path,
        [&]() -> std::optional<WorkbookRead> {
            if (std::exchange(given, true)) return std::nullopt;
            return read;
        },
        nullptr, {1048576, 50000});
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message.rfind("cannot write " + path, 0), 0u) << error->message;
    ASSERT_EQ(error->operatorText.rfind("не удалось записать файл " + path + ": ", 0), 0u) << error->operatorText;
    const std::string why = error->operatorText.substr(("не удалось записать файл " + path + ": ").size());
    EXPECT_EQ(std::ranges::count_if(why, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }), 0) << why;
}

std::optional<WorkbookFailure> WrittenWith(const std::string& path, const WorkbookRead& read, const WorkbookLimits& limits,
                                       std::vector<std::string>& notes) {
    bool given = false;
    return WriteResultsWorkbook(
        path,
        [&]() -> std::optional<WorkbookRead> {
            if (std::exchange(given, true)) return std::nullopt;
            return read;
        },
        &notes, limits);
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// Past a sheet's rows (a small limit standing in for the format's 1,048,576) the results go
// on to "Результаты (2)" and on, each under the header; every result written once.
TEST(ResultsWorkbook, ResultsPastASheetsRowsGoOnToTheNextSheet) {
    WorkbookRead read;
    testing::ImageBuilder image = testing::ImageBuilder::OneFile();
    std::vector<std::uint16_t> tenths;
    for (std::uint16_t t = 111; tenths.size() < 10; ++t) {
        if (t % 10 != 0) tenths.push_back(t);  // each figure with its tenth, "11.1" and on
    }
    image.Results(0, ValueKind::vkThicknessTenths, tenths);
    read.read.image = image.bytes();
    read.read.header = {"Бак", "Иванов", "1024", ""};
    read.read.time = {2026, 6, 1, 10, 30, 5};
    testing::TemporaryFolder folder;
    std::vector<std::string> notes;
    ASSERT_EQ(WrittenWith(folder.File("long.xlsx"), read, {5, 32767}, notes), std::nullopt);
    EXPECT_TRUE(notes.empty());
    const std::string book = Part(folder.File("long.xlsx"), "xl/workbook.xml");
    for (const char* name : {"\"Результаты\"", "\"Статистика\"", "\"Результаты (2)\"", "\"Результаты (3)\""}) {
        EXPECT_NE(book.find(name), std::string::npos) << name;
    }
    EXPECT_EQ(book.find("Результаты (4)"), std::string::npos);
    std::string results;
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet3.xml", "xl/worksheets/sheet4.xml"}) {
        const std::string sheet = Part(folder.File("long.xlsx"), part);
        EXPECT_EQ(Count(sheet, "Дата и время"), 1u) << part;
        EXPECT_LE(Count(sheet, "<row "), 5u) << part;
        results += sheet;
    }
    for (std::uint16_t t : tenths) {
        const std::string value = "<v>" + std::to_string(t / 10) + "." + std::to_string(t % 10) + "</v>";
        EXPECT_EQ(Count(results, value), 1u) << value;
    }
}

// A text longer than a cell holds is cut with "…", a damaged read's invalid UTF-8 mended, each
// said; a text the library refuses fails the workbook whole: one line, and no file left.
TEST(ResultsWorkbook, TextsAreMadeWhatACellHoldsOrTheWorkbookFailsWhole) {
    WorkbookRead read = ReadOfEveryKind();
    read.norms.reset();
    read.read.header.description = "Резервуар вертикальный";
    read.read.header.operatorName = "Ив\xFFнов";
    testing::TemporaryFolder folder;
    std::vector<std::string> notes;
    ASSERT_EQ(WrittenWith(folder.File("texts.xlsx"), read, {1048576, 10}, notes), std::nullopt);
    const std::string results = Part(folder.File("texts.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_NE(results.find(">Резервуар…<"), std::string::npos);
    EXPECT_EQ(results.find("вертикальный"), std::string::npos);
    EXPECT_NE(results.find(">Ив\xEF\xBF\xBDнов<"), std::string::npos);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("were cut"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("not valid UTF-8"), std::string::npos) << notes[1];

    // A cell's text past what the library takes (a limit set above the format's).
    read.read.header.description = std::string(40000, 'x');
    const std::optional<WorkbookFailure> failed = WrittenWith(folder.File("failed.xlsx"), read, {1048576, 50000}, notes);
    ASSERT_TRUE(failed.has_value());
    for (const std::string& said : {failed->message, failed->operatorText}) {
        EXPECT_NE(said.find(folder.File("failed.xlsx")), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("failed.xlsx")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no partial file left";
}

// A sheet's cells as its XML holds them: by reference ("N2"), the cell's style and its value
// (a number's text, or an inline string's).
struct Cell {
    std::string style;
    std::string value;
};
std::map<std::string, Cell> CellsOf(const std::string& sheet) {
    std::map<std::string, Cell> cells;
    static const std::regex kCell(R"re(<c r="([A-Z]+[0-9]+)"([^>]*?)(/>|>(.*?)</c>))re");
    static const std::regex kStyle(R"re(s="([0-9]+)")re");
    static const std::regex kValue(R"re(<v>([^<]*)</v>|<t[^>]*>([^<]*)</t>)re");
    for (std::sregex_iterator it(sheet.begin(), sheet.end(), kCell), end; it != end; ++it) {
        Cell cell;
        const std::string attributes = (*it)[2];
        const std::string inside = (*it)[4];
        std::smatch found;
        if (std::regex_search(attributes, found, kStyle)) cell.style = found[1];
        if (std::regex_search(inside, found, kValue)) cell.value = found[1].matched ? found[1] : found[2];
        cells[(*it)[1]] = cell;
    }
    return cells;
}

// A spreadsheet's date serial (days from 30 December 1899) as day, month, year, counted on the
// fingers from the serial of 1 January 2000 (36526).
std::array<int, 3> DateOfSerial(long serial) {
    std::array<int, 3> date{1, 1, 2000};
    for (long day = 36526; day < serial; ++day) {
        const bool leap = (date[2] % 4 == 0 && date[2] % 100 != 0) || date[2] % 400 == 0;
        const int lengths[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (++date[0] > lengths[date[1] - 1]) {
            date[0] = 1;
            if (++date[1] > 12) {
                date[1] = 1;
                ++date[2];
            }
        }
    }
    return date;
}

// A read of file 0 with thickness results in hundredths, and the file's norms where given.
WorkbookRead HundredthsRead(std::initializer_list<std::uint16_t> results, std::optional<gauge::FileNorm> norm) {
    WorkbookRead read;
    read.read.image = testing::ImageBuilder::OneFile().Results(0, ValueKind::vkThicknessHundredths, results).bytes();
    read.read.time = {2026, 6, 1, 10, 30, 5};
    if (norm) {
        gauge::ObjectNorms norms;
        norms.object = "Бак";
        norms.files[0] = *norm;
        read.norms = norms;
    }
    return read;
}

// A result at the rejection thickness is not filled red: only one a hundredth under it.
TEST(ResultsWorkbook, AResultAtTheRejectionThicknessIsNotFilled) {
    const WorkbookRead read = HundredthsRead({949, 950, 951}, gauge::FileNorm{"", 1200, 950});
    testing::TemporaryFolder folder;
    std::vector<std::string> notes;
    ASSERT_EQ(WrittenWith(folder.File("bound.xlsx"), read, {}, notes), std::nullopt);
    const std::map<std::string, Cell> cells = CellsOf(Part(folder.File("bound.xlsx"), "xl/worksheets/sheet1.xml"));
    ASSERT_TRUE(cells.contains("H2") && cells.contains("H3") && cells.contains("H4"));
    EXPECT_EQ(cells.at("H2").value, "9.49");
    EXPECT_NE(cells.at("H2").style, cells.at("H3").style) << "under: filled red";
    EXPECT_EQ(cells.at("H3").style, cells.at("H4").style) << "at the rejection thickness: as over it";
    EXPECT_EQ((std::vector<std::string>{cells.at("O2").value, cells.at("O3").value, cells.at("O4").value}),
              (std::vector<std::string>{"да", "нет", "нет"}));
}

// A chart's value axis is scaled to its figures on the program's steps, so that a loss of
// 0.3 mm on 12 mm is no flat line; its number axis counts whole results.
TEST(ResultsWorkbook, TheChartsAxesFollowTheFigures) {
    const WorkbookRead read = HundredthsRead({1200, 1190, 1170}, std::nullopt);
    testing::TemporaryFolder folder;
    std::vector<std::string> notes;
    ASSERT_EQ(WrittenWith(folder.File("axes.xlsx"), read, {}, notes), std::nullopt);
    const std::string chart = Part(folder.File("axes.xlsx"), "xl/charts/chart1.xml");
    const auto scaling = [&chart](std::size_t axis) {
        std::size_t at = 0;
        for (std::size_t i = 0; i <= axis; ++i) at = chart.find("<c:valAx>", at + 1);
        const std::size_t end = chart.find("</c:valAx>", at);
        return at == std::string::npos ? std::string() : chart.substr(at, end - at);
    };
    const std::string numbers = scaling(0);
    const std::string values = scaling(1);
    EXPECT_NE(values.find("<c:max val=\"12.1\"/><c:min val=\"11.6\"/>"), std::string::npos) << values;
    EXPECT_NE(values.find("<c:majorUnit val=\"0.1\"/>"), std::string::npos) << values;
    EXPECT_NE(numbers.find("formatCode=\"0\""), std::string::npos) << numbers;
    EXPECT_NE(numbers.find("<c:majorUnit val=\"1\"/>"), std::string::npos) << numbers;
}

// A 0.01 mm file's norms and losses in one format, hundredths, whatever each value needs.
TEST(ResultsWorkbook, NormsAndLossesAtTheFilesResolution) {
    const WorkbookRead read = HundredthsRead({1152, 1160, 1100}, gauge::FileNorm{"", 1200, 950});
    testing::TemporaryFolder folder;
    std::vector<std::string> notes;
    ASSERT_EQ(WrittenWith(folder.File("fine.xlsx"), read, {}, notes), std::nullopt);
    const std::map<std::string, Cell> cells = CellsOf(Part(folder.File("fine.xlsx"), "xl/worksheets/sheet1.xml"));
    ASSERT_TRUE(cells.contains("M2") && cells.contains("M3") && cells.contains("M4") && cells.contains("K2"));
    EXPECT_EQ(cells.at("M3").value, "0.4");
    EXPECT_EQ(cells.at("M2").style, cells.at("M3").style) << "0.48 and 0.40 in one format";
    EXPECT_EQ(cells.at("M3").style, cells.at("M4").style);
    EXPECT_EQ(cells.at("K2").style, cells.at("M2").style) << "the nominal as fine as the losses";
    const std::string styles = Part(folder.File("fine.xlsx"), "xl/styles.xml");
    EXPECT_NE(styles.find("formatCode=\"0.00\""), std::string::npos);
}

// The comparison's workbook: the next inspection a date cell whose day, month and year are each
// the comparison's, on the calendar's hard days; B filled red only strictly under the
// rejection thickness.
TEST(ComparisonWorkbook, DatesAcrossTheCalendarAndFillsAtTheRejectionBound) {
    testing::TemporaryFolder folder;
    for (const std::array<int, 3>& date : testing::kCalendarDates) {
        SCOPED_TRACE(testing::DateString(date));
        const std::string path = folder.File("next.xlsx");
        ASSERT_EQ(WriteComparisonWorkbook(path, testing::WithNextInspection(date)), std::nullopt);
        const std::map<std::string, Cell> cells = CellsOf(Part(path, "xl/worksheets/sheet1.xml"));
        ASSERT_TRUE(cells.contains("N2"));
        EXPECT_EQ(DateOfSerial(std::stol(cells.at("N2").value)), date);
    }
    const std::string path = folder.File("bound.xlsx");
    ASSERT_EQ(WriteComparisonWorkbook(path, testing::PointsAroundTheRejection()), std::nullopt);
    const std::map<std::string, Cell> cells = CellsOf(Part(path, "xl/worksheets/sheet1.xml"));
    // Rows 4 to 6: the points ending at 9.49, 9.50 and 9.51 mm.
    ASSERT_TRUE(cells.contains("I4") && cells.contains("I5") && cells.contains("I6"));
    EXPECT_EQ(cells.at("I4").value, "9.49");
    EXPECT_NE(cells.at("I4").style, cells.at("I5").style) << "under: filled red";
    EXPECT_EQ(cells.at("I5").style, cells.at("I6").style) << "at the rejection thickness: as over it";
    EXPECT_EQ(cells.at("O4").value, "да");
    EXPECT_EQ(cells.at("O5").value, "нет");
    EXPECT_NE(cells.at("O4").style, cells.at("O5").style);
}

// Every compared file has its chart and its figures, also one whose reads compare by the least
// and the mean alone (their counts differ); a point without a value is a gap in its line.
TEST(ComparisonWorkbook, EveryComparedFileHasItsChart) {
    gauge::ReadOut a = testing::HundredthsRead({1000, 990, 980}, {2025, 6, 1, 10, 0, 0});
    const gauge::ReadOut b = testing::HundredthsRead({950, 940}, {2026, 6, 1, 10, 0, 0});
    const gauge::ReadComparison comparison = gauge::CompareKeptReads(a, 1, b, 2, std::nullopt);
    ASSERT_EQ(comparison.files.size(), 1u);
    ASSERT_TRUE(comparison.files[0].points.empty()) << "the counts differ: by the least and the mean alone";
    testing::TemporaryFolder folder;
    const std::string path = folder.File("counts.xlsx");
    ASSERT_EQ(WriteComparisonWorkbook(path, comparison), std::nullopt);
    EXPECT_NE(Part(path, "xl/charts/chart1.xml").find("<c:scatterChart>"), std::string::npos);
    const std::map<std::string, Cell> cells = CellsOf(Part(path, "xl/worksheets/sheet2.xml"));
    // The title, the columns' names, then the results by their number: A's three, B's two.
    EXPECT_DOUBLE_EQ(std::stod(cells.at("B3").value), 10.0);
    EXPECT_DOUBLE_EQ(std::stod(cells.at("B5").value), 9.8);
    EXPECT_DOUBLE_EQ(std::stod(cells.at("C4").value), 9.4);
    EXPECT_TRUE(cells.contains("A5") && !cells.contains("C5")) << "B has no third result: a gap";
}

// A protocol's workbook: its lines as texts, its table's figures as numbers at their
// precision, the point under the rejection thickness filled red, its signatures.
TEST(ProtocolWorkbook, TheTablesFiguresAreNumbersAndAnUnfitPointIsRed) {
    gauge::ProtocolInputs inputs;
    inputs.number = "3-2026";
    inputs.issued = {2026, 3, 10};
    inputs.read = testing::HundredthsRead({1000, 790, 805}, {2026, 3, 1, 10, 0, 0});
    inputs.norms.object = inputs.read.header.description;
    const int file = inputs.read.firstFile;
    inputs.norms.files[static_cast<std::size_t>(file)] = {"Обечайка 1", 1000, 800};
    testing::TemporaryFolder folder;
    const std::string path = folder.File("protocol.xlsx");
    ASSERT_EQ(WriteProtocolWorkbook(path, MakeProtocol(inputs)), std::nullopt);
    const std::string sheet = Part(path, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("ПРОТОКОЛ № 3-2026/УТ"), std::string::npos);
    EXPECT_NE(sheet.find("не годен"), std::string::npos);
    const std::map<std::string, Cell> cells = CellsOf(sheet);
    // The table: its caption, its headings, then a row a point; point 2 (7.90 mm) is unfit.
    std::string first;
    for (const auto& [name, cell] : cells) {
        if (name[0] == 'C' && cell.value == "10") first = name;  // 10.00 mm measured, as a number
    }
    ASSERT_FALSE(first.empty()) << "the measured thickness is no number";
    const int row = std::stoi(first.substr(1));
    const std::string second = "C" + std::to_string(row + 1);
    ASSERT_TRUE(cells.contains(second));
    EXPECT_EQ(cells.at(second).value, "7.9");
    EXPECT_NE(cells.at(second).style, cells.at(first).style) << "under the rejection thickness: filled red";
}

}  // namespace
}  // namespace ork::output