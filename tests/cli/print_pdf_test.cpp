// ork-cli print --pdf end to end: the demo read printed into a PDF, read back with
// pdftotext -bbox.
#include <gtest/gtest.h>

#include <regex>

#include "tests/support/process.h"

namespace ork::testing {
namespace {

const std::string kCli = ORK_CLI_PATH;
const std::string kDemoImage = ORK_DEMO_IMAGE;

// The words of each page, in the order pdftotext finds them.
std::vector<std::vector<std::string>> PagesOf(const std::string& pdf) {
    TemporaryFolder folder;
    const std::string html = folder.File("words.html");
    const ProcessResult r = RunProcess({"/usr/bin/pdftotext", "-bbox", pdf, html});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string text = ReadWholeFile(html);
    std::vector<std::vector<std::string>> pages;
    const std::regex token("<page |<word[^>]*>([^<]*)</word>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token); it != std::sregex_iterator(); ++it) {
        if ((*it)[0].str() == "<page ") pages.emplace_back();
        else if (!pages.empty()) pages.back().push_back((*it)[1].str());
    }
    return pages;
}

bool HasSequence(const std::vector<std::string>& words, const std::vector<std::string>& sequence) {
    return std::search(words.begin(), words.end(), sequence.begin(), sequence.end()) != words.end();
}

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

TEST(PrintPdf, AnImageInTableLayoutAndBadArguments) {
    TemporaryFolder folder;
    const std::string pdf = folder.File("table.pdf");
    const ProcessResult print = RunProcess({kCli, "print", kDemoImage, "--pdf", pdf, "--table", "--rows", "10", "--date", "d"});
    ASSERT_EQ(print.status, 0) << print.err;
    EXPECT_EQ(PagesOf(pdf).size(), 8u);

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

}  // namespace
}  // namespace ork::testing
