/*
 * Asks where a table goes, writes it there as CSV or through the workbook writer, and answers true
 * only when the write succeeded.
 */
#include "form/table_saving.h"

#include "archive/save_folders.h"
#include "platform/atomic_file.h"

namespace ork::form {

bool SaveTable(const TableSaving& saving, std::string_view title, std::string_view caption, const std::string& name,
               const output::TableWriters& writers) {
    const archive::SaveFolders places(saving.dataFolder);
    // The .xlsx name needs both the workbook service and a workbook writer in `writers`; with
    // either absent the name offered ends in .csv.
    const bool workbooks = saving.workbooks != nullptr && writers.workbook;
    saving.saveDialog->StartAt({places.Last(archive::SavedKind::Table), name + (workbooks ? ".xlsx" : ".csv")});
    const auto where = output::AskForTableFile(*saving.saveDialog, title, workbooks);
    if (!where) return false;
    std::optional<std::string> failure;  // in the operator's words
    if (where->kind == output::TableKind::kCsv) {
        const platform::WriteResult written = platform::WriteFileAtomically(where->path, writers.csv());
        if (!written.ok()) failure = platform::OperatorText(written);
    } else if (const auto refused = writers.workbook(where->path)) {
        failure = refused->operatorText;
    }
    if (failure) {
        saving.messages->Show("Таблица не сохранена: " + *failure, caption, kMbIconError);
        return false;
    }
    // Reached only after a successful write, so a cancelled dialog or a failed save leaves the
    // remembered folder as it was.
    places.Remember(archive::SavedKind::Table, where->path);
    return true;
}

}  // namespace ork::form
