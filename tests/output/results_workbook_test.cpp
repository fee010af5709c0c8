// The workbook's numbers under a locale whose decimal separator is a comma, as a Qt program on
// a Russian desktop runs: the sheets hold the same cells as under the C locale.
#include "output/results_workbook.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

#include "gauge/memory_file.h"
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

std::string Written(const std::string& path) {
    const WorkbookRead read = ReadOfEveryKind();
    bool given = false;
    const auto error = WriteResultsWorkbook(path, [&]() -> std::optional<WorkbookRead> {
        if (given) return std::nullopt;
        given = true;
        return read;
    });
    return error.value_or("");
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
    EXPECT_NE(Written(path), "");
    EXPECT_EQ(testing::ReadWholeFile(path), "earlier");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
}  // namespace ork::output
