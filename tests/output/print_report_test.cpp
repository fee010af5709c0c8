// The printed pages, on a canvas whose metrics make every position computable: 10 pt text
// is 100 units high, line height 110; a page of 4000 x 6000 puts the results at y 1075 for
// a file with three preface lines, so 49 rows fit and a list column holds 43.
#include "output/print_report.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <optional>
#include <random>

#include "gauge/read_out_report.h"
#include "commands/print_command.h"
#include "tests/output/recording_canvas.h"
#include "tests/support/image_builder.h"

namespace ork::output {
namespace {

using commands::PrintReport;
using gauge::ValueKind;
using testing::ImageBuilder;

// Where the first result is drawn. 43 rows of 100 from here end at 5375, just above the
// signature's rule at 6000 - 6 * 110 + 55 = 5395; a 44th would cross it.
constexpr int kTopY = 1075;
constexpr int kRowsPerColumn = 43;

// Both halves come from the same read and belong together: the ledger holds line counts, and the
// lines themselves are found by counting through the view. A view with lines added or removed no
// longer fits its ledger.
struct Report {
    gauge::TextLineList view;
    gauge::ReportLedger ledger;
};

// BeginRead comes first, as it gives the ledger the range of file numbers that the writer then
// reports. An image of a single file can be read under any number: first and last 2 label it file
// 2.
Report ReadOut(ImageBuilder& builder, int first, int last, const gauge::HeaderTexts& header = {.dateTime = "d"},
              const gauge::ObjectNorms* norms = nullptr) {
    Report report;
    report.ledger.BeginRead(first, last);
    gauge::WriteReadOutReport(builder.image(), header, {}, report.ledger, report.view, norms);
    return report;
}

// Norms for every file that put some results of any image under the rejection thickness,
// so that pages carry marks and verdicts: the layout must hold with them as without.
gauge::ObjectNorms EveryFileNorms() {
    gauge::ObjectNorms norms;
    norms.object = "Котёл-1";
    // The limit is in hundredths of a millimetre, so 8000 is 80.00 mm: the values 1.00 to 1.99 mm
    // of the table tests all fall below it. No error of the gauge is set, so these norms are there
    // for the under-rejection mark, not for the one within the error.
    for (gauge::FileNorm& norm : norms.files) norm = {"Обечайка", 16000, 8000};
    return norms;
}
const gauge::ObjectNorms kEveryFileNorms = EveryFileNorms();

// A printed result line as the report has it: without the mark of a result under the
// rejection thickness.
std::string Unmarked(std::string line) {
    // The length cut is that of the mark in bytes, and a line without the mark comes back
    // unchanged. The mark for results within the gauge's error is left on the line.
    if (line.ends_with(kUnderRejectionMark)) line.resize(line.size() - std::string_view(kUnderRejectionMark).size());
    return line;
}

// The description and the operator's name stay empty, so the operator line is its prefix alone.
// Tests that need either of them call PrintReportPages themselves.
PrintOutcome Print(RecordingCanvas& canvas, const Report& report, PrintLayout layout = PrintLayout::List, int rows = 25) {
    PrintInputs inputs;
    inputs.dateTime = "d";
    inputs.layout = layout;
    inputs.rows = rows;
    return PrintReportPages(canvas, report.view, report.ledger, inputs);
}

// Consecutive values, so a printed number tells which result it is: from 100 in hundredths, result
// 3 is 1.02 mm. A first near the top of the range would wrap past 65535 to 0.
std::vector<std::uint16_t> Values(int count, std::uint16_t first = 100) {
    std::vector<std::uint16_t> values;
    for (int i = 0; i < count; ++i) values.push_back(static_cast<std::uint16_t>(first + i));
    return values;
}

TEST(PrintedPage, PrefaceResultsSettingsSignatureAndPageNumber) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Results(0, ValueKind::vkThicknessHundredths, Values(3)).Word(0, gauge::offset::kFirmwareChecksum, 0x1234);
    const Report report = ReadOut(builder, 2, 2);
    RecordingCanvas canvas;
    const PrintOutcome outcome = Print(canvas, report);
    EXPECT_EQ(outcome.pages, 1);
    EXPECT_EQ(outcome.noDataMessage, "");

    const DrawnText* fileLine = canvas.Find(" Номер файла памяти : 2");
    ASSERT_NE(fileLine, nullptr);
    // A one-line title at y 50 puts the subtitle at 275 and its bottom at 375; 110 more gives 485.
    EXPECT_EQ(fileLine->y, 485) << "one line height below the subtitle";
    EXPECT_EQ(canvas.Get(" Признак переполнения файла:").y, 485 + 2 * 110);
    EXPECT_EQ(canvas.Get(" Результаты: ").y, 925);
    const DrawnText* first = canvas.Find("       1)   1.00 мм");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 400);
    EXPECT_EQ(first->y, kTopY);
    EXPECT_EQ(canvas.Find("       3)   1.02 мм")->y, kTopY + 200) << "results are a text height apart";
    // The settings follow on at the same x, a text height apart: heading through checksum.
    const DrawnText* heading = canvas.Find(" Текущие значения настроек прибора: ");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->x, 400);
    EXPECT_EQ(canvas.Get(" Контрольная сумма: ").y, heading->y + 13 * 100) << "nothing past the checksum line";
    // The signature block starts six line heights above the bottom edge, at 5340, and its date
    // stands 111 lower, at 5451.
    EXPECT_EQ(canvas.Get("Дата и время: d").y, 6000 - 6 * 110 + 111);
    const DrawnText* pageNumber = canvas.Find("стр. ");
    ASSERT_NE(pageNumber, nullptr);
    EXPECT_EQ(pageNumber->text, "стр. 1");
    EXPECT_EQ(pageNumber->y, 6000 - 6 * 110 + 111 + 330) << "on the operator line";
    // Ten characters of 50 each, the width at 10 pt, are left before the right edge: x 3500.
    EXPECT_EQ(pageNumber->x, 4000 - 10 * 50);
    EXPECT_EQ(pageNumber->font.style, kFontItalic);
    EXPECT_EQ(canvas.Find("Всего строк"), nullptr);
}

// Where the first statistics line (or, without statistics, the closing rule) lands in the
// list layout when it comes at the last row that keeps it in the first column, and one later.
TEST(PrintedPage, ListLayoutKeepsTheStatisticsTogether) {
    const struct {
        const char* name;
        ValueKind kind;
        // Rows that must still be free in the column below the first long line for the tail to
        // stay there; with fewer, the long line opens the next column.
        int tailRows;
        int rowsBeforeLong;  // rows from the last value to the first long line
        const char* firstLong;
    } cases[] = {
        {"thickness", ValueKind::vkThicknessHundredths, 17, 2, " Среднее значение толщины:"},
        {"velocity", ValueKind::vkVelocity, 17, 2, " Среднее значение скорости:"},
        {"kind 3 only", ValueKind::vkNone, 13, 1, "_____"},
    };
    for (const auto& c : cases) {
        for (const int extra : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (extra ? ", one row later" : ", last row kept"));
            // For thickness 43 - 17 - 2 = 24 values put the first long line on row 26, with
            // exactly 17 rows under it, and it stays at y 1075 + 25 * 100 = 3575. A 25th value
            // leaves 16 rows, and the line moves to the next column.
            const int values = kRowsPerColumn - c.tailRows - c.rowsBeforeLong + extra;
            ImageBuilder builder = ImageBuilder::OneFile();
            builder.Results(0, c.kind, Values(values, 5900));
            const Report report = ReadOut(builder, 0, 0);
            RecordingCanvas canvas;
            Print(canvas, report);
            const DrawnText* firstLong = canvas.Find(c.firstLong);
            ASSERT_NE(firstLong, nullptr);
            if (extra == 0) {
                EXPECT_EQ(firstLong->x, 400);
                EXPECT_EQ(firstLong->y, kTopY + (values + c.rowsBeforeLong - 1) * 100);
            } else {
                EXPECT_GT(firstLong->x, 400);
                EXPECT_EQ(firstLong->y, kTopY) << "at the top of the next column";
            }
        }
    }
}

TEST(PrintedPage, StatisticsInTheThirdColumnAreNotMoved) {
    ImageBuilder builder = ImageBuilder::OneFile();
    // At 43 rows a column the hundred values fill two columns and 14 rows of a third. Value 100
    // stands at y 2375 and the mean, after a blank line, at 2575.
    builder.Results(0, ValueKind::vkThicknessHundredths, Values(100));
    const Report report = ReadOut(builder, 0, 0);
    RecordingCanvas canvas;
    Print(canvas, report);
    const DrawnText& last = canvas.Get("      100)");
    EXPECT_GT(last.x, canvas.Get("      50)").x) << "the values run into a third column";
    const DrawnText& mean = canvas.Get(" Среднее значение толщины:");
    EXPECT_EQ(mean.x, last.x) << "after two column breaks the statistics stay where they come";
    EXPECT_EQ(mean.y, last.y + 200);
}

TEST(PrintedPage, BothStatisticsGroupsMakeTheTailLonger) {
    for (const int extra : {0, 1}) {
        // A second statistics group lengthens the tail from 17 rows to 21, so the last count that
        // stays is 20 values, against 24 with one group.
        const int values = kRowsPerColumn - 21 - 2 + extra;
        ImageBuilder builder = ImageBuilder::OneFile();
        builder.Results(0, ValueKind::vkThicknessTenths, Values(values));
        // Written after Results, so that it replaces the first value stored there: the top bit
        // makes this word a velocity among thicknesses, and both statistics groups appear while
        // the count of values stays the same.
        builder.Word(0, gauge::offset::kResults, 0x8000 | 5920);  // the first result a velocity
        const Report report = ReadOut(builder, 0, 0);
        RecordingCanvas canvas;
        Print(canvas, report);
        EXPECT_EQ(canvas.Get(" Среднее значение толщины:").y == kTopY, extra == 1) << extra;
    }
}

TEST(PrintedPage, TableOfAHundredValuesInRowsOfTwentyFive) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Results(0, ValueKind::vkThicknessHundredths, Values(100));
    const Report report = ReadOut(builder, 0, 0);
    RecordingCanvas canvas(6000);  // wide enough for the five columns
    Print(canvas, report, PrintLayout::Table, 25);

    std::vector<int> columnX;
    for (int k = 1; k <= 100; k += 25) {
        const DrawnText* top = canvas.Find((k < 10 ? "       " : "      ") + std::to_string(k) + ")");
        ASSERT_NE(top, nullptr) << k;
        EXPECT_EQ(top->y, kTopY) << "value " << k << " heads a column";
        columnX.push_back(top->x);
    }
    EXPECT_EQ(columnX[0], 400);
    EXPECT_TRUE(std::is_sorted(columnX.begin(), columnX.end()) && columnX[1] > columnX[0]);
    EXPECT_EQ(canvas.Find("      25)")->y, kTopY + 24 * 100);
    // The blank line before the statistics stands alone at the top of a fifth column.
    const auto blank = std::find_if(canvas.texts.begin(), canvas.texts.end(),
                                    [](const DrawnText& t) { return t.text == " " && t.y == kTopY; });
    ASSERT_NE(blank, canvas.texts.end());
    EXPECT_GT(blank->x, columnX[3]);
    // The statistics go below the table at the left margin.
    const DrawnText* mean = canvas.Find(" Среднее значение толщины:");
    EXPECT_EQ(mean->x, 400);
    // The table counts as its full 25 rows although the fifth column holds a single line: 1075 +
    // 2500 + 110 = 3685.
    EXPECT_EQ(mean->y, kTopY + 25 * 100 + 110);
    EXPECT_EQ(canvas.Get("     3. Задержка в призме:").x, 400) << "the settings after the statistics";
}

TEST(PrintedPage, TableWithOneRowPutsEachLineInAColumnOfItsOwn) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Results(0, ValueKind::vkVelocity, Values(5, 5900));
    const Report report = ReadOut(builder, 0, 0);
    RecordingCanvas canvas(9000);  // wide enough for the six columns
    Print(canvas, report, PrintLayout::Table, 1);
    std::vector<int> xs;
    for (const DrawnText& t : canvas.texts) {
        if (t.y == kTopY) xs.push_back(t.x);
    }
    ASSERT_EQ(xs.size(), 6u) << "five values and the blank line";
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1]);
}

// No value is lost at any rows value: columns that would run past the right edge go on to
// a following page of the same file, with its title, preface, signature and page number.
TEST(PrintedPage, TableColumnsGoOnToFurtherPagesAndLoseNoValue) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Results(0, ValueKind::vkThicknessHundredths, Values(100));
    // The cast gives both entries one pointer type; a bare nullptr beside an address would leave
    // the list's element type undeducible. Each rows value is thus tried without marks and with
    // them, which make the lines wider.
    for (const int rows : {1, 5, 10, 25}) for (const gauge::ObjectNorms* norms : {static_cast<const gauge::ObjectNorms*>(nullptr), &kEveryFileNorms}) {
        const Report report = ReadOut(builder, 3, 3, {.dateTime = "d"}, norms);
        SCOPED_TRACE("rows " + std::to_string(rows) + (norms != nullptr ? ", with norms" : ""));
        RecordingCanvas canvas;
        const PrintOutcome outcome = Print(canvas, report, PrintLayout::Table, rows);
        std::vector<int> seen;
        for (const DrawnText& t : canvas.texts) {
            EXPECT_LE(t.x + canvas.TextWidth(t.text), canvas.PageWidth()) << "\"" << t.text << "\" runs off the page";
            // A result line has its number, a bracket and three spaces; stoi skips the padding
            // before the number. The size check keeps the title out. Sorted, the numbers must be 1
            // to 100, which catches a lost value as well as one printed twice.
            const auto close = t.text.find(")   ");
            if (close != std::string::npos && t.font.sizePoints == 10) seen.push_back(std::stoi(t.text.substr(0, close)));
        }
        std::sort(seen.begin(), seen.end());
        std::vector<int> every(100);
        std::iota(every.begin(), every.end(), 1);
        EXPECT_EQ(seen, every) << "each value once, on some page";
        EXPECT_GT(outcome.pages, 0);
        for (int page = 1; page <= outcome.pages; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            // Counts by beginning, so "стр. 1" would also match page 12; limiting the count to
            // texts of the page itself keeps the two apart.
            const auto on = [&](std::string_view prefix) {
                return std::count_if(canvas.texts.begin(), canvas.texts.end(), [&](const DrawnText& t) {
                    return t.page == page && t.text.rfind(prefix, 0) == 0;
                });
            };
            EXPECT_EQ(on(" Номер файла памяти : 3"), 1);
            EXPECT_EQ(on("Оператор ______________ /"), 1);
            EXPECT_EQ(on("стр. " + std::to_string(page)), 1);
        }
        EXPECT_EQ(canvas.Find(" Текущие значения настроек прибора: ")->page, outcome.pages) << "after the last values";
    }
}

// The section of file n as a read of that file alone writes it: its preface and results
// lines. nullopt when the block is invalid and the read-out leaves the file out.
struct Section {
    std::vector<std::string> preface, results;
};
std::optional<Section> SectionAlone(const std::vector<std::uint8_t>& all, int n, const gauge::ObjectNorms* norms) {
    // A file takes 256 bytes, so file 3 is bytes 768 to 1023. Read as the range n to n, the lone
    // block still gets its own number in the preface, and its lines can be compared with those of
    // the whole read.
    std::vector<std::uint8_t> block(all.begin() + n * 256, all.begin() + (n + 1) * 256);
    Report alone;
    alone.ledger.BeginRead(n, n);
    const auto effects =
        gauge::WriteReadOutReport(gauge::MemoryImage(block), {.dateTime = "d"}, {}, alone.ledger, alone.view, norms);
    // No header means the block was rejected. That differs from a section with empty results,
    // which belongs to a readable file without data.
    if (!effects.headerWritten) return std::nullopt;
    Section section;
    const auto f = static_cast<std::size_t>(n);
    // One index runs through the view without a jump: the header is skipped, then the preface is
    // taken, then the results, so the two loops must keep this order.
    int line = alone.ledger.headerLines;
    for (int k = 0; k < alone.ledger.prefaceLines[f]; ++k) section.preface.push_back(alone.view.Line(line++));
    for (int k = 0; k < alone.ledger.resultLines[f]; ++k) section.results.push_back(alone.view.Line(line++));
    return section;
}

// Random images of all ten files, invalid blocks (written counts 201..254) anywhere between
// the first and the last: every page holds exactly its own file's section, and the message
// names exactly the files without data.
TEST(PrintJob, EveryPageHoldsItsOwnFilesSectionWhateverTheReadSkipped) {
    // A fixed seed repeats the same images from run to run with the same library, so a failing
    // round can be found again by its number.
    std::mt19937 random(20261213);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 300; ++round) {
        // Every other round with norms for every file: verdict lines and marked results.
        const gauge::ObjectNorms* norms = round % 2 == 1 ? &kEveryFileNorms : nullptr;
        SCOPED_TRACE("round " + std::to_string(round) + (norms != nullptr ? ", with norms" : ""));
        std::vector<std::uint8_t> image(2560);
        for (auto& byte : image) byte = static_cast<std::uint8_t>(pick(0, 255));
        for (int n = 0; n < 10; ++n) {
            // Files 0 and 9 draw from 1 to 9 and so are never invalid; a file between them is
            // invalid once in ten on average. The first byte of the block is its written count: 0,
            // 255 or 1 to 200 otherwise.
            const int kind = n == 0 || n == 9 ? pick(1, 9) : pick(0, 9);
            image[static_cast<std::size_t>(n * 256)] = static_cast<std::uint8_t>(
                kind == 0 ? pick(201, 254) : kind == 1 ? 0 : kind == 2 ? 255 : pick(1, 200));
        }
        Report report;
        report.ledger.BeginRead(0, 9);
        // The read gets its own bytes; the expected sections are cut later from image, which stays
        // as it was generated.
        std::vector<std::uint8_t> copy = image;
        gauge::WriteReadOutReport(gauge::MemoryImage(copy), {.dateTime = "d"}, {}, report.ledger, report.view, norms);
        RecordingCanvas canvas;
        const PrintLayout layout = pick(0, 1) == 0 ? PrintLayout::List : PrintLayout::Table;
        const PrintOutcome outcome = Print(canvas, report, layout, pick(1, 25));

        std::vector<int> withoutData;
        std::map<int, std::vector<std::string>> printedResults;  // by file, across its pages
        int page = 1;
        for (int n = 0; n < 10; ++n) {
            const auto expected = SectionAlone(image, n, norms);
            // An invalid file gets neither a page nor a mention in the message. A valid one
            // without results gets no page either, but its number goes into the message.
            if (!expected) continue;
            if (expected->results.empty()) {
                withoutData.push_back(n);
                continue;
            }
            // This file's pages: the ones that follow, as long as they hold its preface.
            bool last = false;
            // A file's pages end with the one that carries the settings. If that page never came,
            // the next number would have no texts and the size assertion would end the test, so
            // the loop cannot run on.
            while (!last) {
                std::vector<std::string> regular;  // 10 pt upright texts, after the subtitle
                for (const DrawnText& t : canvas.texts) {
                    if (t.page == page && t.font.sizePoints == 10 && t.font.style == kFontRegular) regular.push_back(t.text);
                }
                // The upright 10 pt texts come as subtitle, preface, heading, results and, on the
                // last page, settings; the 2 stands for the subtitle and the heading. The title is
                // larger and the signature and page number are italic, so none of them shift these
                // indexes.
                ASSERT_GE(regular.size(), expected->preface.size() + 2) << "file " << n << ", page " << page;
                const std::vector<std::string> preface(regular.begin() + 1, regular.begin() + 1 + static_cast<long>(expected->preface.size()));
                ASSERT_EQ(preface, expected->preface) << "file " << n << ", page " << page;
                // The note depends on the whole file: a page whose own results bear no mark still
                // has it when another page of the file has one.
                const bool marked = !report.ledger.underRejection[static_cast<std::size_t>(n)].empty();
                ASSERT_EQ(regular[1 + expected->preface.size()],
                          marked ? std::string(" Результаты: ") + kUnderRejectionNote : std::string(" Результаты: "));
                auto results = std::vector<std::string>(regular.begin() + 2 + static_cast<long>(expected->preface.size()), regular.end());
                last = std::any_of(canvas.texts.begin(), canvas.texts.end(), [&](const DrawnText& t) {
                           return t.page == page && t.text == " Текущие значения настроек прибора: ";
                       });
                // The settings follow the results without a gap, so they are cut off by count: 14
                // lines with the firmware section, 11 without.
                if (last) results.resize(results.size() - (report.ledger.firmwareShown ? 14 : 11));
                auto& all = printedResults[n];
                for (const std::string& line : results) all.push_back(Unmarked(line));
                ++page;
            }
            EXPECT_EQ(printedResults[n], expected->results) << "file " << n;
        }
        // The counter already points past the last page matched, so this also catches pages
        // printed beyond the expected ones.
        EXPECT_EQ(outcome.pages, page - 1);
        EXPECT_EQ(outcome.noDataMessage, withoutData.empty() ? "" : NoDataMessage(withoutData));
    }
}

// A title wider than the page goes on in further lines inside it; a long operator name
// does not run into the page number.
TEST(PrintedPage, LongTitleAndOperatorStayInsideThePage) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Results(0, ValueKind::vkThicknessHundredths, Values(3));
    const std::string description =
        "Резервуар вертикальный стальной РВС-5000 № 12, пояс 3, северная сторона у лестницы";
    const std::string operatorName = "Константинопольский-Преображенский Александр Владимирович";
    const Report report = ReadOut(builder, 0, 0, {description, operatorName, "1024", "d"});
    RecordingCanvas canvas;
    PrintInputs inputs{description, operatorName, "d", PrintLayout::List, 25};
    PrintReportPages(canvas, report.view, report.ledger, inputs);

    std::string title;
    int titleBottom = 0;
    for (const DrawnText& t : canvas.texts) {
        if (t.font.sizePoints != 16) continue;
        EXPECT_GE(t.x, 400) << t.text;
        EXPECT_LE(t.x + canvas.TextWidth(t.text), canvas.PageWidth() - 50) << t.text;
        // The title is broken at spaces and the space at the break is not drawn, so joining the
        // lines with one gives back the description.
        title += (title.empty() ? "" : " ") + t.text;
        titleBottom = t.y + 160;
    }
    EXPECT_EQ(title, description) << "all of it, in order";
    EXPECT_EQ(canvas.lines.front().y, titleBottom) << "the rules start below the title's last line";

    const DrawnText& operatorLine = canvas.Get("Оператор ______________ / ");
    const DrawnText& number = canvas.Get("стр. 1");
    const bool sameLine = number.y == operatorLine.y;
    // Either way of avoiding a collision is accepted: the number on another row, or on the
    // operator's row to the right of where the name ends.
    EXPECT_FALSE(sameLine && operatorLine.x + canvas.TextWidth(operatorLine.text) > number.x);
    EXPECT_LE(number.y + canvas.TextHeight(number.text), canvas.PageHeight());
}

// On paper a result under the rejection thickness bears "*", one within the gauge's error above
// it "±", each mark explained at the top of the results; without an error, no "±" and no line.
TEST(PrintedPage, ResultsWithinTheGaugesErrorBearAMarkExplainedOnThePage) {
    ImageBuilder builder = ImageBuilder::OneFile();
    // With a limit of 950 and an error of 20, 949 is under the limit, 950 and 969 lie from 950 up
    // to but not including 970, and 970 bears no mark. These are the values at both edges of the
    // range.
    builder.Results(0, ValueKind::vkThicknessHundredths, {949, 950, 969, 970});
    for (const std::optional<int> error : {std::optional<int>(20), std::optional<int>()}) {
        SCOPED_TRACE(error ? "an error of 0.2 mm" : "no error");
        gauge::ObjectNorms norms;
        norms.files[0] = {"Днище", 1200, 950};
        norms.files[0].error = error;
        const Report report = ReadOut(builder, 0, 0, {.dateTime = "d"}, &norms);
        RecordingCanvas canvas;
        Print(canvas, report);
        std::vector<std::string> results;
        for (const DrawnText& t : canvas.texts) {
            if (t.text.find(")   9.") != std::string::npos) results.push_back(t.text);
        }
        const std::vector<std::string> expected =
            error ? std::vector<std::string>{"       1)   9.49 мм *", "       2)   9.50 мм ±", "       3)   9.69 мм ±",
                                             "       4)   9.70 мм"}
                  : std::vector<std::string>{"       1)   9.49 мм *", "       2)   9.50 мм", "       3)   9.69 мм",
                                             "       4)   9.70 мм"};
        EXPECT_EQ(results, expected);
        const DrawnText& heading = canvas.Get(std::string(" Результаты: ") + kUnderRejectionNote);
        const DrawnText* note = canvas.Find(std::string("            ") + kWithinErrorNote);
        ASSERT_EQ(note != nullptr, error.has_value());
        if (note != nullptr) {
            EXPECT_GT(note->y, heading.y);
            for (const DrawnText& t : canvas.texts) {
                if (t.text == results.front()) {
                    EXPECT_GT(t.y, note->y) << "the note above the results";
                }
            }
        }
    }
}

// The page number stays whole on the page, clear of the operator line, on an A4 page at
// 300 and at 600 dpi, whatever the operator's name.
TEST(PrintedPage, ThePageNumberStaysOnThePageAtAnyResolutionAndName) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Results(0, ValueKind::vkThicknessHundredths, Values(3));
    const struct {
        int dpi;
        int width, height;
        // The default metrics make 10 pt, 10/72 inch, 100 units high, which is 720 units to the
        // inch. At 300 dpi the same text is 100 * 300 / 720, about 42 units.
        double scale;
    } printers[] = {{300, 2480, 3508, 300.0 / 720}, {600, 4960, 7016, 600.0 / 720}};
    for (const auto& printer : printers) {
        for (const std::string& operatorName :
             {std::string("Иванов"), std::string("Иванов Иван Иванович"),
              std::string("Иванов Иван Иванович, ведущий инженер-дефектоскопист лаборатории неразрушающего контроля")}) {
            SCOPED_TRACE(std::to_string(printer.dpi) + " dpi, " + operatorName);
            const Report report = ReadOut(builder, 0, 0, {"Бак", operatorName, "1024", "d"});
            RecordingCanvas canvas(printer.width, printer.height, printer.scale);
            PrintReportPages(canvas, report.view, report.ledger, {"Бак", operatorName, "13.12.2026, 10:00:05", PrintLayout::List, 25});
            const DrawnText& number = canvas.Get("стр. 1");
            EXPECT_GE(number.y, 0);
            EXPECT_LE(number.y + canvas.TextHeight(number.text), canvas.PageHeight()) << "the whole number is on the page";
            EXPECT_LE(number.x + canvas.TextWidth(number.text), canvas.PageWidth());
            for (const char* line : {"Оператор ______________ / ", "Дата и время: "}) {
                const DrawnText& other = canvas.Get(line);
                // Two rows collide when their vertical spans overlap, not just when their y is
                // equal; spans that merely touch, as 0 to 42 and 42 to 84, do not count.
                const bool sameRow = number.y < other.y + canvas.TextHeight(other.text) &&
                                     other.y < number.y + canvas.TextHeight(number.text);
                EXPECT_FALSE(sameRow && other.x + canvas.TextWidth(other.text) > number.x) << "runs into " << line;
            }
        }
    }
}

TEST(PrintedPage, SettingsLinesWithAndWithoutFirmware) {
    const struct {
        const char* name;
        bool firmware;
        std::uint16_t checksum;
        const char* first;
        const char* last;
        int count;
    } cases[] = {
        {"with a firmware section", true, 0xB7E3, " Текущие значения настроек прибора: ", " Контрольная сумма: B7E3", 14},
        {"without", false, 0, "_____", "     8. Цифровой фильтр выключен", 11},
        // The section is in the report whatever its checksum: all of it is printed.
        {"a record whose checksum is 0", true, 0, " Текущие значения настроек прибора: ", " Контрольная сумма: 0", 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder builder = ImageBuilder::OneFile();
        builder.Results(0, ValueKind::vkNone, Values(1)).Word(0, gauge::offset::kFirmwareChecksum, c.checksum);
        if (!c.firmware) builder.NoFirmware(0);
        const Report report = ReadOut(builder, 0, 0);
        RecordingCanvas canvas;
        Print(canvas, report);
        // The settings lines are what is drawn after the results (the value, the rule and
        // the blank that close the section) up to the signature's date line.
        const auto date = std::find_if(canvas.texts.begin(), canvas.texts.end(),
                                       [](const DrawnText& t) { return t.text.rfind("Дата и время:", 0) == 0; });
        const auto results = std::find_if(canvas.texts.begin(), canvas.texts.end(),
                                          [](const DrawnText& t) { return t.text == " Результаты: "; });
        // Four texts are passed over: the heading, the one value, the rule and the blank. Another
        // number of results would need another offset.
        const std::vector<DrawnText> settings(results + 4, date);
        ASSERT_EQ(static_cast<int>(settings.size()), c.count);
        EXPECT_EQ(settings.front().text.rfind(c.first, 0), 0u) << settings.front().text;
        EXPECT_EQ(settings.back().text.rfind(c.last, 0), 0u) << settings.back().text;
    }
}

TEST(PrintJob, PagesOnlyForFilesWithDataNumberedFromOne) {
    ImageBuilder builder = ImageBuilder::AllFiles();
    // The other seven files are readable but empty. Pages are numbered as they are printed, not by
    // file, so file 9 is on page 3.
    for (const int f : {1, 2, 9}) builder.Results(f, ValueKind::vkThicknessTenths, Values(2));
    const Report report = ReadOut(builder, 0, 9);
    RecordingCanvas canvas;
    const PrintOutcome outcome = Print(canvas, report);
    EXPECT_EQ(outcome.pages, 3);
    std::vector<std::pair<std::string, int>> numbers;
    for (const DrawnText& t : canvas.texts) {
        if (t.text.rfind("стр. ", 0) == 0) numbers.emplace_back(t.text, t.page);
    }
    EXPECT_EQ(numbers, (std::vector<std::pair<std::string, int>>{{"стр. 1", 1}, {"стр. 2", 2}, {"стр. 3", 3}}));
    EXPECT_EQ(canvas.Get(" Номер файла памяти : 9").page, 3);
    EXPECT_EQ(outcome.noDataMessage, "Файлы № 0, 3, 4, 5, 6, 7, 8 не содержат данных для печати");
}

TEST(PrintJob, NoDataMessages) {
    // The message for one file starts with a space and the one for several does not; both are
    // compared to the letter.
    EXPECT_EQ(NoDataMessage({3}), " Файл № 3 не содержит данных для печати");
    EXPECT_EQ(NoDataMessage({3, 5}), "Файлы № 3, 5 не содержат данных для печати");
    EXPECT_EQ(NoDataMessage({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
              "Файлы № 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 не содержат данных для печати");

    ImageBuilder empty = ImageBuilder::AllFiles();
    const Report report = ReadOut(empty, 0, 9);
    RecordingCanvas canvas;
    const PrintOutcome outcome = Print(canvas, report);
    EXPECT_EQ(outcome.pages, 0);
    EXPECT_TRUE(canvas.texts.empty()) << "a job without text";
    EXPECT_EQ(outcome.noDataMessage, NoDataMessage({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(PrintedPage, ReferenceLineFollowsTheFieldsAsTheyAreNow) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Results(0, ValueKind::vkThicknessTenths, Values(2));
    const Report report = ReadOut(builder, 0, 0, {.description = "Бак", .operatorName = "Петров", .dateTime = "d"});
    RecordingCanvas canvas;
    Print(canvas, report);  // both fields emptied since the read
    // The line taken from the header depends on the fields at the time of printing: the report was
    // written with both filled, the print has both empty, and the position then belongs to the
    // rule.
    const DrawnText& subtitle = canvas.texts[1];
    EXPECT_EQ(subtitle.text, std::string(45, '_')) << "the header's rule line instead of the device line";
}

TEST(PrintedPage, AnEmptyReferenceLineIsMeasuredOnZero) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Results(0, ValueKind::vkThicknessTenths, Values(2));
    Report report = ReadOut(builder, 0, 0);
    gauge::TextLineList edited;  // the operator emptied the device line
    for (int i = 0; i < report.view.Count(); ++i) edited.Add(i == 2 ? "" : report.view.Line(i));
    RecordingCanvas canvas;
    PrintReportPages(canvas, edited, report.ledger, {.dateTime = "d"});
    // The place of the number is measured on the reference line; when that is empty, a "0" takes
    // its part and the same ten widths of 50 result.
    EXPECT_EQ(canvas.Get("стр. 1").x, 4000 - 10 * 50);
}

// The print command around the pages: refusal, the dialog, a failing printer.
struct JobRecord {
    RecordingCanvas canvas;
    bool ended = false;
    bool aborted = false;
};

// The command owns the job and destroys it, so the canvas and the flags live in the record, which
// must outlive the job and can be read after the command returns or throws.
struct RecordedJob final : PrintJob {
    explicit RecordedJob(JobRecord& r) : record(r) {}
    JobRecord& record;
    PrintCanvas& canvas() override { return record.canvas; }
    void End() override { record.ended = true; }
    void Abort() override { record.aborted = true; }
};

// The counter rises whenever the command asks for a printer, cancelled or not. Jobs made here
// write to the same record, so flags from an earlier job stay set.
struct FakePrinters final : Printers {
    JobRecord* record = nullptr;  // nullptr: the dialog is cancelled
    int shown = 0;
    std::unique_ptr<PrintJob> Choose() override {
        ++shown;
        return record != nullptr ? std::make_unique<RecordedJob>(*record) : nullptr;
    }
};

struct Boxes final : MessageBoxes {
    std::vector<std::string> texts;
    MessageAnswer Show(std::string_view text, std::string_view, unsigned) override {
        texts.emplace_back(text);
        return MessageAnswer::Ok;
    }
};

TEST(PrintCommand, RefusesAReportTheLedgerDoesNotDescribe) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Results(0, ValueKind::vkThicknessTenths, Values(2));
    const Report report = ReadOut(builder, 0, 0);
    FakePrinters printers;
    Boxes boxes;
    // Refused twice: first the third argument is false though the report has lines, then it is
    // true but the view is empty. Both end before the printer dialog, which the count of 0 proves.
    PrintReport(report.view, report.ledger, false, {}, printers, boxes, "ork");
    PrintReport(gauge::TextLineList(), report.ledger, true, {}, printers, boxes, "ork");
    EXPECT_EQ(printers.shown, 0);
    EXPECT_EQ(boxes.texts, (std::vector<std::string>(2, kNothingToPrintMessage)));

    PrintReport(report.view, report.ledger, true, {}, printers, boxes, "ork");  // cancelled
    EXPECT_EQ(printers.shown, 1);
    // Still the two refusals: cancelling the dialog adds no message.
    EXPECT_EQ(boxes.texts.size(), 2u);

    JobRecord job;
    printers.record = &job;
    PrintReport(report.view, report.ledger, true, {}, printers, boxes, "ork");
    EXPECT_TRUE(job.ended);
    EXPECT_FALSE(job.aborted);
}

TEST(PrintCommand, APrinterFailureAbortsTheJob) {
    ImageBuilder builder = ImageBuilder::AllFiles();
    // Two files with data make a second page certain, so the failing canvas is reached. The other
    // eight have no data, a case with a message of its own, so the check that no box appears has
    // something to rule out.
    builder.Results(1, ValueKind::vkThicknessTenths, Values(2)).Results(2, ValueKind::vkThicknessTenths, Values(2));
    const Report report = ReadOut(builder, 0, 9);
    JobRecord job;
    job.canvas.failOnNewPage = true;
    FakePrinters printers;
    printers.record = &job;
    Boxes boxes;
    // The exception must reach the caller, and the job must be aborted on the way, not ended.
    EXPECT_THROW(PrintReport(report.view, report.ledger, true, {}, printers, boxes, "ork"), std::runtime_error);
    EXPECT_TRUE(job.aborted);
    EXPECT_FALSE(job.ended);
    EXPECT_TRUE(boxes.texts.empty()) << "no message after an aborted job";
}

}  // namespace
}  // namespace ork::output
