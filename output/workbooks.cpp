/*
 * Settles where a table is saved and of which kind. AskForTableFile runs the dialog and, where
 * workbooks are offered, leaves the choice to TableFileOf, which trusts a known extension before
 * the filter entry.
 */
#include "output/workbooks.h"

#include <algorithm>
#include <cctype>

#include "output/csv_writer.h"

namespace ork::output {

namespace {

// The extension of the path's last name, in lower case; empty when it has none.
std::string ExtensionOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/table" has no extension.
    if (dot == std::string::npos || dot < name) return {};
    std::string extension = path.substr(dot + 1);
    // tolower is undefined for negative values, which bytes of UTF-8 may be as plain char.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

TableFile TableFileOf(std::string path, std::size_t filterEntry) {
    const std::string extension = ExtensionOf(path);
    if (extension == "xlsx") return {std::move(path), TableKind::kWorkbook};
    if (extension == "csv") return {std::move(path), TableKind::kCsv};
    // An unknown extension stays in the path, and the filter entry alone decides: "report.v2" with
    // entry 1 is a CSV under that very name.
    if (!extension.empty()) return {std::move(path), filterEntry == 1 ? TableKind::kCsv : TableKind::kWorkbook};
    if (filterEntry == 1) return {path + ".csv", TableKind::kCsv};
    return {path + ".xlsx", TableKind::kWorkbook};
}

std::optional<TableFile> AskForTableFile(SaveDialog& dialog, std::string_view title, bool workbooks) {
    if (!workbooks) {
        const std::optional<std::string> path = dialog.Execute(title, kCsvFilter);
        if (!path) return std::nullopt;
        return TableFile{WithCsvExtension(*path), TableKind::kCsv};
    }
    std::optional<SaveDialog::Choice> chosen = dialog.Choose(title, kWorkbookOrCsvFilter);
    if (!chosen) return std::nullopt;
    return TableFileOf(std::move(chosen->path), chosen->filterEntry);
}

}  // namespace ork::output
