// The results table read back as a spreadsheet reads it (with the stated separator and
// decimal mark) holds exactly the figures and counts the report shows.
#include "output/results_csv.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "gauge/line_list.h"
#include "gauge/read_out_report.h"

namespace ork::output {
namespace {

std::vector<std::vector<std::string>> ParseCsv(std::string text, char separator) {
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
        } else if (c == separator) {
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
    read.header.dateTime = "d";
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
            EXPECT_EQ(rows[0], (std::vector<std::string>{"Файл", "Результат", "Вид", "Значение", "Единица"}));

            // Each result row is the report's result line of that file and number.
            std::map<int, int> resultsOfFile;
            std::map<std::pair<int, std::string>, std::string> statistics;
            for (std::size_t r = 1; r < rows.size(); ++r) {
                const auto& row = rows[r];
                ASSERT_EQ(row.size(), 5u) << r;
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
// mark: a thickness with one decimal, one with two, a velocity without any.
TEST(ResultsCsv, TheWrittenBytesForEachSeparatorAndDecimalMark) {
    auto image = testing::ImageBuilder::OneFile();
    image.Result(0, 0, 0x00, 123).Result(0, 1, 0x40, 45).Result(0, 2, 0x97, 0x20).Written(0, 6);
    gauge::ReadOut read;
    read.firstFile = read.lastFile = 7;
    read.image = image.bytes();
    const std::string header = "Файл;Результат;Вид;Значение;Единица\r\n";
    const std::string rows =
        "7;1;толщина;12,3;мм\r\n"
        "7;2;толщина;0,45;мм\r\n"
        "7;3;скорость;5920;м/с\r\n"
        "7;;толщина: среднее;6,375;мм\r\n"
        "7;;толщина: минимум;0,45;мм\r\n"
        "7;;толщина: максимум;12,30;мм\r\n"
        "7;;скорость: среднее;5920;м/с\r\n"
        "7;;скорость: минимум;5920;м/с\r\n"
        "7;;скорость: максимум;5920;м/с\r\n";
    // The same table with ';' and ',' replaced by the chosen characters.
    const auto as = [&](char separator, char decimalMark) {
        std::string text = header + rows;
        for (char& c : text) {
            if (c == ';') c = separator;
            else if (c == ',') c = decimalMark;
        }
        return text;
    };
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        CsvFormat format;
        std::string bytes;
    } cases[] = {
        {{}, mark + header + rows},
        {{',', '.', false}, as(',', '.')},
        {{'\t', ',', false}, as('\t', ',')},
        {{'\t', '.', true}, mark + as('\t', '.')},
        {{';', '.', false}, as(';', '.')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResultsCsv(read, c.format), c.bytes) << "'" << c.format.separator << "' '" << c.format.decimalMark << "'";
    }
}

}  // namespace
}  // namespace ork::output
