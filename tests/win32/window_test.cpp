// The Windows window as the system sees it, under Wine on a desktop of its own: every control
// read back through the system's calls against the layout, a read through Button1, the
// shortcuts pressed on the keyboard, the settings file in the Windows folder, a save.
#include <gtest/gtest.h>

#include <windows.h>
#include <richedit.h>
#include <commctrl.h>
#include <dlgs.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "check/system_check.h"
#include "archive/norms_store.h"
#include "archive/registers_store.h"
#include "tests/output/recording_canvas.h"
#include "form/protocol_form.h"
#include "archive/protocol_store.h"
#include "archive/read_archive.h"
#include "cli/decode_command.h"
#include "form/archive_layout.h"
#include "form/form_layout.h"
#include "form/form_rules.h"
#include "gauge/cp1251.h"
#include "link/connection.h"
#include "link/d2xx_port.h"
#include "link/demo_port.h"
#include "link/win32/win32_serial_port.h"
#include "link/link_error.h"
#include "output/proposed_names.h"
#include "platform/utf8_paths.h"
#include "settings/settings_path.h"
#include "tests/link/fake_host.h"
#include "tests/support/kept_reads.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/window_messages.h"
#include "ui/memory_report_view.h"
#include "gauge/comparison_report.h"
#include "win32/chart_view.h"
#include "win32/layout_controls.h"
#include "win32/win32_form1.h"
#include "form/correction_form.h"
#include "form/norms_form.h"
#include "form/registers_form.h"

namespace ork::win32 {
namespace {

using platform::Utf8FromWide;

struct NoPrinters final : output::Printers {
    std::unique_ptr<output::PrintJob> Choose() override { return nullptr; }
};
struct ChosenSaveDialog final : output::SaveDialog {
    std::string path;
    std::optional<std::string> Execute(std::string_view, std::string_view) override { return path; }
};

std::string ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return Utf8FromWide(name);
}

class Win32Window : public ::testing::Test {
protected:
    Win32Window() {
        EXPECT_TRUE(window.Create(GetModuleHandleW(nullptr)));
        form.FormCreate();
        ShowWindow(window.window(), SW_SHOW);
        RunMessagesFor(std::chrono::milliseconds(300));
    }

    void RunMessagesFor(std::chrono::milliseconds time) {
        RunMessagesUntil(window, [] { return false; }, time);
    }

    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        RichEditView& view = window.reportView();
        for (int i = 0; i < view.Count(); ++i) lines.push_back(view.Line(i));
        return lines;
    }

    // Presses keys as the keyboard does; the window must have the focus.
    void Press(std::initializer_list<WORD> keys) {
        SetForegroundWindow(window.window());
        std::vector<INPUT> input;
        for (WORD key : keys) input.push_back({.type = INPUT_KEYBOARD, .ki = {key, 0, 0, 0, 0}});
        for (auto key = keys.end(); key != keys.begin();) {
            --key;
            input.push_back({.type = INPUT_KEYBOARD, .ki = {*key, 0, KEYEVENTF_KEYUP, 0, 0}});
        }
        SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
    }

    // Ctrl+O opens the archive window on `archive`; nullptr when it did not appear.
    Win32ArchiveWindow* OpenArchiveWithTheKeyboard(const archive::ReadArchive& archive);

    link::DemoPort gauge{link::DemoGaugeModel()};
    link::ScriptedMessages boxes;
    NoPrinters printers;
    ChosenSaveDialog saveDialog;
    Win32Form1 window{gauge, true, boxes, printers, saveDialog};
    form::TForm1& form = window.Form();
};

std::string ExpectedClass(form::ControlKind kind) {
    switch (kind) {
        case form::ControlKind::Label: return "Static";
        case form::ControlKind::Edit:
        case form::ControlKind::SpinEdit: return "Edit";
        case form::ControlKind::ReportView: return "RICHEDIT50W";
        case form::ControlKind::ScrollBar: return "ScrollBar";
        default: return "Button";
    }
}

// At 96 dpi the window has its outer size; at any density (this test runs at 96 and 144) the
// controls keep their pixels and the frame and menu bar take what they need, so that every
// control is inside the window, the bottom row too.
TEST_F(Win32Window, EveryControlIsWhereTheLayoutPutsIt) {
    EXPECT_EQ(TextOf(window.window()), "Толщиномер ОРВЕН-К5 (v4.2) — демо");
    RECT outer{};
    GetWindowRect(window.window(), &outer);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const char* const expectedDpi = std::getenv("ORK_DESKTOP_DPI");
    EXPECT_EQ(dpi, expectedDpi != nullptr ? std::atoi(expectedDpi) : 96) << "the density the test was run at";
    if (dpi == 96) {
        EXPECT_EQ(outer.right - outer.left, form::kOuterWidth);
        EXPECT_EQ(outer.bottom - outer.top, form::kOuterHeight);
    }
    RECT inside{};
    GetClientRect(window.window(), &inside);

    for (const form::ControlSpec& control : form::Controls()) {
        SCOPED_TRACE(std::string(control.name));
        HWND handle = window.Control(control.name);
        ASSERT_NE(handle, nullptr);
        EXPECT_STRCASEEQ(ClassName(handle).c_str(), ExpectedClass(control.kind).c_str());
        RECT place{};
        GetWindowRect(handle, &place);
        if (control.kind == form::ControlKind::SpinEdit) {  // the field and its arrows together
            RECT arrows{};
            GetWindowRect(window.Control("CSpinEdit1.arrows"), &arrows);
            place.right = arrows.right;
        }
        MapWindowPoints(nullptr, window.window(), reinterpret_cast<POINT*>(&place), 2);
        const form::ControlSpec* group = control.parent.empty() ? nullptr : form::FindControl(control.parent);
        EXPECT_EQ(place.left, control.left + (group != nullptr ? group->left : 0));
        EXPECT_EQ(place.top, control.top + (group != nullptr ? group->top : 0));
        EXPECT_EQ(place.right - place.left, group != nullptr ? form::WidthInsideGroup(control, *group) : control.width);
        if (group != nullptr) {
            EXPECT_LE(place.right, group->left + group->width - 2) << "inside the frame";
        }
        EXPECT_EQ(place.bottom - place.top, control.height);
        EXPECT_LE(place.bottom, inside.bottom - 4) << "inside the window at " << dpi << " dpi";
        EXPECT_LE(place.right, inside.right - 4) << "inside the window at " << dpi << " dpi";
        if (!control.caption.empty()) {
            EXPECT_EQ(TextOf(handle), control.caption);
        }
        EXPECT_EQ(IsWindowEnabled(handle) != 0, control.enabled);
    }

    // The row count's field shows its largest value whole beside its arrows.
    HWND rows = window.Control("CSpinEdit1");
    RECT text{};
    SendMessageW(rows, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    HDC field = GetDC(rows);
    const HGDIOBJ earlier = SelectObject(field, reinterpret_cast<HGDIOBJ>(SendMessageW(rows, WM_GETFONT, 0, 0)));
    SIZE largest{};
    GetTextExtentPoint32W(field, L"25", 2, &largest);
    SelectObject(field, earlier);
    ReleaseDC(rows, field);
    EXPECT_GE(text.right - text.left, largest.cx) << "«25» in the row count's field at " << dpi << " dpi";

    // The tab order is the order of the windows that take the focus by Tab.
    std::vector<std::pair<int, std::string>> expected;
    for (const form::ControlSpec& control : form::Controls()) {
        if (control.tabOrder < 0 || control.kind == form::ControlKind::GroupBox) continue;
        const int order = control.parent.empty() ? control.tabOrder * 100
                                                 : form::FindControl(control.parent)->tabOrder * 100 + 1 + control.tabOrder;
        expected.emplace_back(order, std::string(control.name));
    }
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> shown;
    for (HWND child = GetWindow(window.window(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) == 0) continue;
        for (const form::ControlSpec& control : form::Controls()) {
            if (window.Control(control.name) == child) shown.emplace_back(control.name);
        }
    }
    std::vector<std::string> expectedNames;
    for (const auto& entry : expected) expectedNames.push_back(entry.second);
    EXPECT_EQ(shown, expectedNames);
}

TEST_F(Win32Window, TheMenuShowsTheVisibleItemsInTheirStates) {
    HMENU bar = GetMenu(window.window());
    ASSERT_NE(bar, nullptr);
    const auto itemText = [](HMENU menu, int position) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
        return Utf8FromWide(text);
    };
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    EXPECT_EQ(itemText(bar, 0), "Файл");
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(itemText(file, 0), "Прочитать" + std::string(kShortcutGap) + "\tCtrl+R");
    EXPECT_EQ(itemText(file, 4), "Архив чтений..." + std::string(kShortcutGap) + "\tCtrl+O");
    EXPECT_EQ(itemText(file, 5), "Нормы толщины...");
    EXPECT_EQ(itemText(file, 6), "Схема точек...");
    EXPECT_EQ(itemText(file, 7), "Лаборатория и реестры...");
    EXPECT_EQ(itemText(file, 8), "Стереть");
    EXPECT_NE(GetMenuState(file, 8, MF_BYPOSITION) & MF_GRAYED, 0u) << "erase before any read";
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(file, 8)), 0) << "its items are hidden";
    EXPECT_NE(GetMenuState(bar, Win32Form1::MenuCommand("M42"), MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_NE(GetMenuState(bar, Win32Form1::MenuCommand("MPrint"), MF_BYCOMMAND) & MF_GRAYED, 0u);

    SendMessageW(window.Control("Button1"), BM_CLICK, 0, 0);  // file number empty: only a box
    SetWindowTextW(window.Control("Edit5"), L"3");
    SendMessageW(window.Control("Button1"), BM_CLICK, 0, 0);
    bar = GetMenu(window.window());
    file = GetSubMenu(bar, 0);
    EXPECT_EQ(GetMenuState(file, 8, MF_BYPOSITION) & MF_GRAYED, 0u);
    EXPECT_EQ(itemText(GetSubMenu(file, 8), 1), "Стереть всё" + std::string(kShortcutGap) + "\tShift+Ctrl+F8");
    EXPECT_EQ(GetMenuState(bar, Win32Form1::MenuCommand("MPrint"), MF_BYCOMMAND) & MF_GRAYED, 0u);
}

// Presses and lets go of a key as the keyboard does, to the window that has the focus.
void PressKey(WORD key) {
    INPUT input[2] = {{.type = INPUT_KEYBOARD, .ki = {key, 0, 0, 0, 0}},
                      {.type = INPUT_KEYBOARD, .ki = {key, 0, KEYEVENTF_KEYUP, 0, 0}}};
    SendInput(2, input, sizeof(INPUT));
}

// "Проверка подключения..." under "Справка" opens the check's window over the main window:
// this computer's check a step a line; the test read of file 0 through the window's link; Tab
// leaving the text for the buttons and Esc closing the window, on the keyboard. A gauge not
// found then gets the check's cause as its red line's reason. The vendor library is the
// stand-in beside the test program, where the system's loader looks first.
TEST_F(Win32Window, TheConnectionCheckWindowAndAFailedReadsReason) {
    form.SetConnectionCheck([](const std::string& origin) {
        return check::CheckThisSystem({*link::ParseConnection("d2xx"), origin});
    });
    HMENU help = GetSubMenu(GetMenu(window.window()), 2);
    wchar_t text[128] = {};
    GetMenuStringW(help, 2, text, 128, MF_BYPOSITION);
    EXPECT_EQ(Utf8FromWide(text), "Проверка подключения...");
    _putenv_s("ORK_STANDIN_DEVICES", "1");
    std::string caption, first, afterRead, focusAfterTab;
    bool readOnly = false;
    HWND owner = nullptr;
    window.checkShown = [&](HWND check) {
        caption = TextOf(check);
        owner = GetWindow(check, GW_OWNER);
        HWND textControl = FindWindowExW(check, nullptr, L"Edit", nullptr);
        readOnly = (GetWindowLongW(textControl, GWL_STYLE) & ES_READONLY) != 0;
        first = TextOf(textControl);
        SendMessageW(FindWindowExW(check, nullptr, L"Button", L"&Пробное чтение файла 0"), BM_CLICK, 0, 0);
        afterRead = TextOf(textControl);
        SetForegroundWindow(check);
        SetFocus(textControl);
        PressKey(VK_TAB);
        RunDialogUntil(check, [&] { return GetFocus() != textControl; });
        focusAfterTab = TextOf(GetFocus());
        PressKey(VK_ESCAPE);
    };
    SendMessageW(window.window(), WM_COMMAND, MAKEWPARAM(Win32Form1::MenuCommand("MCheck"), 0), 0);  // returns once closed
    EXPECT_EQ(caption, "Проверка подключения");
    EXPECT_EQ(owner, window.window());
    EXPECT_TRUE(readOnly);
    EXPECT_NE(first.find("Устройства FTDI в библиотеке: в порядке\r\n    «FT232R USB UART», серийный номер 10000001\r\n"),
              std::string::npos)
        << first;
    EXPECT_NE(afterRead.find("Чтение файла 0: в порядке\r\n    прибор ответил (256 байт)\r\n\r\nИтог: всё в порядке, прибор отвечает"),
              std::string::npos)
        << afterRead;
    EXPECT_EQ(focusAfterTab, "&Пробное чтение файла 0");
    EXPECT_TRUE(boxes.shown.empty());

    _putenv_s("ORK_STANDIN_DEVICES", "0");
    gauge.faults().deviceCount = 0;
    SetWindowTextW(window.Control("Edit5"), L"2");
    SendMessageW(window.Control("Button1"), BM_CLICK, 0, 0);
    _putenv_s("ORK_STANDIN_DEVICES", "");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Пожалуйста, подождите...", "Не найдено ни одного подключённого прибора",
                                                 "Прибор не подключён: библиотека FTDI не видит ни одного устройства — "
                                                 "проверьте кабель, включите прибор и подождите несколько секунд"}));
}

// Types a text as the keyboard does, a character at a time.
void TypeText(const std::wstring& text) {
    std::vector<INPUT> input;
    for (const wchar_t c : text) {
        input.push_back({.type = INPUT_KEYBOARD, .ki = {0, c, KEYEVENTF_UNICODE, 0, 0}});
        input.push_back({.type = INPUT_KEYBOARD, .ki = {0, c, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP, 0, 0}});
    }
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

HWND LayoutControl(HWND dialog, const form::DialogLayout& layout, std::string_view name) {
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        if (layout.controls[i].name == name) return GetDlgItem(dialog, kFirstControlId + static_cast<int>(i));
    }
    return nullptr;
}

// "Нормы толщины..." for the object in "Описание", answered from the keyboard: typing goes
// into the first row, Tab walks along it, Return is OK; a letter in a thickness is refused
// with its word and the keyboard put back into that field, nothing kept; mended, OK keeps it.
TEST_F(Win32Window, TheNormsWindowTakesItsFieldsFromTheKeyboard) {
    testing::TemporaryFolder folder;
    const archive::NormsStore store(platform::PathFromUtf8(folder.path()));
    form.SetNorms([&store](std::string_view description) { return store.Find(description); });
    form.SetNormsWindow([&](const std::string& description) {
        window.ShowNorms(description, [&store](const gauge::ObjectNorms& n) { return store.Keep(n, true); });
    });
    window.normsBoxes = &boxes;
    SetWindowTextW(window.Control("Edit1"), L"  котёл-1");
    std::string caption;
    bool refusedInTheField = false;
    bool closed = false;
    bool icon = false;
    window.normsShown = [&](HWND dialog) {
        caption = TextOf(dialog);
        icon = SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0) != 0;
        SetForegroundWindow(dialog);
        HWND nominal = LayoutControl(dialog, form::NormsLayout(), "Nominal0");
        TypeText(L"Обечайка 1");
        PressKey(VK_TAB);
        TypeText(L"12a");
        PressKey(VK_RETURN);
        RunDialogUntil(dialog, [&] { return !boxes.shown.empty(); });
        refusedInTheField = GetFocus() == nominal;
        TypeText(L"12");  // over the chosen text
        PressKey(VK_TAB);
        TypeText(L"9,5");
        PressKey(VK_RETURN);
        closed = RunDialogUntil(dialog, [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
    };
    SendMessageW(window.window(), WM_COMMAND, MAKEWPARAM(Win32Form1::MenuCommand("MNorms"), 0), 0);  // returns once closed
    EXPECT_EQ(caption, "Нормы толщины: котёл-1");
    EXPECT_TRUE(icon) << "the window carries the program's icon";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Файл 0, номинальная толщина: «12a» — не число");
    EXPECT_TRUE(refusedInTheField);
    EXPECT_TRUE(closed);
    const std::optional<gauge::ObjectNorms> kept = store.Find("Котел-1");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->files[0], (gauge::FileNorm{"Обечайка 1", 1200, 950}));
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_EQ(kept->from, (gauge::NormsDay{now.wYear, now.wMonth, now.wDay})) << "a change applies from today";
}

// "Лаборатория и реестры..." from the keyboard: the laboratory's name typed and written; a
// gauge entered with a day that is none is refused and the keyboard goes back to that field;
// mended, it is written, and both stand in the registers.
TEST_F(Win32Window, TheRegistersWindowTakesItsFieldsFromTheKeyboard) {
    testing::TemporaryFolder folder;
    form.SetRegistersWindow([&] { window.ShowRegisters(platform::PathFromUtf8(folder.path())); });
    window.registersBoxes = &boxes;
    bool refusedInTheField = false;
    bool closed = false;
    window.registersShown = [&](HWND dialog) {
        SetForegroundWindow(dialog);
        HWND until = LayoutControl(dialog, form::RegistersLayout(), "InstrumentUntilEdit");
        TypeText(L"ЛНК Контроль");
        for (int i = 0; i < 6; ++i) PressKey(VK_TAB);  // to "Записать лабораторию"
        PressKey(VK_SPACE);
        PressKey(VK_TAB);  // the instruments' list: a new entry
        PressKey(VK_TAB);  // the kind: толщиномер
        PressKey(VK_TAB);
        TypeText(L"ОРВЕН-К5");
        PressKey(VK_TAB);
        TypeText(L"1024");
        PressKey(VK_TAB);
        TypeText(L"С-1");
        PressKey(VK_TAB);
        TypeText(L"31.02.2026");
        PressKey(VK_TAB);
        PressKey(VK_TAB);  // past "Удалить" to "Записать"
        PressKey(VK_SPACE);
        RunDialogUntil(dialog, [&] { return !boxes.shown.empty(); });
        refusedInTheField = GetFocus() == until;
        TypeText(L"01.06.2026");  // over the chosen text
        PressKey(VK_TAB);
        PressKey(VK_TAB);
        PressKey(VK_SPACE);
        PressKey(VK_ESCAPE);
        closed = RunDialogUntil(dialog, [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
    };
    SendMessageW(window.window(), WM_COMMAND, MAKEWPARAM(Win32Form1::MenuCommand("MRegisters"), 0), 0);  // returns once closed
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "действительно до: «31.02.2026» — не дата вида ДД.ММ.ГГГГ");
    EXPECT_TRUE(refusedInTheField);
    EXPECT_TRUE(closed);
    const archive::Registers kept = archive::RegisterStore(platform::PathFromUtf8(folder.path())).Load();
    EXPECT_EQ(kept.laboratory.name, "ЛНК Контроль");
    ASSERT_EQ(kept.instruments.size(), 1u);
    EXPECT_EQ(kept.instruments[0], (gauge::Instrument{gauge::InstrumentKind::Gauge, "ОРВЕН-К5", "1024", "С-1",
                                                      gauge::NormsDay{2026, 6, 1}}));
}

// The whole Russian alphabet, both cases, typed into every field of the main window, the
// archive's search and the norms window's first fields: each takes it as typed (Wine's text
// shaping once ended the program at "дем" with the window's font mapped to a font it cannot
// shape with).
TEST_F(Win32Window, TheRussianAlphabetTypedIntoEveryField) {
    const std::wstring alphabet = L"абвгдеёжзийклмнопрстуфхцчшщъыьэюя АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ дем де ем дм";
    SetForegroundWindow(window.window());
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"}) {
        HWND field = window.Control(name);
        SetWindowTextW(field, L"");
        SetFocus(field);
        TypeText(alphabet);
        EXPECT_TRUE(RunMessagesUntil(window, [&] { return TextOf(field) == Utf8FromWide(alphabet); }, std::chrono::seconds(10)))
            << name << ": " << TextOf(field);
    }

    testing::TemporaryFolder folder;
    const archive::ReadArchive archive(platform::PathFromUtf8(folder.path()));
    ASSERT_TRUE(testing::KeepDemoReads(archive, 1));
    form.SetArchiveWindow([&] { window.ShowArchive(archive.folder()); });
    form.Click("MArchiveClick");
    ASSERT_NE(window.archiveWindow(), nullptr);
    HWND search = window.archiveWindow()->Control("SearchEdit");
    SetForegroundWindow(window.archiveWindow()->window());
    SetFocus(search);
    TypeText(alphabet);
    EXPECT_TRUE(RunMessagesUntil(window, [&] { return TextOf(search) == Utf8FromWide(alphabet); }, std::chrono::seconds(10)))
        << "the archive's search: " << TextOf(search);
    DestroyWindow(window.archiveWindow()->window());

    const archive::NormsStore store(platform::PathFromUtf8(folder.path()));
    form.SetNorms([&store](std::string_view description) { return store.Find(description); });
    form.SetNormsWindow([&](const std::string& description) {
        window.ShowNorms(description, [&store](const gauge::ObjectNorms& n) { return store.Keep(n, true); });
    });
    window.normsBoxes = &boxes;
    SetWindowTextW(window.Control("Edit1"), L"Котёл-1");
    std::string element;
    window.normsShown = [&](HWND dialog) {
        SetForegroundWindow(dialog);
        HWND field = LayoutControl(dialog, form::NormsLayout(), "Element0");
        SetFocus(field);
        TypeText(alphabet);
        RunDialogUntil(dialog, [&] { return TextOf(field) == Utf8FromWide(alphabet); });
        element = TextOf(field);
        PressKey(VK_ESCAPE);
        RunDialogUntil(dialog, [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
    };
    SendMessageW(window.window(), WM_COMMAND, MAKEWPARAM(Win32Form1::MenuCommand("MNorms"), 0), 0);
    EXPECT_EQ(element, Utf8FromWide(alphabet)) << "the norms window's element";
}

// "Описание" offers the objects that have norms as it is typed, matched as objects are
// (case and ё/е folded): a list under the field that Esc closes leaving the text typed, Down
// opens again, and Down and Return take a name from, closing it.
TEST_F(Win32Window, TheDescriptionOffersTheKnownObjects) {
    ASSERT_TRUE(window.OfferObjects({"Котёл-1", "Резервуар РВС-5000"}));
    HWND edit = window.Control("Edit1");
    SetForegroundWindow(window.window());
    SetFocus(edit);
    TypeText(L"кот");
    const auto offered = [&] {
        HWND list = window.OfferedObjects();
        return list == nullptr ? 0 : static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    };
    ASSERT_TRUE(RunMessagesUntil(window, [&] { return offered() > 0; }, std::chrono::seconds(3))) << "nothing offered";
    EXPECT_EQ(offered(), 1) << "only the object whose name holds the text";
    HWND list = window.OfferedObjects();
    RECT field{}, under{};
    GetWindowRect(edit, &field);
    GetWindowRect(list, &under);
    EXPECT_EQ(under.top, field.bottom) << "the list lies under the field";
    EXPECT_EQ(under.left, field.left);

    PressKey(VK_ESCAPE);
    RunMessagesUntil(window, [&] { return window.OfferedObjects() == nullptr; }, std::chrono::seconds(3));
    EXPECT_EQ(window.OfferedObjects(), nullptr) << "Esc closes the list";
    EXPECT_EQ(TextOf(edit), "кот");
    EXPECT_TRUE(IsWindowVisible(window.window())) << "Esc does nothing else";

    PressKey(VK_DOWN);
    ASSERT_TRUE(RunMessagesUntil(window, [&] { return offered() == 1; }, std::chrono::seconds(3))) << "Down opens it again";
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    RunMessagesUntil(window, [&] { return TextOf(edit) == "Котёл-1"; }, std::chrono::seconds(3));
    EXPECT_EQ(TextOf(edit), "Котёл-1");
    EXPECT_EQ(window.OfferedObjects(), nullptr) << "Return closes the list";
    EXPECT_EQ(GetFocus(), edit) << "and the field keeps the keyboard";
    EXPECT_TRUE(boxes.shown.empty());
}

// A read through Button1 fills the control with the read's report, line for line.
TEST_F(Win32Window, AReadFillsTheViewAndAFailureAddsItsRedLine) {
    SetWindowTextW(window.Control("Edit5"), L"7");
    SendMessageW(window.Control("Button1"), BM_CLICK, 0, 0);
    ASSERT_NE(form.lastRead(), nullptr);
    MemoryReportView expected;
    gauge::ReportLedger ledger;
    gauge::WriteReadOutReport(*form.lastRead(), ledger, expected);
    EXPECT_EQ(Lines(), expected.lines().Lines());
    EXPECT_EQ(window.reportView().ColorOfLine(0), TextColor::WindowText);

    gauge.faults().failing = {link::PortCall::Open};
    SendMessageW(window.Control("Button1"), BM_CLICK, 0, 0);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Пожалуйста, подождите...");
    EXPECT_EQ(window.reportView().ColorOfLine(0), TextColor::WindowText);
    EXPECT_EQ(window.reportView().ColorOfLine(1), TextColor::Red);
    EXPECT_EQ(lines[1], link::LinkErrorMessage(link::LinkError::Open));
}

// The report view shows each line in its colour: red for what is wrong, amber for a result
// within the gauge's error above its norm, the window's own colour after either.
TEST_F(Win32Window, TheReportViewShowsEachLineInItsColour) {
    RichEditView& view = window.reportView();
    view.Clear();
    view.Add("plain");
    view.AddEmphasised("under the rejection thickness");
    view.AddCautioned("within the error");
    view.Add("plain again");
    view.Flush();
    const TextColor expected[] = {TextColor::WindowText, TextColor::Red, TextColor::Amber, TextColor::WindowText};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(view.ColorOfLine(i), expected[i]) << i;
}

// The cause of a failure follows its red line, in the operator's words: FTDI's driver not
// installed (no ftd2xx.dll, no FTDI ports), no gauge attached, the device held by another
// "Подключение..." offers every COM port the system has: one that only the system's list of
// serial ports names (a virtual port, a bridge of another maker) is there beside FTDI's, and
// chosen before, it is marked, not called missing.
TEST(Win32Connection, EveryComPortOfTheSystemIsOffered) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t name[] = L"COM42";
    ASSERT_EQ(RegSetValueExW(key, L"\\Device\\OrkTestVirtual", 0, REG_SZ, reinterpret_cast<const BYTE*>(name), sizeof(name)),
              ERROR_SUCCESS);
    const std::vector<check::ConnectionChoice> choices = check::ConnectionChoicesOfThisSystem("COM42");
    RegDeleteValueW(key, L"\\Device\\OrkTestVirtual");
    RegCloseKey(key);
    std::vector<std::string> texts;
    for (const check::ConnectionChoice& choice : choices) texts.push_back(choice.text);
    const auto port = std::ranges::find(choices, std::string("serial:COM42"), &check::ConnectionChoice::connection);
    ASSERT_NE(port, choices.end()) << ::testing::PrintToString(texts);
    EXPECT_EQ(port->text, "Порт COM42");
    EXPECT_EQ(check::ChoiceOf(choices, "COM42"), static_cast<std::size_t>(port - choices.begin()));
    EXPECT_EQ(std::ranges::count_if(texts, [](const std::string& t) { return t.find("не найдено") != std::string::npos; }), 0);
}

// program. The vendor library here is the stand-in beside this program.
TEST(Win32Connection, TheRedLineIsFollowedByItsCause) {
    const struct {
        const char* name;
        const char* library;
        void (*inject)(link::DemoFaults&);
        link::LinkError error;
        std::string_view cause;
    } cases[] = {
        {"no driver", "C:\\nowhere\\ftd2xx.dll", [](link::DemoFaults&) {}, link::LinkError::NoDevice,
         link::kDriverMissingReason},
        {"no gauge", "ftd2xx.dll", [](link::DemoFaults& f) { f.deviceCount = 0; }, link::LinkError::NoDevice,
         link::kNothingAttachedReason},
        {"held", "ftd2xx.dll", [](link::DemoFaults& f) { f.failing = {link::PortCall::Open}; }, link::LinkError::Open,
         link::kDeviceHeldReason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<link::DevicePort>> candidates;
        candidates.push_back(std::make_unique<link::D2xxPort>(c.library));
        candidates.push_back(link::MakeWin32SerialPort(""));
        link::AutoPort port(std::move(candidates));
        std::uint32_t ignored = 0;
        port.CreateDeviceInfoList(ignored);  // loads the library, so that its gauge can be reached
        if (HMODULE standIn = GetModuleHandleW(L"ftd2xx.dll")) {
            using GaugeFn = link::DemoPort* (*)();
            auto gauge = reinterpret_cast<GaugeFn>(reinterpret_cast<void*>(GetProcAddress(standIn, "OrkStandInGauge")));
            gauge()->faults() = {};
            c.inject(gauge()->faults());
        }
        link::ScriptedMessages boxes;
        NoPrinters printers;
        ChosenSaveDialog saveDialog;
        Win32Form1 window(port, false, boxes, printers, saveDialog);
        ASSERT_TRUE(window.Create(GetModuleHandleW(nullptr)));
        window.Form().FormCreate();
        SetWindowTextW(window.Control("Edit5"), L"0");
        SendMessageW(window.Control("Button1"), BM_CLICK, 0, 0);
        RichEditView& view = window.reportView();
        RunMessagesUntil(window, [&view] { return view.Count() >= 3; }, std::chrono::seconds(5));
        ASSERT_EQ(view.Count(), 3);
        EXPECT_EQ(view.Line(1), link::LinkErrorMessage(c.error));
        EXPECT_EQ(view.Line(2), c.cause);
        EXPECT_EQ(view.ColorOfLine(2), TextColor::Red);
    }
}

// The erase shortcut does nothing before a read has made its menu available; the read
// shortcut works at once, and afterwards the erase one asks its question.
TEST_F(Win32Window, TheShortcutsPressedOnTheKeyboard) {
    Press({VK_CONTROL, VK_F8});
    RunMessagesFor(std::chrono::seconds(1));
    EXPECT_TRUE(boxes.shown.empty());

    Press({VK_CONTROL, 'W'});
    ASSERT_TRUE(RunMessagesUntil(window, [this] { return form.reportComplete(); }));
    EXPECT_TRUE(boxes.shown.empty());

    boxes.answers = {MessageAnswer::No};
    Press({VK_CONTROL, VK_F8});
    ASSERT_TRUE(RunMessagesUntil(window, [this] { return !boxes.shown.empty(); }));
    EXPECT_EQ(boxes.shown[0].caption, "Подтвердите стирание файла");
}

Win32ArchiveWindow* Win32Window::OpenArchiveWithTheKeyboard(const archive::ReadArchive& archive) {
    form.SetArchiveWindow([this, &archive] { window.ShowArchive(archive.folder()); });
    Press({VK_CONTROL, 'O'});
    const bool shown = RunMessagesUntil(window, [&] {
        return window.archiveWindow() != nullptr && IsWindowVisible(window.archiveWindow()->window());
    });
    return shown ? window.archiveWindow() : nullptr;
}

// The archive from the keyboard: Ctrl+O opens it, typing filters it down to one read, which
// is chosen, and Return opens it into the main window, whose view then holds that read's
// report; the erase items stay as they were.
TEST_F(Win32Window, AKeptReadFoundAndOpenedWithTheKeyboard) {
    testing::TemporaryFolder folder;
    const archive::ReadArchive archive(platform::PathFromUtf8(folder.path()));
    ASSERT_TRUE(testing::KeepDemoReads(archive, 3));
    Win32ArchiveWindow* const opened = OpenArchiveWithTheKeyboard(archive);
    ASSERT_NE(opened, nullptr) << "Ctrl+O opened no archive window";
    Win32ArchiveWindow& archiveWindow = *opened;
    HWND list = archiveWindow.Control("ReadList");
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(GetFocus(), archiveWindow.Control("SearchEdit"));
    for (const WORD key : {WORD{'0'}, WORD{'2'}, WORD{VK_OEM_PERIOD}, WORD{'1'}, WORD{'1'}}) {
        INPUT input[2] = {{.type = INPUT_KEYBOARD, .ki = {key, 0, 0, 0, 0}},
                          {.type = INPUT_KEYBOARD, .ki = {key, 0, KEYEVENTF_KEYUP, 0, 0}}};
        SendInput(2, input, sizeof(INPUT));
        RunMessagesFor(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(RunMessagesUntil(window, [&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 1; }))
        << TextOf(archiveWindow.Control("SearchEdit"));
    EXPECT_TRUE(IsWindowEnabled(archiveWindow.Control("OpenButton"))) << "the read found is chosen";
    INPUT enter[2] = {{.type = INPUT_KEYBOARD, .ki = {VK_RETURN, 0, 0, 0, 0}},
                      {.type = INPUT_KEYBOARD, .ki = {VK_RETURN, 0, KEYEVENTF_KEYUP, 0, 0}}};
    SendInput(2, enter, sizeof(INPUT));
    ASSERT_TRUE(RunMessagesUntil(window, [&] { return !IsWindowVisible(archiveWindow.window()); })) << "Return opened nothing";

    MemoryReportView expected;
    gauge::ReportLedger ledger;
    gauge::WriteReadOutReport(testing::LoadedReads(archive)[1].read, ledger, expected);
    EXPECT_EQ(Lines(), expected.lines().Lines());
    EXPECT_EQ(TextOf(window.Control("Edit1")), "Резервуар 2");
    EXPECT_NE(GetMenuState(GetMenu(window.window()), Win32Form1::MenuCommand("MEraseAll"), MF_BYCOMMAND) & MF_GRAYED, 0u)
        << "opening a kept read erases nothing";
}

// A cell of the archive's list as the list shows it.
std::string CellText(HWND list, int row, int column) {
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return Utf8FromWide(text);
}

// "Исправить..." with real keys: Tab to the button, Space, the description typed over the one
// kept and a date typed in its field, Return: the read's row shows them, marked "исправлено",
// still chosen, and the read's own file is as it was kept.
TEST_F(Win32Window, AReadPutRightWithTheKeyboard) {
    testing::TemporaryFolder folder;
    const archive::ReadArchive archive(platform::PathFromUtf8(folder.path()));
    ASSERT_TRUE(testing::KeepDemoReads(archive, 3));
    const std::string name = archive.List().names.at(2);  // the newest, chosen first
    const std::string bytes = testing::ReadWholeFile(folder.path() + "/" + name);
    Win32ArchiveWindow* const opened = OpenArchiveWithTheKeyboard(archive);
    ASSERT_NE(opened, nullptr) << "Ctrl+O opened no archive window";
    Win32ArchiveWindow& archiveWindow = *opened;
    ASSERT_EQ(GetFocus(), archiveWindow.Control("SearchEdit"));
    std::string caption;
    bool descriptionFirst = false;
    bool closed = false;
    archiveWindow.OnCorrectionShown([&](HWND dialog) {
        caption = TextOf(dialog);
        SetForegroundWindow(dialog);
        descriptionFirst = GetFocus() == LayoutControl(dialog, form::CorrectionLayout(), "DescriptionEdit");
        TypeText(L"Резервуар РВС-5000");
        for (int i = 0; i < 3; ++i) PressKey(VK_TAB);
        TypeText(L"01.11.2026");
        PressKey(VK_RETURN);
        closed = RunDialogUntil(dialog, [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
    });
    for (int i = 0; i < 8; ++i) {  // the list, the file, Открыть ... Удалить, Исправить
        PressKey(VK_TAB);
        RunMessagesFor(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(GetFocus(), archiveWindow.Control("AmendButton")) << TextOf(GetFocus());
    PressKey(VK_SPACE);
    HWND list = archiveWindow.Control("ReadList");
    // Measured on the first, it now stands last of the three in the list's order by the moment
    // of measurement.
    ASSERT_TRUE(RunMessagesUntil(window, [&] { return CellText(list, 2, 3) == "Резервуар РВС-5000"; }))
        << CellText(list, 2, 3);
    EXPECT_EQ(caption, "Исправить чтение");
    EXPECT_TRUE(descriptionFirst) << "the window opens in the description";
    EXPECT_TRUE(closed);
    EXPECT_EQ(CellText(list, 2, 1), "чтение (исправлено)");
    EXPECT_EQ(CellText(list, 2, 0), "01.11.2026 00:00:00 (загружено 03.11.2026)");
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2) << "still chosen";
    EXPECT_EQ(testing::ReadWholeFile(folder.path() + "/" + name), bytes);
    const std::optional<archive::KeptRead> kept = archive.Load(name);
    ASSERT_TRUE(kept && kept->asKept);
    EXPECT_EQ(kept->asKept->description, "Резервуар 3");
}

// "Протокол..." with real keys: Tab from the search field to the button and Space open the
// chosen read's protocol, its gauge's lapse in red; a number of the laboratory's own typed
// over the one offered, Tab to "Печать..." and Space issue it under that number and print it.
TEST_F(Win32Window, AProtocolIssuedAndPrintedWithTheKeyboard) {
    testing::TemporaryFolder folder;
    const std::filesystem::path data = platform::PathFromUtf8(folder.path());
    const archive::ReadArchive archive(data);
    ASSERT_TRUE(testing::KeepReadsAYearApart(archive));
    ASSERT_EQ(archive::RegisterStore(data / "registers").Change(archive::Register::Instruments, [](archive::Registers& r) {
        r.instruments.push_back({gauge::InstrumentKind::Gauge, "ОРВЕН-К5", "1024", "С-1", gauge::NormsDay{2026, 5, 31}});
        return std::string();
    }), std::nullopt);
    form.SetNorms([](std::string_view) { return std::optional(testing::NormsOfTheReadsAYearApart()); });
    Win32ArchiveWindow* const opened = OpenArchiveWithTheKeyboard(archive);
    ASSERT_NE(opened, nullptr) << "Ctrl+O opened no archive window";
    Win32ArchiveWindow& archiveWindow = *opened;
    ASSERT_EQ(GetFocus(), archiveWindow.Control("SearchEdit"));
    struct Printers final : output::Printers {
        struct Job final : output::PrintJob {
            explicit Job(Printers& printers) : printers_(printers) {}
            output::PrintCanvas& canvas() override { return printers_.canvas; }
            void End() override { ++printers_.ended; }
            void Abort() override {}
            Printers& printers_;
        };
        std::unique_ptr<output::PrintJob> Choose() override { return std::make_unique<Job>(*this); }
        output::RecordingCanvas canvas;
        int ended = 0;
    } recording;
    std::vector<std::string> red;
    std::string issued;
    bool closed = false;
    archiveWindow.OnProtocolShown([&](HWND dialog) {
        SetForegroundWindow(dialog);
        HWND view = LayoutControl(dialog, form::ProtocolLayout(), "ProtocolView");
        const int lines = static_cast<int>(SendMessageW(view, EM_GETLINECOUNT, 0, 0));
        for (int i = 0; i < lines; ++i) {
            wchar_t text[512] = {};
            text[0] = 511;
            const auto length = SendMessageW(view, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            std::string line = Utf8FromWide(std::wstring(text, static_cast<std::size_t>(length)));
            if (!line.empty() && line.back() == '\r') line.pop_back();  // the rich edit's paragraph end
            // The line's colour, where its first letter stands.
            const LRESULT start = SendMessageW(view, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
            SendMessageW(view, EM_SETSEL, static_cast<WPARAM>(start + 4), start + 5);
            CHARFORMAT2W format{};
            format.cbSize = sizeof format;
            format.dwMask = CFM_COLOR;
            SendMessageW(view, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
            if ((format.dwEffects & CFE_AUTOCOLOR) == 0 && format.crTextColor == RGB(255, 0, 0)) {
                red.push_back(line);
            }
        }
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(LayoutControl(dialog, form::ProtocolLayout(), "NumberEdit")), TRUE);
        TypeText(L"7/ЛНК");  // over the number offered, chosen
        for (int i = 0; i < 6; ++i) PressKey(VK_TAB);  // the specialist, the probe, the block, the comparison, the view, Печать
        PressKey(VK_SPACE);
        RunDialogUntil(dialog, [&] { return recording.ended == 1; });
        issued = TextOf(LayoutControl(dialog, form::ProtocolLayout(), "IssuedLabel"));
        PressKey(VK_ESCAPE);
        closed = RunDialogUntil(dialog, [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
    }, &boxes, &recording);
    for (int i = 0; i < 10; ++i) {  // the list, the file, Открыть ... Исправить, Закрыть, Протокол
        PressKey(VK_TAB);
        RunMessagesFor(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(GetFocus(), archiveWindow.Control("ProtocolButton")) << TextOf(GetFocus());
    PressKey(VK_SPACE);
    ASSERT_TRUE(RunMessagesUntil(window, [&] { return closed; }));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    EXPECT_NE(std::ranges::find(red, "    поверка истекла 31.05.2026"), red.end())
        << "measured 01.06.2026; in red: " << ::testing::PrintToString(red);
    EXPECT_EQ(issued, "Протокол № 7/ЛНК выдан и сохранён как выдан");
    EXPECT_EQ(recording.ended, 1);
    EXPECT_NE(recording.canvas.Find("ПРОТОКОЛ № 7/ЛНК/УТ"), nullptr);
    const archive::ProtocolListing kept = archive::ProtocolStore(data / "protocols").List();
    ASSERT_EQ(kept.protocols.size(), 1u);
    EXPECT_EQ(kept.protocols[0].inputs.number, "7/ЛНК");
}

// "Сравнить" with real keys: Tab from the search field to the button and Space compare the
// chosen read with the newest earlier read of its object in a window of the comparison's
// own, whose figures are the ones computed by hand; Esc closes it and the keyboard is back
// on the button.
TEST_F(Win32Window, TwoReadsOfAnObjectComparedWithTheKeyboard) {
    testing::TemporaryFolder folder;
    const archive::ReadArchive archive(platform::PathFromUtf8(folder.path()));
    ASSERT_TRUE(testing::KeepReadsAYearApart(archive));
    form.SetNorms([](std::string_view) { return std::optional(testing::NormsOfTheReadsAYearApart()); });
    Win32ArchiveWindow* const opened = OpenArchiveWithTheKeyboard(archive);
    ASSERT_NE(opened, nullptr) << "Ctrl+O opened no archive window";
    Win32ArchiveWindow& archiveWindow = *opened;
    ASSERT_EQ(GetFocus(), archiveWindow.Control("SearchEdit"));

    std::vector<std::string> shownLines;
    std::string caption;
    bool pictured = false;
    CHARRANGE selected{-1, -1};
    LRESULT firstVisibleLine = -1;
    archiveWindow.OnComparisonShown([&](HWND dialog) {
        caption = TextOf(dialog);
        HWND view = FindWindowExW(dialog, nullptr, L"RICHEDIT50W", nullptr);
        // It opens at its top, nothing selected.
        SendMessageW(view, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selected));
        firstVisibleLine = SendMessageW(view, EM_GETFIRSTVISIBLELINE, 0, 0);
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(view)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(view, text.data(), static_cast<int>(text.size()))));
        std::wstringstream lines(text);
        for (std::wstring line; std::getline(lines, line, L'\r');) {
            if (!line.empty() && line.front() == L'\n') line.erase(0, 1);
            shownLines.push_back(platform::Utf8FromWide(line));
        }
        if (!shownLines.empty() && shownLines.back().empty()) shownLines.pop_back();
        const output::FileChart* chart = ChartShown(FindWindowExW(dialog, nullptr, kChartClass, nullptr));
        pictured = chart != nullptr && chart->earlier.has_value() && chart->thickness.points.size() == 3;
        INPUT escape[2] = {{.type = INPUT_KEYBOARD, .ki = {VK_ESCAPE, 0, 0, 0, 0}},
                           {.type = INPUT_KEYBOARD, .ki = {VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0, 0}}};
        SendInput(2, escape, sizeof(INPUT));
    });
    for (int i = 0; i < 6; ++i) {  // the list, the file, Открыть, Таблица, Печать, Сравнить
        INPUT tab[2] = {{.type = INPUT_KEYBOARD, .ki = {VK_TAB, 0, 0, 0, 0}},
                        {.type = INPUT_KEYBOARD, .ki = {VK_TAB, 0, KEYEVENTF_KEYUP, 0, 0}}};
        SendInput(2, tab, sizeof(INPUT));
        RunMessagesFor(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(GetFocus(), archiveWindow.Control("CompareButton")) << TextOf(GetFocus());
    INPUT space[2] = {{.type = INPUT_KEYBOARD, .ki = {VK_SPACE, 0, 0, 0, 0}},
                      {.type = INPUT_KEYBOARD, .ki = {VK_SPACE, 0, KEYEVENTF_KEYUP, 0, 0}}};
    SendInput(2, space, sizeof(INPUT));
    ASSERT_TRUE(RunMessagesUntil(window, [&] {
        return !shownLines.empty() && FindWindowExW(nullptr, nullptr, L"#32770", L"Сравнение чтений: Котёл-1") == nullptr;
    })) << "the comparison was not shown and closed";
    // Which window the desktop activates when the comparison goes is the window manager's
    // choice under Wine (Windows gives it to the owner); the archive, active again, has the
    // keyboard on the button that opened the comparison.
    SetForegroundWindow(archiveWindow.window());
    EXPECT_TRUE(RunMessagesUntil(window, [&] { return GetFocus() == archiveWindow.Control("CompareButton"); }))
        << "the keyboard at " << ClassName(GetFocus()) << " " << TextOf(GetFocus());

    EXPECT_EQ(caption, "Сравнение чтений: Котёл-1");
    const std::vector<archive::KeptRead> kept = testing::LoadedReads(archive);
    gauge::TextLineList expected;
    gauge::WriteComparison(gauge::CompareKeptReads(kept[0].read, 1, kept[1].read, 2, testing::NormsOfTheReadsAYearApart()),
                           expected);
    EXPECT_EQ(shownLines, expected.Lines());
    for (const char* line : {" Расчётная скорость утонения: 0.50 мм/год", " Остаточный ресурс: 3.0 г.",
                             " Следующее обследование: 01.12.2027"}) {
        EXPECT_NE(std::ranges::find(shownLines, line), shownLines.end()) << line;
    }
    EXPECT_TRUE(pictured) << "both reads pictured";
    EXPECT_EQ(selected.cpMin, selected.cpMax) << "text selected from " << selected.cpMin << " to " << selected.cpMax;
    EXPECT_EQ(firstVisibleLine, 0) << "the heading naming A and B out of sight";
    DestroyWindow(archiveWindow.window());
}

// "Таблица..." with real keys: Tab to the button and Space open the system's save dialog,
// offering the workbook first; the path typed there (a folder with a Russian name, which the
// workbook's library must be given in the ANSI code page or by its short name) and Return
// write the chosen read as a workbook, charts and all.
TEST_F(Win32Window, TheChosenReadSavedAsAWorkbookWithTheKeyboard) {
    testing::TemporaryFolder folder;
    const archive::ReadArchive archive(platform::PathFromUtf8(folder.path()));
    ASSERT_TRUE(testing::KeepDemoReads(archive, 3));
    const std::string documents = folder.path() + "/Отчёты";
    std::filesystem::create_directory(platform::PathFromUtf8(documents));
    Win32ArchiveWindow* const opened = OpenArchiveWithTheKeyboard(archive);
    ASSERT_NE(opened, nullptr) << "Ctrl+O opened no archive window";
    Win32ArchiveWindow& archiveWindow = *opened;
    ASSERT_EQ(GetFocus(), archiveWindow.Control("SearchEdit"));
    for (int i = 0; i < 4; ++i) {  // the list, the file, Открыть, Таблица
        PressKey(VK_TAB);
        RunMessagesFor(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(GetFocus(), archiveWindow.Control("TableButton")) << TextOf(GetFocus());

    // The dialog runs its own loop inside the button's handler: another thread types into it.
    std::wstring typed = platform::WideFromUtf8(documents + "/обход");
    std::ranges::replace(typed, L'/', L'\\');
    std::wstring offered;
    std::wstring proposed;  // the name in the dialog's field as it opened
    const auto textOf = [](HWND control) {
        std::wstring text(1024, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), 1024)));
        return text;
    };
    std::thread keys([&] {
        for (int tries = 0; tries < 200; ++tries) {
            if (HWND dialog = FindWindowW(L"#32770", L"Сохранить таблицу результатов"); dialog != nullptr) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                if (HWND types = GetDlgItem(dialog, cmb1); types != nullptr) offered = textOf(types);  // "Тип файла"
                HWND name = GetDlgItem(dialog, cmb13);
                if (name == nullptr) name = GetDlgItem(dialog, edt1);
                if (name != nullptr) proposed = textOf(name);
                TypeText(typed);
                PressKey(VK_RETURN);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    PressKey(VK_SPACE);
    const std::filesystem::path book = platform::PathFromUtf8(documents + "/обход.xlsx");
    const bool written = RunMessagesUntil(window, [&] { return std::filesystem::exists(book); }, std::chrono::seconds(20));
    keys.join();
    ASSERT_TRUE(written) << "no workbook in " << documents;
    EXPECT_EQ(platform::Utf8FromWide(offered), "Книга Excel (*.xlsx)");
    const gauge::ReadOut newest = testing::LoadedReads(archive).back().read;
    const gauge::ReadOut* const chosen[] = {&newest};
    EXPECT_EQ(platform::Utf8FromWide(proposed), output::ProposedName(chosen) + ".xlsx") << "the object and its day proposed";
    std::ifstream file(book, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(0, 4), std::string("PK\3\4", 4)) << "a zip, as a workbook is";
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/charts/chart1.xml"}) {
        EXPECT_NE(bytes.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(platform::PathFromUtf8(documents)), {}), 1)
        << "nothing left beside it";

    // The next table's dialog opens where this one went.
    std::wstring openedIn;
    std::thread look([&] {
        for (int tries = 0; tries < 200; ++tries) {
            if (HWND dialog = FindWindowW(L"#32770", L"Сохранить таблицу результатов"); dialog != nullptr) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                openedIn.resize(MAX_PATH);
                const LRESULT length = SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(openedIn.data()));
                openedIn.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
                PressKey(VK_ESCAPE);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    SetFocus(archiveWindow.Control("TableButton"));
    PressKey(VK_SPACE);
    RunMessagesUntil(window, [&] { return !openedIn.empty(); }, std::chrono::seconds(20));
    look.join();
    std::wstring expectedFolder = platform::WideFromUtf8(documents);
    std::ranges::replace(expectedFolder, L'/', L'\\');
    EXPECT_EQ(_wcsicmp(openedIn.c_str(), expectedFolder.c_str()), 0) << platform::Utf8FromWide(openedIn);
    RunMessagesFor(std::chrono::milliseconds(300));
    DestroyWindow(archiveWindow.window());
}

// The archive window, left open beside the main window, lists each read as it is kept.
TEST_F(Win32Window, AnOpenArchiveWindowListsEachReadAsItIsKept) {
    testing::TemporaryFolder folder;
    const archive::ReadArchive archive(platform::PathFromUtf8(folder.path()));
    form.SetArchiveWindow([&] { window.ShowArchive(archive.folder()); });
    form.SetReadKeeper([&archive](const gauge::ReadOut& read) { return archive.Keep({read, "demo"}); });
    form.Click("MArchiveClick");
    ASSERT_NE(window.archiveWindow(), nullptr);
    HWND list = window.archiveWindow()->Control("ReadList");
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
    SetWindowTextW(window.Control("Edit5"), L"3");
    form.RunHandler([&] { form.Button1Click(); });
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 1);
    form.RunHandler([&] { form.MReadAllClick(); });
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
    DestroyWindow(window.archiveWindow()->window());
}

// The chosen row is drawn as chosen while the keyboard is in the search field, not in a
// colour that white all but hides: its background, read back from the screen, is the
// chosen rows' own, and an unchosen row's is the list's.
TEST_F(Win32Window, TheChosenRowShowsWithoutTheKeyboard) {
    testing::TemporaryFolder folder;
    const archive::ReadArchive archive(platform::PathFromUtf8(folder.path()));
    ASSERT_TRUE(testing::KeepDemoReads(archive, 3));
    form.SetArchiveWindow([&] { window.ShowArchive(archive.folder()); });
    form.Click("MArchiveClick");
    ASSERT_NE(window.archiveWindow(), nullptr);
    Win32ArchiveWindow& archiveWindow = *window.archiveWindow();
    HWND list = archiveWindow.Control("ReadList");
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    LVITEMW chosen{};
    chosen.stateMask = LVIS_SELECTED;
    chosen.state = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&chosen));
    SetFocus(archiveWindow.Control("SearchEdit"));
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    const auto background = [list](int row) {
        RECT r{};
        r.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        HDC dc = GetDC(list);
        const COLORREF colour = GetPixel(dc, r.right - 3, (r.top + r.bottom) / 2);  // past the texts
        ReleaseDC(list, dc);
        return colour;
    };
    EXPECT_EQ(background(1), RGB(0xC4, 0xD9, 0xF2));
    EXPECT_EQ(background(0), GetSysColor(COLOR_WINDOW));
    DestroyWindow(archiveWindow.window());
}

// The archive window grows with its frame: the list and the picture take the width, the
// picture the height, the close button keeps to the right edge; it never shrinks below its
// first size.
TEST_F(Win32Window, TheArchiveWindowGrowsWithItsFrame) {
    testing::TemporaryFolder folder;
    const archive::ReadArchive archive(platform::PathFromUtf8(folder.path()));
    form.SetArchiveWindow([&] { window.ShowArchive(archive.folder()); });
    form.Click("MArchiveClick");
    ASSERT_NE(window.archiveWindow(), nullptr);
    Win32ArchiveWindow& archiveWindow = *window.archiveWindow();
    const auto clientSize = [](HWND control) {
        RECT r{};
        GetClientRect(control, &r);
        return std::pair(r.right, r.bottom);
    };
    const auto windowSize = [](HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        return std::pair(r.right - r.left, r.bottom - r.top);
    };
    const auto [width, height] = clientSize(archiveWindow.window());
    HDC screen = GetDC(nullptr);
    const double scale = form::ScreenScale(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(width, form::ScaledLength(form::kArchiveClientWidth, scale));
    EXPECT_EQ(height, form::ScaledLength(form::kArchiveClientHeight, scale));
    const auto list = windowSize(archiveWindow.Control("ReadList"));
    const auto chart = windowSize(archiveWindow.Control("ChartView"));
    const auto outer = windowSize(archiveWindow.window());

    SetWindowPos(archiveWindow.window(), nullptr, 0, 0, outer.first + 200, outer.second + 150, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(windowSize(archiveWindow.Control("ChartView")), std::pair(chart.first + 200, chart.second + 150));
    EXPECT_EQ(windowSize(archiveWindow.Control("ReadList")), std::pair(list.first + 200, list.second));
    RECT close{};
    GetWindowRect(archiveWindow.Control("CloseButton"), &close);
    MapWindowPoints(nullptr, archiveWindow.window(), reinterpret_cast<POINT*>(&close), 2);
    EXPECT_EQ(close.right, clientSize(archiveWindow.window()).first - form::ScaledLength(8, scale));

    SetWindowPos(archiveWindow.window(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(windowSize(archiveWindow.window()), outer) << "never smaller than at its opening";
    DestroyWindow(archiveWindow.window());
}

// What the operator saves is what ork-cli decode writes for the same read, byte for byte.
TEST_F(Win32Window, ASaveWritesWhatDecodeWrites) {
    testing::TemporaryFolder folder;
    const std::string date = "12.12.2026, 10:00:00";
    SetWindowTextW(window.Control("Edit1"), L"Резервуар РВС-5000");
    SetWindowTextW(window.Control("Edit3"), platform::WideFromUtf8(date).c_str());
    SendMessageW(window.Control("CheckBox1"), BM_CLICK, 0, 0);
    SendMessageW(window.Control("Button1"), BM_CLICK, 0, 0);
    ASSERT_TRUE(form.reportComplete());
    saveDialog.path = folder.File("saved.txt");
    SendMessageW(window.Control("Button3"), BM_CLICK, 0, 0);

    const std::string image = folder.Write("read.img", std::string(form.lastRead()->image.begin(), form.lastRead()->image.end()));
    std::ostringstream decoded;
    std::ostringstream errors;
    const std::vector<std::string> args = {image, "--description", "Резервуар РВС-5000", "--date", date, "--encoding", "cp1251"};
    ASSERT_EQ(cli::RunDecode(args, decoded, errors), 0) << errors.str();
    EXPECT_EQ(testing::ReadWholeFile(folder.File("saved.txt")), decoded.str());
}

TEST_F(Win32Window, OpensWhereThePlacementRulePutsItOnItsScreen) {
    const form::WindowPlacement place = form::PlaceWindow(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    RECT outer{};
    GetWindowRect(window.window(), &outer);
    EXPECT_EQ(outer.left, place.left);
    EXPECT_EQ(outer.top, place.top);
}

// The scroller's notifications, as the system sends them, step the file number.
TEST_F(Win32Window, TheScrollerStepsTheFileNumber) {
    const struct {
        const wchar_t* before;
        WORD code;
        const char* after;  // nullptr: an error box, the field kept
    } cases[] = {
        {L"", SB_LINEUP, "0"},     {L"0", SB_LINEUP, "1"},   {L"9", SB_LINEUP, "0"},    {L"0", SB_LINEDOWN, "9"},
        {L"5", SB_PAGEDOWN, "4"},  {L"12", SB_LINEDOWN, "9"}, {L"7", SB_ENDSCROLL, "7"}, {L"abc", SB_LINEUP, nullptr},
    };
    HWND scroller = window.Control("ScrollBar1");
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.before) + " code " + std::to_string(c.code));
        boxes.shown.clear();
        SetWindowTextW(window.Control("Edit5"), c.before);
        SendMessageW(window.window(), WM_VSCROLL, MAKEWPARAM(c.code, 0), reinterpret_cast<LPARAM>(scroller));
        if (c.after == nullptr) {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, "«abc» — не целое число");
            EXPECT_EQ(TextOf(window.Control("Edit5")), "abc");
        } else {
            EXPECT_TRUE(boxes.shown.empty());
            EXPECT_EQ(TextOf(window.Control("Edit5")), c.after);
        }
    }
}

TEST_F(Win32Window, ThePointerAndTheTabKeyFollowTheLayout) {
    // The hand and the text cursor are the window's choice; other controls keep their own.
    const struct {
        const char* control;
        LPCWSTR cursor;  // nullptr: the window leaves it to the control
    } pointers[] = {{"Button1", MAKEINTRESOURCEW(32649)}, {"ScrollBar1", MAKEINTRESOURCEW(32649)},
                    {"Edit5", MAKEINTRESOURCEW(32513)},  {"Edit1", nullptr}, {"Button2", MAKEINTRESOURCEW(32649)}};
    for (const auto& p : pointers) {
        const LRESULT taken = SendMessageW(window.window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window.Control(p.control)),
                                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(taken != 0, p.cursor != nullptr) << p.control;
        if (p.cursor != nullptr) {
            EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, p.cursor)) << p.control;
        }
    }

    SetForegroundWindow(window.window());
    SetFocus(window.Control("Edit1"));
    for (const char* next : {"Edit2", "Edit3", "Button1", "Button4"}) {  // Print and Save are unavailable
        MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
        EXPECT_TRUE(window.TranslateKeys(tab));
        EXPECT_EQ(GetFocus(), window.Control(next)) << next;
    }
    // Tab leaves the report view too, as it leaves the other fields.
    SetFocus(window.Control("RichEdit1"));
    MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(window.TranslateKeys(tab));
    EXPECT_EQ(GetFocus(), window.Control("RadioButton1"));
    EXPECT_EQ(window.reportView().Count(), 0) << "no tab typed into the report";
}

// While the gauge takes its time the window goes on handling its messages (a timer keeps
// firing), and the commands wait until the exchange has ended.
struct TimerWitness {
    int ticks = 0;
    int ticksWithTheReadAvailable = 0;
    HWND readButton = nullptr;
};
TimerWitness* witness = nullptr;

TEST_F(Win32Window, DuringAnExchangeTheWindowRunsAndItsCommandsWait) {
    TimerWitness seen;
    seen.readButton = window.Control("Button1");
    witness = &seen;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        ++witness->ticks;
        if (IsWindowEnabled(witness->readButton)) ++witness->ticksWithTheReadAvailable;
    });
    gauge.faults().readDelay = std::chrono::milliseconds(600);
    SetWindowTextW(window.Control("Edit5"), L"2");
    SendMessageW(window.Control("Button1"), BM_CLICK, 0, 0);
    KillTimer(nullptr, timer);
    witness = nullptr;
    EXPECT_GE(seen.ticks, 10) << "the timer fired while the gauge was read";
    EXPECT_EQ(seen.ticksWithTheReadAvailable, 0);
    EXPECT_TRUE(IsWindowEnabled(window.Control("Button1")));
    EXPECT_TRUE(form.reportComplete());
}

// The settings live in the Windows folder; what the exit saves, the next start reads.
TEST(Win32Settings, TheFileInTheWindowsFolderIsReadAtTheNextStart) {
    const std::string path = settings::SettingsPath();
    EXPECT_NE(path.find("\\windows\\ork.ini"), std::string::npos) << path;
    {
        std::ofstream file(platform::PathFromUtf8(path), std::ios::binary);
        file << "[Settings]\r\nMUseIni=1\r\nMSaveIni=1\r\n";
    }
    link::DemoPort gauge{link::DemoGaugeModel()};
    link::ScriptedMessages boxes;
    NoPrinters printers;
    ChosenSaveDialog saveDialog;
    {
        Win32Form1 window(gauge, false, boxes, printers, saveDialog);
        ASSERT_TRUE(window.Create(GetModuleHandleW(nullptr)));
        window.Form().UseSettingsFile(path, "C:\\ork\\ork.exe");
        window.Form().FormCreate();
        SetWindowTextW(window.Control("Edit2"), L"Петров");
        SendMessageW(window.Control("Button4"), BM_CLICK, 0, 0);
    }
    Win32Form1 again(gauge, false, boxes, printers, saveDialog);
    ASSERT_TRUE(again.Create(GetModuleHandleW(nullptr)));
    again.Form().UseSettingsFile(path, "C:\\ork\\ork.exe");
    again.Form().FormCreate();
    EXPECT_EQ(TextOf(again.Control("Edit2")), "Петров");
    EXPECT_TRUE(boxes.shown.empty());
    DeleteFileW(platform::WindowsPath(path).c_str());
}

// Runs a program of the system that Wine runs on (a Unix path); Wine neither waits for such a
// program nor gives its exit status, so the caller looks for its effect.
void RunSystemProgram(const std::wstring& program, const std::wstring& arguments) {
    std::wstring command = program + L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return;
    }
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

bool MayCreateIn(const std::wstring& folder) {
    HANDLE probe = CreateFileW((folder + L"\\probe.tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return false;
    CloseHandle(probe);
    return true;
}

// The file of the system under a Windows path, as Wine maps it.
std::wstring UnixPathOf(const std::wstring& path) {
    using ToUnix = char* (*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix == nullptr) return {};
    char* unix = toUnix(path.c_str());
    if (unix == nullptr) return {};
    const std::wstring wide = platform::WideFromUtf8(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return wide;
}

// The settings of a standard user, who may not write the Windows folder (made unchangeable
// for the test, which holds even for the administrator Wine runs as): they live in the
// user's VirtualStore copy, which starts as the Windows folder's file, takes the saves and
// is read at the next start; the Windows folder's file stays as it was.
TEST(Win32Settings, WhereTheWindowsFolderCannotBeWrittenTheUsersCopyIsUsed) {
    wchar_t buffer[MAX_PATH + 1] = {};
    const std::wstring folder(buffer, GetWindowsDirectoryW(buffer, MAX_PATH + 1));
    const std::wstring inWindows = folder + L"\\ork.ini";
    {
        std::ofstream file(std::filesystem::path(inWindows), std::ios::binary);
        file << "[Settings]\r\nMUseIni=1\r\nMSaveIni=1\r\n[Header]\r\nOperator=\xC8\xE2\xE0\xED\xEE\xE2\r\n";
    }
    const std::wstring unixFolder = UnixPathOf(folder);
    const std::wstring unixFile = UnixPathOf(inWindows);
    struct Changeable {
        std::wstring arguments;
        ~Changeable() { RunSystemProgram(L"/usr/bin/chattr", arguments); }
    } again{L"-i \"" + unixFile + L"\" \"" + unixFolder + L"\""};
    if (!unixFolder.empty()) RunSystemProgram(L"/usr/bin/chattr", L"+i \"" + unixFile + L"\" \"" + unixFolder + L"\"");
    for (int i = 0; i < 40 && MayCreateIn(folder); ++i) Sleep(50);  // the program may still be running
    if (MayCreateIn(folder)) {
        RunSystemProgram(L"/usr/bin/chattr", again.arguments);
        DeleteFileW(inWindows.c_str());
        GTEST_SKIP() << "the Windows folder cannot be made unchangeable here: " << platform::Utf8FromWide(unixFolder);
    }

    const std::string path = settings::SettingsPath();
    EXPECT_NE(path.find("\\AppData\\Local\\VirtualStore\\windows\\ork.ini"), std::string::npos) << path;
    link::DemoPort gauge{link::DemoGaugeModel()};
    link::ScriptedMessages boxes;
    NoPrinters printers;
    ChosenSaveDialog saveDialog;
    {
        Win32Form1 window(gauge, false, boxes, printers, saveDialog);
        ASSERT_TRUE(window.Create(GetModuleHandleW(nullptr)));
        window.Form().UseSettingsFile(path, "C:\\ork\\ork.exe");
        window.Form().FormCreate();
        EXPECT_EQ(TextOf(window.Control("Edit2")), "Иванов") << "the Windows folder's settings, copied";
        SetWindowTextW(window.Control("Edit2"), L"Петров");
        SendMessageW(window.Control("Button4"), BM_CLICK, 0, 0);
    }
    EXPECT_TRUE(boxes.shown.empty()) << "the save went through";
    const std::string nextPath = settings::SettingsPath();
    EXPECT_EQ(nextPath, path);
    Win32Form1 next(gauge, false, boxes, printers, saveDialog);
    ASSERT_TRUE(next.Create(GetModuleHandleW(nullptr)));
    next.Form().UseSettingsFile(nextPath, "C:\\ork\\ork.exe");
    next.Form().FormCreate();
    EXPECT_EQ(TextOf(next.Control("Edit2")), "Петров");
    std::ifstream windowsCopy(std::filesystem::path(inWindows), std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(windowsCopy)), std::istreambuf_iterator<char>());
    EXPECT_NE(kept.find("Operator=\xC8\xE2\xE0\xED\xEE\xE2"), std::string::npos) << "the Windows folder's file is unchanged";
    RunSystemProgram(L"/usr/bin/chattr", again.arguments);
    for (int i = 0; i < 40 && !MayCreateIn(folder); ++i) Sleep(50);
    DeleteFileW(inWindows.c_str());
    DeleteFileW(platform::WindowsPath(path).c_str());
}

}  // namespace
}  // namespace ork::win32
