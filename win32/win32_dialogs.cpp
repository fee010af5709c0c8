/*
 * Shows the system's modal boxes and dialogs over an owner window and turns their results into the
 * program's own types, with UTF-8 texts outside and wide ones inside. Each one blocks until it is
 * closed and then calls ReturnTo, which gives the owner the foreground and starts a short timer
 * that holds it there. The list dialog has no resource: its template is built in memory, and its
 * procedure reports back through a state on the caller's stack. The save dialog remembers the
 * folder of its last successful choice as a later starting place.
 */
#include "win32/win32_dialogs.h"

#include <commdlg.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "platform/utf8_paths.h"

namespace ork::win32 {

using platform::WideFromUtf8;

namespace {

// Once a box or dialog is gone, its owner is the active window again, and with it the control
// that had the keyboard. The window manager may hand the focus to the window below (the main
// window under the archive window) a moment later, where the next keys would change what goes
// into the report: for a short while after, the owner takes it back.
struct Returning {
    // One record serves the whole program, so a later return replaces an earlier one; a timer of 0
    // means that none is running.
    HWND owner = nullptr;
    ULONGLONG until = 0;
    UINT_PTR timer = 0;
};
Returning returning;

// Called from the thread's message loop on each tick. An owner that is disabled, as when another
// modal box has opened over it, is left alone, so the new box keeps the foreground.
void CALLBACK KeepOwnerActive(HWND, UINT, UINT_PTR, DWORD) {
    const bool over = GetTickCount64() >= returning.until || !IsWindow(returning.owner);
    if (!over && IsWindowVisible(returning.owner) && IsWindowEnabled(returning.owner) &&
        GetForegroundWindow() != returning.owner) {
        SetForegroundWindow(returning.owner);
        SetActiveWindow(returning.owner);
    }
    // Ends when the time is up or the owner has been destroyed. Clearing the record keeps ReturnTo
    // from killing a timer that is already gone.
    if (over) {
        KillTimer(nullptr, returning.timer);
        returning = {};
    }
}

void ReturnTo(HWND owner) {
    // A hidden or disabled owner cannot usefully take the keyboard, and a box without an owner has
    // nothing to return to.
    if (owner == nullptr || !IsWindowVisible(owner) || !IsWindowEnabled(owner)) return;
    SetForegroundWindow(owner);
    SetActiveWindow(owner);
    constexpr ULONGLONG kWhile = 300;
    constexpr UINT kEvery = 20;
    // The old timer goes before its id is overwritten; otherwise nothing could stop it by that id.
    if (returning.timer != 0) KillTimer(nullptr, returning.timer);
    // Without a window the system picks the timer's id itself, so the returned one must be kept
    // for KillTimer. With 300 ms in steps of 20 there are about fifteen ticks at most.
    returning = {owner, GetTickCount64() + kWhile, SetTimer(nullptr, 0, kEvery, KeepOwnerActive)};
}

}  // namespace

MessageAnswer Win32MessageBoxes::Show(std::string_view text, std::string_view caption, unsigned flags) {
    const int answer = MessageBoxW(owner_, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), flags);
    ReturnTo(owner_);
    switch (answer) {
        case IDYES: return MessageAnswer::Yes;
        case IDNO: return MessageAnswer::No;
        case IDOK: return MessageAnswer::Ok;
        // Everything else counts as Cancel, including the 0 that MessageBoxW returns when it could
        // not show the box.
        default: return MessageAnswer::Cancel;
    }
}

namespace {

constexpr WORD kChoiceList = 100;
constexpr WORD kChoiceField = 101;  // an answer the list lacks, typed

// A dialog template built in memory, as the system reads it: the dialog, then each item,
// texts as zero-ended wide strings, each item on a four-byte boundary.
class DialogTemplate {
public:
    // The item count is written first, so it must equal the number of Item calls that follow.
    // DS_SETFONT is forced because the font's size and name are written after the caption, and the
    // system reads them only with that style.
    DialogTemplate(DWORD style, short width, short height, const std::wstring& caption, WORD items) {
        DLGTEMPLATE dialog{};
        dialog.style = style | DS_SETFONT;
        dialog.cdit = items;
        dialog.cx = width;
        dialog.cy = height;
        Put(&dialog, sizeof dialog);
        Word(0);  // no menu
        Word(0);  // the system's dialog class
        Text(caption);
        Word(8);  // the font's size in points, then its name
        Text(L"MS Shell Dlg");
    }

    // Padding comes before the item, not after it. With a five-letter caption the dialog part
    // takes 18 + 4 + 12 + 2 + 26 = 62 bytes, so two zero bytes move the first item to 64.
    void Item(DWORD style, short x, short y, short width, short height, WORD id, WORD systemClass, const std::wstring& text) {
        while (bytes_.size() % 4 != 0) bytes_.push_back(0);
        DLGITEMTEMPLATE item{};
        item.style = style | WS_CHILD | WS_VISIBLE;
        item.x = x;
        item.y = y;
        item.cx = width;
        item.cy = height;
        item.id = id;
        Put(&item, sizeof item);
        // 0xFFFF says that the number of a built-in class follows instead of a class name: 0x0080
        // a button, 0x0081 an edit field, 0x0082 static text, 0x0083 a list box.
        Word(0xFFFF);
        Word(systemClass);
        Text(text);
        Word(0);  // no creation data
    }

    // Points into the vector, so it is good only until the next Item call, which may move the
    // bytes.
    const DLGTEMPLATE* data() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    void Put(const void* data, std::size_t size) {
        const auto* from = static_cast<const char*>(data);
        bytes_.insert(bytes_.end(), from, from + size);
    }
    void Word(WORD value) { Put(&value, sizeof value); }
    // The size plus one takes the closing zero along; an empty text is thus a single zero word.
    void Text(const std::wstring& text) { Put(text.c_str(), (text.size() + 1) * sizeof(wchar_t)); }

    std::vector<char> bytes_;
};

// Carries the list into the dialog procedure and the answer out. It borrows the items, which must
// outlive the dialog; `chosen` stays empty when no row is selected.
struct ChoiceState {
    const std::vector<std::wstring>* items;
    std::size_t current;
    std::optional<std::size_t> chosen;
    std::wstring typed;
};


INT_PTR CALLBACK ChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer, as some messages come earlier; only
    // WM_COMMAND relies on the stored value.
    auto* state = reinterpret_cast<ChoiceState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            state = reinterpret_cast<ChoiceState*>(lParam);
            ShowProgramIcon(dialog);
            const HWND list = GetDlgItem(dialog, kChoiceList);
            for (const std::wstring& item : *state->items) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
            // The list is not sorted, so row numbers equal indexes into the items. A `current`
            // past the end selects nothing.
            SendMessageW(list, LB_SETCURSEL, state->current, 0);
            SetFocus(list);
            return FALSE;  // the focus is set
        }
        case WM_COMMAND: {
            const WORD id = LOWORD(wParam);
            // Return arrives as IDOK through the default button. The double click is reported only
            // because the list has LBS_NOTIFY.
            const bool taken = id == IDOK || (id == kChoiceList && HIWORD(wParam) == LBN_DBLCLK);
            if (taken) {
                const LRESULT row = SendMessageW(GetDlgItem(dialog, kChoiceList), LB_GETCURSEL, 0, 0);
                if (row != LB_ERR) state->chosen = static_cast<std::size_t>(row);
                // The field exists only when a prompt for it was given; without it `typed` stays
                // empty. Row and text are both handed back, and the caller decides between them.
                if (HWND field = GetDlgItem(dialog, kChoiceField)) {
                    state->typed.assign(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
                    state->typed.resize(static_cast<std::size_t>(
                        GetWindowTextW(field, state->typed.data(), static_cast<int>(state->typed.size()))));
                }
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            // Esc and the caption's close button arrive here as well, as the system turns both
            // into IDCANCEL.
            if (id == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        }
        default: return FALSE;
    }
}

}  // namespace

void ShowProgramIcon(HWND dialog) {
    HINSTANCE program = GetModuleHandleW(nullptr);
    // Both icons come from the same resource but are loaded separately, each at its own size.
    for (const auto& [which, metric] : {std::pair(ICON_SMALL, SM_CXSMICON), std::pair(ICON_BIG, SM_CXICON)}) {
        const int size = GetSystemMetrics(metric);
        // Shared: the system keeps the icon, which lives as long as the program.
        HANDLE icon = LoadImageW(program, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_SHARED);
        if (icon != nullptr) SendMessageW(dialog, WM_SETICON, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(icon));
    }
}

std::optional<ChoiceDialog::Answer> Win32ChoiceDialog::Choose(std::string_view caption, std::string_view prompt,
                                                              const std::vector<std::string>& items, std::size_t current,
                                                              std::string_view fieldPrompt) {
    std::vector<std::wstring> wide;
    for (const std::string& item : items) wide.push_back(WideFromUtf8(item));
    const std::wstring fieldText = WideFromUtf8(fieldPrompt);
    // Wide enough for the longest line at the dialog font's four units a character.
    std::size_t longest = fieldText.size();
    for (const std::wstring& item : wide) longest = std::max(longest, item.size());
    // 60 characters give 60 * 4 + 30 = 270 units; up to 47 stay at 220, and from 98 on the width
    // stops at 420.
    const short width = static_cast<short>(std::clamp<std::size_t>(longest * 4 + 30, 220, 420));
    const short inside = static_cast<short>(width - 14);
    const bool withField = !fieldPrompt.empty();
    const short below = withField ? 30 : 0;  // the field's prompt and the field under the list
    // Four items are the prompt, the list and two buttons; the field and its prompt make six.
    // Adding an item below means changing this count too.
    DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, width, static_cast<short>(140 + below),
                          WideFromUtf8(caption), withField ? 6 : 4);
    dialog.Item(SS_LEFT, 7, 7, inside, 10, static_cast<WORD>(-1), 0x0082, WideFromUtf8(prompt));
    dialog.Item(LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 20, inside, 92, kChoiceList, 0x0083, L"");
    if (withField) {
        dialog.Item(SS_LEFT, 7, 115, inside, 10, static_cast<WORD>(-1), 0x0082, fieldText);
        dialog.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 127, inside, 13, kChoiceField, 0x0081, L"");
    }
    // The list ends at 112, so the buttons stand at 119 in a height of 140. With the field, which
    // ends at 140, they move to 149 in a height of 170; 7 units stay free below them either way.
    dialog.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, static_cast<short>(width - 114), static_cast<short>(119 + below), 50, 14, IDOK,
                0x0080, L"OK");
    dialog.Item(BS_PUSHBUTTON | WS_TABSTOP, static_cast<short>(width - 57), static_cast<short>(119 + below), 50, 14, IDCANCEL,
                0x0080, L"Отмена");
    // Lives on this stack frame, which is enough because the dialog call returns only after the
    // dialog has ended.
    ChoiceState state{&wide, current, std::nullopt, {}};
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.data(), owner_, ChoiceProc, reinterpret_cast<LPARAM>(&state));
    ReturnTo(owner_);
    // Cancel and a dialog that could not be created both give no answer. After OK there is an
    // answer even with no row selected.
    if (result != IDOK) return std::nullopt;
    return Answer{state.chosen, platform::Utf8FromWide(state.typed)};
}

// The same dialog for callers that need only the path; the chosen filter entry is dropped.
std::optional<std::string> Win32SaveDialog::Execute(std::string_view title, std::string_view filter) {
    std::optional<Choice> chosen = Choose(title, filter);
    if (!chosen) return std::nullopt;
    return std::move(chosen->path);
}

std::optional<output::SaveDialog::Choice> Win32SaveDialog::Choose(std::string_view title, std::string_view filter) {
    // "name|pattern|name|pattern" becomes the dialog's list of strings, each ended by a zero.
    std::wstring filters = WideFromUtf8(filter);
    for (wchar_t& c : filters) {
        if (c == L'|') c = L'\0';
    }
    // One zero ends the last string, the other ends the list.
    filters.append(2, L'\0');
    const std::wstring caption = WideFromUtf8(title);
    const output::SaveStart start = TakeStart();
    // Room for the longest path the system's wide calls take. A proposed name must be shorter than
    // the buffer so that a zero remains after it; a longer one is left out.
    std::wstring path(32768, L'\0');
    // The name proposed, where it fits the dialog's buffer.
    if (const std::wstring name = WideFromUtf8(start.name); name.size() < path.size()) std::copy(name.begin(), name.end(), path.begin());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner_;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;  // the first entry chosen
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = caption.c_str();
    // The folder given, else that of the last save, else the user's documents: never the
    // working folder, which is Program Files when the program is started from the Start menu.
    const std::wstring given = WideFromUtf8(start.folder);
    // A given folder that is missing, or is a file, is passed over in favour of InitialFolder.
    const DWORD givenAttributes = given.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(given.c_str());
    const std::wstring folder =
        givenAttributes != INVALID_FILE_ATTRIBUTES && (givenAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? given : InitialFolder();
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    // OFN_NOCHANGEDIR keeps browsing in the dialog from changing the program's working folder.
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    const BOOL saved = GetSaveFileNameW(&dialog);
    ReturnTo(owner_);
    if (saved == 0) return std::nullopt;
    // The buffer keeps its full length after the call, so the path is cut at its first zero.
    path.resize(path.find(L'\0'));
    // Reached only after a confirmed choice, so cancelling leaves the remembered folder as it was.
    // "C:\Reports\a.txt" leaves "C:\Reports".
    if (const std::size_t slash = path.find_last_of(L"\\/"); slash != std::wstring::npos) lastFolder_ = path.substr(0, slash);
    // The system counts filter entries from 1 and the result from 0: the third entry, 3, becomes
    // 2. A 0 from the system is kept at 0 rather than wrapping round.
    return Choice{platform::Utf8FromWide(path), dialog.nFilterIndex > 0 ? dialog.nFilterIndex - 1 : 0};
}

// Takes the same filter form as the save dialog, but proposes no name or folder and remembers
// none. The file must already exist.
std::optional<std::string> ChooseFileToOpen(HWND owner, std::string_view title, std::string_view filter) {
    std::wstring filters = WideFromUtf8(filter);
    for (wchar_t& c : filters) {
        if (c == L'|') c = L'\0';
    }
    filters.append(2, L'\0');
    const std::wstring caption = WideFromUtf8(title);
    std::wstring path(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = caption.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    const BOOL chosen = GetOpenFileNameW(&dialog);
    ReturnTo(owner);
    if (chosen == 0) return std::nullopt;
    path.resize(path.find(L'\0'));
    return platform::Utf8FromWide(path);
}

std::wstring Win32SaveDialog::DocumentsFolder() {
    PWSTR found = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &found))) folder = found;
    // The system allocates the path, and it must be freed whether or not the call succeeded;
    // freeing null does nothing. On failure the folder is empty, and Choose then passes no
    // starting folder.
    CoTaskMemFree(found);
    return folder;
}

}  // namespace ork::win32
