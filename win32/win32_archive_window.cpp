/*
 * Builds the archive window from a control layout and ties it to a form: user actions become
 * handler names passed to the form, and the form changes the controls through the overrides here.
 * The list holds no text of its own; rows_ refers to the form's rows and each cell is converted
 * when the list asks for it. While SetRows, SelectRows or SetFileChoices run, quiet_ keeps the
 * notifications they cause from going back to the form. Create has to succeed before Present, and
 * closing only hides the window, so it can be presented again.
 */
#include "win32/win32_archive_window.h"

#include <commctrl.h>

#include <algorithm>

#include "form/archive_layout.h"
#include "win32/chart_view.h"
#include "win32/win32_comparison_window.h"
#include "win32/win32_protocol_window.h"
#include "win32/layout_controls.h"
#include "platform/utf8_paths.h"

namespace ork::win32 {

namespace {

using platform::Utf8FromWide;
using platform::WideFromUtf8;

constexpr const wchar_t* kWindowClass = L"OrkArchiveWindow";
// A chosen row while the list has not the keyboard: a light blue that white paper and a
// white list both leave plain to see.
constexpr COLORREF kChosenWithoutFocus = RGB(0xC4, 0xD9, 0xF2);

}  // namespace

// Members declared after form_, such as window_, controls_ and comparison_, do not exist yet while
// form_ is being built. The lambdas use them through this, so they may be stored at that point but
// not run.
Win32ArchiveWindow::Win32ArchiveWindow(std::filesystem::path folder, std::function<bool(const gauge::ReadOut&)> open,
                                       std::function<output::PrintInputs()> printFormat,
                                       std::function<std::optional<gauge::ObjectNorms>(std::string_view)> norms)
    : form_(*this, archive::ReadArchive(std::move(folder)),
            {&boxes_, &saveDialog_, &printers_, std::move(open), std::move(printFormat), std::move(norms),
             [this](gauge::ReadComparison comparison) {
                 // Beside the archive, one at a time: the next comparison takes its place.
                 comparison_ = std::make_unique<Win32ComparisonWindow>(std::move(comparison), form_.folder());
                 comparison_->Open(window_, comparisonShown_);
             },
             output::ProgramWorkbooks(),
             [this](const gauge::HeaderTexts& inUse, const gauge::HeaderTexts& asKept,
                    const form::ArchiveForm::Services::Keep& keep) {
                 Win32CorrectionWindow correction({nullptr, keep});
                 correction.Run(window_, inUse, asKept, correctionShown_);
             },
             {},
             [this](form::ProtocolSubject subject, form::ProtocolForm::Services services) {
                 services.messages = protocolBoxes_;
                 services.printers = protocolPrinters_;
                 Win32ProtocolWindow protocol(std::move(subject), std::move(services));
                 protocol.Run(window_, protocolShown_);
             }}) {}

Win32ArchiveWindow::~Win32ArchiveWindow() {
    if (window_ != nullptr) {
        // Destroying a window sends it further messages. With the pointer cleared first,
        // WindowProcedure passes these to the system and none reaches the form or the controls
        // during teardown.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

bool Win32ArchiveWindow::Create(HINSTANCE instance, HWND owner) {
    INITCOMMONCONTROLSEX common{sizeof(common), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    // A system colour used as a class brush is given as its index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = kWindowClass;
    // The result is not looked at: for a second window in the same program the class already
    // exists, this call fails, and CreateWindowExW uses the class registered before.
    RegisterClassExW(&windowClass);

    // Unlike the main window, this one grows with its frame (the picture taking the room) and
    // follows the pixel density the system gives the program.
    constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW;
    const SIZE frame = controls_.FrameSize(windowStyle);
    // The last argument comes back in WM_NCCREATE, where WindowProcedure stores it. window_ stays
    // null until this call returns, so messages sent during creation get the default handling and
    // never meet controls that are not built.
    window_ = CreateWindowExW(0, kWindowClass, WideFromUtf8(form::kArchiveCaption).c_str(), windowStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, frame.cx, frame.cy, owner, nullptr, instance, this);
    if (window_ == nullptr) return false;
    leastSize_ = {frame.cx, frame.cy};
    controls_.Create(window_, instance, this);
    // Return opens the chosen read.
    SendMessageW(Control("OpenButton"), BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    HWND list = Control("ReadList");
    // A mask of 0 applies the whole style value, so full-row selection becomes the only extended
    // style set.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    const auto columns = form::ArchiveColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // pszText wants a writable buffer, so the caption is kept in a named string that lasts
        // until the column is inserted.
        std::wstring caption = WideFromUtf8(columns[i].caption);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = form::ScaledLength(columns[i].width, controls_.scale());
        column.pszText = caption.data();
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    // The owner can be given only now, as the window did not exist when these members were built.
    boxes_.SetOwner(window_);
    saveDialog_.SetOwner(window_);
    printers_.SetOwner(window_);
    return true;
}

void Win32ArchiveWindow::Present() {
    form_.FormShow();
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetFocus(Control("SearchEdit"));
}

HWND Win32ArchiveWindow::Control(std::string_view name) const { return controls_.Named(name); }

bool Win32ArchiveWindow::TranslateKeys(MSG& message) {
    // The comparison has a window of its own, so it is asked first and gets its keys even while
    // the archive is hidden.
    if (comparison_ && comparison_->TranslateKeys(message)) return true;
    if (window_ == nullptr || !IsWindowVisible(window_)) return false;
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
    // IsDialogMessageW dispatches the messages it takes, so after true the caller must not
    // translate or dispatch the message again.
    return IsDialogMessageW(window_, &message) != 0;
}

LRESULT CALLBACK Win32ArchiveWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32ArchiveWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Covers messages that come before WM_NCCREATE, those sent while the window is being created,
    // and those sent after the destructor cleared the pointer.
    if (self == nullptr || self->window_ == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT Win32ArchiveWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: OnCommand(wParam, lParam); return 0;
        case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lParam), lParam);
        // After a box or a dialog of its own, typing goes on here, never into the main window below.
        case WM_ACTIVATE: keyboard_.Activated(window_, wParam, Control("SearchEdit")); return 0;
        case WM_SETFOCUS: keyboard_.Focused(); return 0;
        case WM_SIZE: controls_.Place(); return 0;
        case WM_GETMINMAXINFO:
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = leastSize_;
            return 0;
        // The default handling would destroy the window, while this object keeps it for the next
        // Present.
        case WM_CLOSE: Close(); return 0;
        default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Win32ArchiveWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    // Return and Escape, as the dialog manager sends them.
    if (id == IDOK && lParam == 0) {
        // Return arrives here whatever the button's state, so the state is tested before the read
        // is opened.
        if (IsWindowEnabled(Control("OpenButton"))) form_.Handle("OpenButtonClick");
        return;
    }
    if (id == IDCANCEL && lParam == 0) {
        Close();
        return;
    }
    const form::DialogControlSpec* control = controls_.OfId(id);
    if (control == nullptr || quiet_) return;
    const form::DialogControlSpec& entry = *control;
    const WORD code = HIWORD(wParam);
    // Each kind of control acts on one notification only; an edit gaining the keyboard or a combo
    // box dropping down, for example, calls no handler.
    const bool acts = (entry.kind == form::DialogControlKind::Button && code == BN_CLICKED) ||
                      (entry.kind == form::DialogControlKind::Edit && code == EN_CHANGE) ||
                      (entry.kind == form::DialogControlKind::ComboBox && code == CBN_SELCHANGE);
    if (acts) form_.Handle(entry.handler);
}

LRESULT Win32ArchiveWindow::OnNotify(const NMHDR& header, LPARAM lParam) {
    if (header.hwndFrom != Control("ReadList")) return 0;
    switch (header.code) {
        case LVN_GETDISPINFOW: {
            auto& info = *reinterpret_cast<NMLVDISPINFOW*>(lParam);
            const auto row = static_cast<std::size_t>(info.item.iItem);
            const auto column = static_cast<std::size_t>(info.item.iSubItem);
            if ((info.item.mask & LVIF_TEXT) != 0 && row < rows_.size() && column < rows_[row]->cells.size()) {
                // The list reads the text after this handler has returned, so it has to be in a
                // member; a local string would be gone by then. Each request overwrites the one
                // before.
                cellText_ = WideFromUtf8(rows_[row]->cells[column]);
                info.item.pszText = cellText_.data();
            }
            return 0;
        }
        case LVN_ITEMCHANGED:
        // A list without its own items can report a changed range, as after a click with Shift, in
        // this one notification instead of one for each row.
        case LVN_ODSTATECHANGED:
            if (!quiet_) form_.Handle("ReadListSelect");
            return 0;
        case NM_DBLCLK: form_.Handle("OpenButtonClick"); return 0;
        case NM_CUSTOMDRAW: return DrawRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
        case LVN_COLUMNCLICK: form_.ListColumnClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem); return 0;
        default: return 0;
    }
}

// A chosen row is drawn in the selection's colours whether or not the list has the keyboard:
// the system's colour for a list without it may be all but white.
LRESULT Win32ArchiveWindow::DrawRow(NMLVCUSTOMDRAW& draw) {
    switch (draw.nmcd.dwDrawStage) {
        // Asks for a notification for each row; without this answer the item stage below would not
        // come.
        case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT: {
            HWND list = Control("ReadList");
            const auto row = static_cast<int>(draw.nmcd.dwItemSpec);
            if ((SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED) == 0) {
                return CDRF_DODEFAULT;
            }
            const bool focused = GetFocus() == list;
            draw.clrText = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
            draw.clrTextBk = focused ? GetSysColor(COLOR_HIGHLIGHT) : kChosenWithoutFocus;
            // With these bits left set, the list would paint its own selection colours over the
            // two chosen above. CDRF_NEWFONT then makes it take up the changed colours.
            draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS);
            return CDRF_NEWFONT;
        }
        default: return CDRF_DODEFAULT;
    }
}

std::string Win32ArchiveWindow::SearchText() const {
    HWND edit = Control("SearchEdit");
    // One place more for the terminating null, which GetWindowTextW writes but does not count; the
    // resize drops it again. An empty field gives an empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return Utf8FromWide(text);
}

void Win32ArchiveWindow::SetRows(std::span<const form::ArchiveRow* const> rows) {
    quiet_ = true;
    // Only a view of the rows is kept, so the caller's array has to stay alive and in place until
    // the next SetRows. It is set before the count, so that a repaint asks for cells of the new
    // rows.
    rows_ = rows;
    HWND list = Control("ReadList");
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Index -1 means every row. The list keeps its selection by position, so without this a chosen
    // row 3 would stay chosen although another read now stands there.
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    SendMessageW(list, LVM_SETITEMCOUNT, rows.size(), 0);
    // A new order can have the same number of rows but other text, so the whole list is drawn
    // again.
    InvalidateRect(list, nullptr, TRUE);
    quiet_ = false;
}

std::vector<int> Win32ArchiveWindow::SelectedRows() const {
    std::vector<int> rows;
    HWND list = Control("ReadList");
    // The search starts after the given row, so -1 begins at the top. With rows 2 and 5 chosen,
    // the calls return 2, 5 and then -1, which ends the loop; the result is in ascending order.
    for (LRESULT row = -1; (row = SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED)) != -1;) {
        rows.push_back(static_cast<int>(row));
    }
    return rows;
}

void Win32ArchiveWindow::SelectRows(const std::vector<int>& rows) {
    quiet_ = true;
    HWND list = Control("ReadList");
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Clears every row while state.state is still 0, so it has to come before the loop that fills
    // it in.
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    for (const int row : rows) {
        // The first row given also takes the focus mark and is scrolled into view below: for 4 and
        // 7 both are chosen and 4 is the focused one. An empty list just clears the selection.
        state.state = LVIS_SELECTED | (row == rows.front() ? LVIS_FOCUSED : 0);
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    }
    if (!rows.empty()) SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(rows.front()), FALSE);
    quiet_ = false;
}

void Win32ArchiveWindow::ShowSortColumn(int column, bool ascending) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(Control("ReadList"), LVM_GETHEADER, 0, 0));
    const auto count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        // The format is read first so that its other bits, such as the alignment, survive the
        // change.
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        // Both arrows are taken off every column, which removes the one from the last sort; a
        // column number outside the header leaves no arrow at all.
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == column) item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
        SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}

void Win32ArchiveWindow::SetEnabled(std::string_view name, bool enabled) {
    EnableWindow(Control(name), enabled ? TRUE : FALSE);
}

void Win32ArchiveWindow::SetText(std::string_view name, std::string_view text) {
    SetWindowTextW(Control(name), WideFromUtf8(text).c_str());
}

void Win32ArchiveWindow::SetFileChoices(const std::vector<std::string>& choices, int chosen) {
    quiet_ = true;
    HWND box = Control("FileChoice");
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const std::string& choice : choices) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(choice).c_str()));
    }
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    quiet_ = false;
}

int Win32ArchiveWindow::FileChoice() const {
    // Gives -1 when nothing is chosen.
    return static_cast<int>(SendMessageW(Control("FileChoice"), CB_GETCURSEL, 0, 0));
}

void Win32ArchiveWindow::ShowChart(const output::FileChart* chart) {
    // The namespace is needed: the bare name would find this method instead of the free function.
    win32::ShowChart(Control("ChartView"), chart);
}

void Win32ArchiveWindow::Close() {
    comparison_.reset();  // the comparison goes with the archive it came from
    ShowWindow(window_, SW_HIDE);
    // Names the owner as the next active window instead of leaving the choice to the system.
    if (HWND owner = GetWindow(window_, GW_OWNER)) SetForegroundWindow(owner);
}

}  // namespace ork::win32
