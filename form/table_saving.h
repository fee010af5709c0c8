// Saving a table from a window, as every window does it: the save dialog opens where the last
// table went and proposes a name, the kind chosen (a workbook or CSV) is written whole, a
// failure is said in a box in the operator's words, and the folder is remembered.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "output/printers.h"
#include "output/workbooks.h"
#include "ui/message_boxes.h"

namespace ork::form {

struct TableSaving {
    output::SaveDialog* saveDialog = nullptr;
    output::Workbooks* workbooks = nullptr;  // none: CSV only
    MessageBoxes* messages = nullptr;
    std::filesystem::path dataFolder;  // where the last folders used are kept
};

// `name` without its extension; `caption` the box's. True when the table was written.
bool SaveTable(const TableSaving& saving, std::string_view title, std::string_view caption, const std::string& name,
               const output::TableWriters& writers);

}  // namespace ork::form
