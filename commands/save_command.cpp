/*
 * Composes the report's text, asks for a path and writes the text there, asking before an existing
 * file is replaced.
 */
#include "commands/save_command.h"

#include "output/results_text.h"

namespace ork::commands {

using output::ComposeResultsText;
using output::kSaveFilter;
using output::kSaveTitle;
using output::ResultsPath;

void SaveResults(const gauge::LineList& view, output::SaveDialog& dialog, MessageBoxes& messages, output::ResultsFiles& files) {
    const std::string content = ComposeResultsText(view);  // as large as the report is
    const auto chosen = dialog.Execute(kSaveTitle, kSaveFilter);
    if (!chosen) return;
    const std::string path = ResultsPath(*chosen);

    // When true, the file is this command's own new one, which a failed Replace may remove; when
    // false, it may hold the operator's data and is left in place.
    const bool created = files.CreateNew(path);
    if (!created) {
        const MessageAnswer answer =
            messages.Show(path + " уже существует.\nЗаменить?", kSaveTitle, kMbYesNo | kMbDefButton2 | kMbTaskModal);
        if (answer != MessageAnswer::Yes) return;
        // Checked after the Yes, so that a read-only file gets its own message instead of an error
        // number.
        if (!files.CanReplace(path)) {
            messages.Show(path + "\nФайл доступен только для чтения.\nУкажите другое имя файла.", kSaveTitle, kMbOk);
            return;
        }
    }
    if (const int error = files.Replace(path, content); error != 0) {
        if (created) files.Remove(path);  // no empty or partial file is left behind
        messages.Show(" d GetLastError() " + std::to_string(error), "", kMbOk);
    }
}

}  // namespace ork::commands
