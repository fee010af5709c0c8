/*
 * Writes the results view to a text file the operator picks, asking before an existing file is
 * replaced; cancelling or declining ends the save with nothing written.
 */
#include "output/results_save.h"

#include "output/results_text.h"

namespace ork::output {

std::string ResultsPath(std::string chosen) {
    // The dot is looked for in the whole path: "C:\a.b\report" stays as chosen, "C:\a\report"
    // gains ".txt".
    if (chosen.find('.') == std::string::npos) chosen += ".txt";
    return chosen;
}

void SaveResults(const gauge::LineList& view, SaveDialog& dialog, MessageBoxes& messages, ResultsFiles& files) {
    const std::string content = ComposeResultsText(view);  // as large as the report is
    const auto chosen = dialog.Execute(kSaveTitle, kSaveFilter);
    if (!chosen) return;
    const std::string path = ResultsPath(*chosen);

    // Remembered because only a file created here may be removed when writing fails; one that was
    // there before must stay.
    const bool created = files.CreateNew(path);
    if (!created) {
        const MessageAnswer answer =
            messages.Show(path + " уже существует.\nЗаменить?", kSaveTitle, kMbYesNo | kMbDefButton2 | kMbTaskModal);
        if (answer != MessageAnswer::Yes) return;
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

}  // namespace ork::output
