// The system's message boxes, save dialog and a list to choose from, for the Windows window.
#pragma once

#include <windows.h>

#include <string>

#include "output/results_files.h"
#include "ui/choice_dialog.h"
#include "ui/message_boxes.h"

namespace ork::win32 {

// MessageBox itself: the flags are the system's, so the buttons speak the system's language.
class Win32MessageBoxes final : public MessageBoxes {
public:
    void SetOwner(HWND owner) { owner_ = owner; }
    MessageAnswer Show(std::string_view text, std::string_view caption, unsigned flags) override;

private:
    HWND owner_ = nullptr;
};

// A modal dialog of the system's controls: the prompt, a list box, OK and Cancel; a double
// click or Return takes the chosen line.
// Gives a dialog the program's icon (its first icon resource), at the sizes the system asks
// for its caption and its task switcher; nothing where the program has none.
void ShowProgramIcon(HWND dialog);

class Win32ChoiceDialog final : public ChoiceDialog {
public:
    void SetOwner(HWND owner) { owner_ = owner; }
    std::optional<Answer> Choose(std::string_view caption, std::string_view prompt, const std::vector<std::string>& items,
                                 std::size_t current, std::string_view fieldPrompt) override;

private:
    HWND owner_ = nullptr;
};

// The system's dialog of a file to open, over `owner`: the chosen path (UTF-8), or none.
std::optional<std::string> ChooseFileToOpen(HWND owner, std::string_view title, std::string_view filter);

class Win32SaveDialog final : public output::SaveDialog {
public:
    void SetOwner(HWND owner) { owner_ = owner; }
    std::optional<std::string> Execute(std::string_view title, std::string_view filter) override;
    std::optional<Choice> Choose(std::string_view title, std::string_view filter) override;
    // Where the dialog opens: the folder of the last save, else the user's documents.
    std::wstring InitialFolder() const { return lastFolder_.empty() ? DocumentsFolder() : lastFolder_; }

private:
    static std::wstring DocumentsFolder();

    HWND owner_ = nullptr;
    std::wstring lastFolder_;
};

}  // namespace ork::win32
