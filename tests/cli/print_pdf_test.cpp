// ork-cli print --pdf end to end: the demo read printed into a PDF, read back with
// pdftotext -bbox.
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "tests/support/pdf_words.h"
#include "tests/support/process.h"

namespace ork::testing {
namespace {

const std::string kCli = ORK_CLI_PATH;
const std::string kDemoImage = ORK_DEMO_IMAGE;

TEST(PrintPdf, TheDemoReadGivesOnePagePerFileWithData) {
    TemporaryFolder folder;
    const std::string pdf = folder.File("demo.pdf");
    const ProcessResult print = RunProcess(
        {kCli, "print", "--demo", "--pdf", pdf, "--date", "12.12.2026", "--operator", "Иванов", "--description", "Бак"});
    ASSERT_EQ(print.status, 0) << print.err;
    EXPECT_EQ(print.err, "Файлы № 4, 6 не содержат данных для печати\n");

    const auto pages = PagesOf(pdf);
    const std::vector<int> files = {0, 1, 2, 3, 5, 7, 8, 9};
    ASSERT_EQ(pages.size(), files.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const auto& words = pages[i];
        EXPECT_TRUE(HasSequence(words, {"Бак"})) << "the title";
        EXPECT_TRUE(HasSequence(words, {"памяти", ":", std::to_string(files[i])})) << "the file's section";
        EXPECT_TRUE(HasSequence(words, {"Результаты:"}));
        EXPECT_TRUE(HasSequence(words, {"Контрольная", "сумма:", "B7E3"})) << "the settings lines";
        EXPECT_TRUE(HasSequence(words, {"Дата", "и", "время:", "12.12.2026"}));
        EXPECT_TRUE(HasSequence(words, {"/", "Иванов"}));
        EXPECT_TRUE(HasSequence(words, {"стр.", std::to_string(i + 1)}));
        EXPECT_FALSE(HasSequence(words, {"Всего", "строк"}));
    }
    EXPECT_TRUE(HasSequence(pages[4], {"100)"})) << "the overflowed file lists all hundred";
}

// A print from the gauge keeps its read; the kept read prints the same pages again, with the
// header texts it was made with.
TEST(PrintPdf, AKeptReadPrintsAsItsReadDid) {
    TemporaryFolder folder;
    ASSERT_EQ(setenv("XDG_DATA_HOME", folder.path().c_str(), 1), 0);
    const std::string direct = folder.File("direct.pdf");
    const std::string again = folder.File("again.pdf");
    ASSERT_EQ(RunProcess({kCli, "print", "--demo", "--pdf", direct, "--table", "--date", "12.12.2026", "--operator", "Иванов"}).status, 0);
    const ProcessResult kept = RunProcess({kCli, "history", "print", "1", "--pdf", again, "--table"});
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.err, "Файлы № 4, 6 не содержат данных для печати\n");
    EXPECT_EQ(PagesOf(again), PagesOf(direct));
    EXPECT_EQ(RunProcess({kCli, "history", "print", "2", "--pdf", again}).status, 2);

    // With --charts the same pages, then one page of pictures per file with results.
    const std::string charts = folder.File("charts.pdf");
    ASSERT_EQ(RunProcess({kCli, "history", "print", "1", "--pdf", charts, "--table", "--charts"}).status, 0);
    const auto pages = PagesOf(charts);
    const auto report = PagesOf(direct);
    ASSERT_EQ(pages.size(), report.size() * 2);
    EXPECT_TRUE(std::equal(report.begin(), report.end(), pages.begin())) << "the report first, as without --charts";
    const std::vector<int> files = {0, 1, 2, 3, 5, 7, 8, 9};
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE("picture page of file " + std::to_string(files[i]));
        const auto& words = pages[report.size() + i];
        EXPECT_TRUE(HasSequence(words, {"памяти", ":", std::to_string(files[i])}));
        EXPECT_TRUE(HasSequence(words, {"Толщина,", "мм"}) || HasSequence(words, {"Скорость,", "м/с"}));
        EXPECT_TRUE(HasSequence(words, {"ср."}));
    }
    unsetenv("XDG_DATA_HOME");
}

TEST(PrintPdf, AnImageInTableLayoutAndBadArguments) {
    TemporaryFolder folder;
    const std::string pdf = folder.File("table.pdf");
    const ProcessResult print = RunProcess({kCli, "print", kDemoImage, "--pdf", pdf, "--table", "--rows", "10", "--date", "d"});
    ASSERT_EQ(print.status, 0) << print.err;
    // The overflowed file's hundred values in columns of ten go on to further pages.
    const auto pages = PagesOf(pdf);
    EXPECT_GT(pages.size(), 8u);
    int valuesOfFile5 = 0;
    for (const auto& words : pages) {
        if (!HasSequence(words, {"памяти", ":", "5"})) continue;
        valuesOfFile5 += static_cast<int>(std::count_if(words.begin(), words.end(), [](const std::string& w) {
            return std::regex_match(w, std::regex(R"(\d+\))"));
        }));
    }
    EXPECT_EQ(valuesOfFile5, 100);

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"print", kDemoImage},                                      // no --pdf
             {"print", kDemoImage, "--pdf", pdf, "--rows", "26"},       // rows 1..25
             {"print", kDemoImage, "--pdf", pdf, "--demo"},             // an image or a gauge
         }) {
        std::vector<std::string> argv = {kCli};
        argv.insert(argv.end(), args.begin(), args.end());
        EXPECT_EQ(RunProcess(argv).status, 2) << args.back();
    }
}

TEST(PrintPdf, AnImageWithoutDataWritesNoFile) {
    TemporaryFolder folder;
    const std::string image = folder.Write("empty.img", std::string(256, '\0'));
    const std::string pdf = folder.File("empty.pdf");
    const ProcessResult print = RunProcess({kCli, "print", image, "--file", "4", "--pdf", pdf, "--date", "d"});
    EXPECT_EQ(print.status, 1);
    EXPECT_EQ(print.err, " Файл № 4 не содержит данных для печати\n");
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// Where things stand on the page, in points from its top left corner, as pdftotext finds
// them: the page's margins, the 600 dpi units (0.12 pt) and the fonts' ascent all show here.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

std::vector<Word> WordsOfFirstPage(const std::string& pdf) {
    TemporaryFolder folder;
    const std::string html = folder.File("words.html");
    EXPECT_EQ(RunProcess({"/usr/bin/pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, html}).status, 0);
    const std::string text = ReadWholeFile(html);
    std::vector<Word> words;
    const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it) {
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
    }
    return words;
}

// The first word of that text at or right of `minX`.
const Word& Find(const std::vector<Word>& words, const std::string& text, double minX = 0) {
    static const Word none{-1, -1, -1, -1, ""};
    const auto it = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == text && w.xMin >= minX; });
    return it != words.end() ? *it : none;
}

std::string FirstFileImage(TemporaryFolder& folder) {
    std::string demo = ReadWholeFile(kDemoImage);
    return folder.Write("file0.img", demo.substr(0, 256));
}

TEST(PrintPdf, ThePageGeometry) {
    TemporaryFolder folder;
    const std::string pdf = folder.File("page.pdf");
    ASSERT_EQ(RunProcess({kCli, "print", FirstFileImage(folder), "--pdf", pdf, "--date", "d", "--description", "Бак",
                          "--operator", "Иванов"})
                  .status,
              0);
    const auto words = WordsOfFirstPage(pdf);
    constexpr double kMargin = 10, kUnit = 72.0 / 600, kPageWidth = 595.276, kPageHeight = 841.89;
    const auto at = [&](double units) { return kMargin + units * kUnit; };
    // The text height and line height of the body font, as the page spaces its lines.
    const double textHeight = Find(words, "2)").yMin - Find(words, "1)").yMin;
    const double lineHeight = Find(words, "Количество").yMin - Find(words, "Номер").yMin;
    ASSERT_GT(textHeight, 10);
    EXPECT_NEAR(lineHeight, std::floor(textHeight / kUnit * 11 / 10) * kUnit, 0.13);
    const double printableHeight = std::floor((kPageHeight - 2 * kMargin) / kUnit);
    const double dateY = printableHeight - 6 * lineHeight / kUnit + std::floor(lineHeight / kUnit / 2) + 6 + 50;
    const Word& date = Find(words, "Дата", at(1000));  // the signature's, not the report's
    const struct {
        const char* what;
        double measured;
        double expected;
        double tolerance;
    } cases[] = {
        {"title top, 50 units down", Find(words, "Бак").yMin, at(50), 0.6},
        {"title right end, 50 units short of the edge", Find(words, "Бак").xMax, kPageWidth - kMargin - 50 * kUnit, 1.0},
        {"the date line at left + 800", date.xMin, at(1200), 0.3},
        {"the date line's top", date.yMin, at(dateY), 0.6},
        {"the operator line three lines below", Find(words, "Оператор").yMin, at(dateY) + 3 * lineHeight, 0.6},
        {"the page number on the operator line", Find(words, "стр.").yMin, at(dateY) + 3 * lineHeight, 0.6},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.measured, c.expected, c.tolerance) << c.what;
}

// A grey raster of a page, one byte a pixel, from pdftoppm.
struct Raster {
    int width = 0, height = 0;
    std::string pixels;
    int At(int x, int y) const { return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y * width + x)]); }
};

Raster RasterOfFirstPage(const std::string& pdf, int dpi) {
    TemporaryFolder folder;
    EXPECT_EQ(RunProcess({"/usr/bin/pdftoppm", "-gray", "-r", std::to_string(dpi), "-f", "1", "-l", "1", "-singlefile", pdf,
                          folder.File("page")})
                  .status,
              0);
    const std::string pgm = ReadWholeFile(folder.File("page.pgm"));
    Raster raster;
    int maxValue = 0, offset = 0;
    std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &raster.width, &raster.height, &maxValue, &offset);
    raster.pixels = pgm.substr(static_cast<std::size_t>(offset) + 1);
    EXPECT_EQ(raster.pixels.size(), static_cast<std::size_t>(raster.width * raster.height));
    return raster;
}

// The rules are solid: at 600 dpi one unit is one pixel, so the title's rules are 8 and 3
// black rows and the signature's 6, starting at the left margin of 400 units.
TEST(PrintPdf, TheRulesAreSolidBarsOfOneUnitALine) {
    TemporaryFolder folder;
    const std::string pdf = folder.File("page.pdf");
    ASSERT_EQ(RunProcess({kCli, "print", FirstFileImage(folder), "--pdf", pdf, "--date", "d"}).status, 0);
    const Raster page = RasterOfFirstPage(pdf, 600);
    ASSERT_GT(page.height, 7000);
    const int margin = 600 * 10 / 72;  // the page's 10 pt margin in pixels
    const int column = page.width - margin - 520;  // right of every text, left of the page number
    std::vector<std::pair<int, int>> runs;  // first row, rows
    for (int y = 0; y < page.height; ++y) {
        if (page.At(column, y) >= 96) continue;
        if (!runs.empty() && runs.back().first + runs.back().second == y) ++runs.back().second;
        else runs.emplace_back(y, 1);
    }
    ASSERT_EQ(runs.size(), 3u) << "the title's two rules and the signature's";
    EXPECT_EQ(runs[0].second, 8);
    EXPECT_EQ(runs[1].second, 3);
    EXPECT_EQ(runs[1].first - (runs[0].first + 8), 4) << "4 units between them";
    EXPECT_EQ(runs[2].second, 6);
    // Black from the left margin on.
    const int row = runs[0].first + 4;
    EXPECT_GE(page.At(margin + 400 - 3, row), 160);
    EXPECT_LT(page.At(margin + 400 + 3, row), 96);
}

}  // namespace
}  // namespace ork::testing
