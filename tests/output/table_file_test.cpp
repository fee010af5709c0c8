// The table an operator asks for in the save dialog: the kind its extension names, else the
// kind of the filter's entry left chosen, whose extension it then gets.
#include "output/workbooks.h"

#include <gtest/gtest.h>

#include "output/csv_writer.h"

namespace ork::output {
namespace {

TEST(TableFileOf, TheExtensionDecidesElseTheChosenEntry) {
    const struct {
        const char* path;
        std::size_t entry;  // 0 workbook, 1 CSV, 2 all files
        const char* file;
        TableKind kind;
    } cases[] = {
        {"/d/обход", 0, "/d/обход.xlsx", TableKind::kWorkbook},
        {"/d/обход", 1, "/d/обход.csv", TableKind::kCsv},
        {"/d/обход", 2, "/d/обход.xlsx", TableKind::kWorkbook},
        {"/d/обход.XLSX", 1, "/d/обход.XLSX", TableKind::kWorkbook},
        {"/d/обход.Csv", 0, "/d/обход.Csv", TableKind::kCsv},
        {"/d/обход.csv", 2, "/d/обход.csv", TableKind::kCsv},
        {"/d/обход 01.06", 1, "/d/обход 01.06", TableKind::kCsv},   // an extension of its own: kept
        {"/d/обход 01.06", 0, "/d/обход 01.06", TableKind::kWorkbook},
        {"/d/v1.2/обход", 1, "/d/v1.2/обход.csv", TableKind::kCsv},  // a folder's point is no extension
        {"C:\\v1.2\\обход", 0, "C:\\v1.2\\обход.xlsx", TableKind::kWorkbook},
    };
    for (const auto& c : cases) {
        const TableFile file = TableFileOf(c.path, c.entry);
        EXPECT_EQ(file.path, c.file) << c.path << " entry " << c.entry;
        EXPECT_EQ(file.kind, c.kind) << c.path << " entry " << c.entry;
    }
}

struct Dialog final : SaveDialog {
    std::optional<std::string> Execute(std::string_view, std::string_view offered) override {
        filter = offered;
        return "/d/обход";
    }
    std::optional<Choice> Choose(std::string_view, std::string_view offered) override {
        filter = offered;
        return Choice{"/d/обход", 1};
    }
    std::string filter;
};

TEST(AskForTableFile, OffersTheWorkbookOnlyWhereThereIsAWriter) {
    Dialog dialog;
    EXPECT_EQ(AskForTableFile(dialog, "t", false)->path, "/d/обход.csv");
    EXPECT_EQ(dialog.filter, kCsvFilter);
    const std::optional<TableFile> chosen = AskForTableFile(dialog, "t", true);
    EXPECT_EQ(dialog.filter, kWorkbookOrCsvFilter);
    EXPECT_EQ(chosen->path, "/d/обход.csv") << "the CSV entry was left chosen";
    EXPECT_EQ(chosen->kind, TableKind::kCsv);
}

}  // namespace
}  // namespace ork::output
