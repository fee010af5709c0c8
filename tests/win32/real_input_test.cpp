// The Windows window under the real mouse and keyboard (xdotool on the X display that Wine
// draws on) with the system's own message boxes: what happens inside a box's loop while the
// operator still holds a scroller's arrow, and where the keyboard goes once a box is gone.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "archive/read_archive.h"
#include "link/demo_port.h"
#include "platform/utf8_paths.h"
#include "tests/link/fake_host.h"
#include "tests/support/kept_reads.h"
#include "tests/support/temp_folder.h"
#include "win32/win32_archive_window.h"
#include "win32/win32_dialogs.h"
#include "tests/win32/window_messages.h"
#include "win32/win32_form1.h"
#include "archive/norms_store.h"
#include "form/scheme_form.h"
#include "win32/drawing_view.h"
#include "win32/layout_controls.h"

namespace ork::win32 {
namespace {

using platform::Utf8FromWide;
using platform::WideFromUtf8;

struct NoPrinters final : output::Printers {
    std::unique_ptr<output::PrintJob> Choose() override { return nullptr; }
};
struct NoSaveDialog final : output::SaveDialog {
    std::optional<std::string> Execute(std::string_view, std::string_view) override { return std::nullopt; }
};

// Runs xdotool with `arguments` (Wine starts a program of the system by its path, without
// waiting for it: the callers give it time).
bool Xdotool(const std::string& arguments) {
    std::wstring command = L"/usr/bin/xdotool " + WideFromUtf8(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"/usr/bin/xdotool", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// The system's message boxes this process shows now.
int VisibleBoxes() {
    int count = 0;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(window) && std::wstring(name) == L"#32770") {
                ++*reinterpret_cast<int*>(data);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// The control that has the keyboard in the window thread `thread`, asked from another thread
// (GetFocus answers only for the caller's own).
HWND FocusOf(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

void RunMessagesFor(Win32Form1& window, std::chrono::milliseconds time) {
    RunMessagesUntil(window, [] { return false; }, time);
}

class RealInput : public ::testing::Test {
protected:
    void SetUp() override {
        if (GetFileAttributesW(L"Z:\\usr\\bin\\xdotool") == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "no xdotool on this system";
        ASSERT_TRUE(window.Create(GetModuleHandleW(nullptr)));
        boxes.SetOwner(window.window());
        window.Form().FormCreate();
        ShowWindow(window.window(), SW_SHOW);
        SetForegroundWindow(window.window());
        RunMessagesFor(window, std::chrono::milliseconds(500));
    }

    // The centre of a control, or of its top `height` pixels, on the screen.
    POINT Centre(const char* name, int height = 0) {
        RECT r{};
        GetWindowRect(window.Control(name), &r);
        return {(r.left + r.right) / 2, height > 0 ? r.top + height / 2 : (r.top + r.bottom) / 2};
    }

    link::DemoPort gauge{link::DemoGaugeModel()};
    Win32MessageBoxes boxes;
    NoPrinters printers;
    NoSaveDialog saveDialog;
    Win32Form1 window{gauge, true, boxes, printers, saveDialog};
};

// "abc" in the file field, the scroller's upper arrow pressed with the mouse and held: one
// error box, however long the arrow is held, and none after it is answered.
TEST_F(RealInput, AHeldScrollerArrowGivesOneBoxAndNoneAfterIt) {
    SetWindowTextW(window.Control("Edit5"), L"abc");
    const POINT arrow = Centre("ScrollBar1", GetSystemMetrics(SM_CYVSCROLL));
    std::atomic<int> most = 0;
    std::atomic<int> afterAnswer = -1;
    std::thread watcher([&] {
        // Press, hold for 0.6 s while the boxes are counted, release, answer with Enter.
        Xdotool("mousemove " + std::to_string(arrow.x) + " " + std::to_string(arrow.y) + " mousedown 1");
        for (int i = 0; i < 60; ++i) {
            most = std::max(most.load(), VisibleBoxes());
            Sleep(10);
        }
        Xdotool("mouseup 1");
        for (int i = 0; i < 40; ++i) {
            most = std::max(most.load(), VisibleBoxes());
            Sleep(10);
        }
        for (int answer = 0; answer < 3 && VisibleBoxes() > 0; ++answer) {
            Xdotool("key Return");
            Sleep(300);
        }
        Sleep(700);  // a repeat that slipped through would have shown its box by now
        afterAnswer = VisibleBoxes();
        // Whatever still stands is closed, so that the test ends; boxes that keep coming
        // would hold this thread's partner in their loops for ever: the program ends then.
        for (int i = 0; i < 50 && VisibleBoxes() > 0; ++i) {
            Xdotool("key Escape");
            Sleep(50);
        }
        if (VisibleBoxes() > 0) {
            std::fprintf(stderr, "[  FAILED  ] the boxes keep coming: %d at most at once, %d after the answer\n",
                         most.load(), afterAnswer.load());
            std::fflush(stderr);
            TerminateProcess(GetCurrentProcess(), 1);
        }
    });
    RunMessagesFor(window, std::chrono::milliseconds(4000));
    watcher.join();
    EXPECT_EQ(most, 1) << "boxes at once";
    EXPECT_EQ(afterAnswer, 0) << "boxes after the answer";
    EXPECT_EQ(TextOf(window.Control("Edit5")), "abc");
    EXPECT_EQ(GetFocus(), window.Control("Edit5")) << "the file field, which the arrows step, has the keyboard after the box";
}

// Keys typed into the file field go on into it after a box has come and gone.
TEST_F(RealInput, TheKeyboardGoesBackToTheFieldThatHadItAfterABox) {
    SetWindowTextW(window.Control("Edit5"), L"");
    SetWindowTextW(window.Control("Edit1"), L"Бак");
    const POINT field = Centre("Edit5");
    HWND edit5 = window.Control("Edit5");
    const DWORD windowThread = GetWindowThreadProcessId(window.window(), nullptr);
    // Each step waits until the window has taken the last one, however slow the machine.
    const auto waitFor = [](auto done) {
        for (int i = 0; i < 200 && !done(); ++i) Sleep(20);
    };
    const auto focus = [windowThread] { return FocusOf(windowThread); };
    std::thread typist([&] {
        Xdotool("mousemove " + std::to_string(field.x) + " " + std::to_string(field.y) + " click 1");
        waitFor([&] { return focus() == edit5; });
        Xdotool("type 77");
        waitFor([&] { return TextOf(edit5) == "77"; });
        Xdotool("key ctrl+r");  // 77 is no file number: a box
        waitFor([] { return VisibleBoxes() > 0; });
        Sleep(200);
        Xdotool("key Return");
        waitFor([] { return VisibleBoxes() == 0; });
        Sleep(300);
        Xdotool("type 5");
        waitFor([&] { return TextOf(edit5) == "775"; });
    });
    RunMessagesFor(window, std::chrono::milliseconds(6000));
    typist.join();
    EXPECT_EQ(TextOf(window.Control("Edit5")), "775");
    EXPECT_EQ(TextOf(window.Control("Edit1")), "Бак") << "the description is untouched";
    EXPECT_EQ(GetFocus(), window.Control("Edit5"));
}

// "Схема точек..." under the real keys and mouse: two points typed and each written with its
// button; the first chosen again from its list and placed by a click on the object's drawing;
// OK clicked: the scheme is kept as typed, the point where the mouse clicked.
TEST_F(RealInput, TheSchemeWindowPlacesAPointWhereTheMouseClicks) {
    testing::TemporaryFolder folder;
    const archive::NormsStore store(platform::PathFromUtf8(folder.path()));
    // A PNG's first bytes, 400 by 200: the drawing's proportions.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x90\0\0\x00\xc8", 24);
    ASSERT_EQ(store.SetPicture("Котёл-1", png + std::string(40, '\0')), std::nullopt);
    window.Form().SetSchemeWindow([&](const std::string& description) { window.ShowScheme(description, store.folder()); });
    SetWindowTextW(window.Control("Edit1"), L"Котёл-1");
    std::pair<int, int> expected{-1, -1};
    bool closed = false;
    window.schemeShown = [&](HWND dialog) {
        const form::DialogLayout& layout = form::SchemeLayout();
        const auto control = [&](std::string_view name) {
            for (std::size_t i = 0; i < layout.controls.size(); ++i) {
                if (layout.controls[i].name == name) return GetDlgItem(dialog, kFirstControlId + static_cast<int>(i));
            }
            return HWND{};
        };
        SetForegroundWindow(dialog);
        const DWORD thread = GetWindowThreadProcessId(dialog, nullptr);
        HWND name = control("NameEdit");
        HWND points = control("PointChoice");
        HWND view = control("SchemeView");
        HWND ok = control("OkButton");
        const auto waitFor = [](auto done) {
            for (int i = 0; i < 250 && !done(); ++i) Sleep(20);
        };
        std::thread typist([&] {
            Xdotool("key Tab Tab");  // past the file's and the point's lists to the name
            waitFor([&] { return FocusOf(thread) == name; });
            for (const char* point : {"1", "2"}) {
                Xdotool(std::string("type ") + point);
                waitFor([&] { return TextOf(name) == point; });
                Xdotool("key Tab Tab Tab Tab space");  // past the place and the position to "Записать точку"
                waitFor([&] { return FocusOf(thread) == name && TextOf(name).empty(); });
            }
            Xdotool("key shift+Tab Home");  // point 1 chosen again
            waitFor([&] { return SendMessageW(points, CB_GETCURSEL, 0, 0) == 0 && TextOf(name) == "1"; });
            const output::SchemeBox box = DrawingBox(view);
            POINT at{box.left + box.width / 4, box.top + box.height / 2};
            expected = {(at.x - box.left) * 1000 / box.width, (at.y - box.top) * 1000 / box.height};
            ClientToScreen(view, &at);
            Xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
            waitFor([&] { return !TextOf(control("XEdit")).empty(); });
            RECT r{};
            GetWindowRect(ok, &r);
            Xdotool("mousemove " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2) +
                    " click 1");
        });
        closed = RunDialogUntil(dialog, [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, std::chrono::seconds(30));
        typist.join();
    };
    SendMessageW(window.window(), WM_COMMAND, MAKEWPARAM(Win32Form1::MenuCommand("MScheme"), 0), 0);  // returns once closed
    EXPECT_TRUE(closed);
    const std::optional<gauge::ObjectNorms> kept = store.Find("котел-1");
    ASSERT_TRUE(kept && kept->Scheme());
    const std::vector<gauge::SchemePoint>& file = kept->Scheme()->files[0];
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0].name, "1");
    EXPECT_EQ(file[1].name, "2");
    ASSERT_TRUE(file[0].x && file[0].y);
    EXPECT_NEAR(*file[0].x, expected.first, 5);
    EXPECT_NEAR(*file[0].y, expected.second, 5);
}

// Esc pressed in the report view does nothing: the program goes on (its exit is F10 and
// "Выход", which keep the settings), the report as it was.
TEST_F(RealInput, EscInTheReportViewEndsNothing) {
    const POINT view = Centre("RichEdit1");
    HWND report = window.Control("RichEdit1");
    const DWORD windowThread = GetWindowThreadProcessId(window.window(), nullptr);
    const auto focus = [windowThread] { return FocusOf(windowThread); };
    std::thread typist([&] {
        Xdotool("mousemove " + std::to_string(view.x) + " " + std::to_string(view.y) + " click 1");
        for (int i = 0; i < 200 && focus() != report; ++i) Sleep(20);
        Sleep(200);
        Xdotool("key Escape");
        Sleep(300);
        Xdotool("key Escape");
    });
    RunMessagesFor(window, std::chrono::milliseconds(3000));
    typist.join();
    ASSERT_NE(window.window(), nullptr) << "Esc ended the program";
    EXPECT_TRUE(IsWindowVisible(window.window()));
    EXPECT_EQ(VisibleBoxes(), 0);
}

// "Подключение..." answered from the keyboard in the system's own dialog: Down and Return
// take the line after the connection now chosen; Tab, a port's name typed into the field and
// Return take a port the list lacks. Either reaches the link and ork.ini at once.
TEST_F(RealInput, TheConnectionIsChosenWithTheKeyboard) {
    const struct {
        const char* name;
        std::vector<const char*> keys;  // xdotool's words, a step each
        const char* connection;
    } cases[] = {
        {"the next line", {"key Down", "key Return"}, "serial:COM3"},
        {"a port typed", {"key Tab", "type --delay 60 com9", "key Return"}, "serial:COM9"},
    };
    Win32ChoiceDialog choices;
    choices.SetOwner(window.window());
    form::TForm1& form = window.Form();
    form.SetChoiceDialog(choices);
    form.SetConnectionChoices([](const std::string&) {
        return std::vector<check::ConnectionChoice>{{"auto", "Автоматически"}, {"serial:COM3", "Порт COM3"},
                                                    {"demo", "Демонстрационный прибор"}};
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        folder.Write("ork.ini", "[Link]\r\nPort=auto\r\n");
        std::vector<std::string> link;
        form.connectionChanged = [&link](const std::string& connection) { link.push_back(connection); };
        form.UseSettingsFile(folder.File("ork.ini"), "C:\\ork.exe");
        std::thread operatorHands([&c] {
            for (int i = 0; i < 250 && VisibleBoxes() == 0; ++i) Sleep(20);
            for (const char* step : c.keys) {
                Sleep(300);
                Xdotool(step);
            }
        });
        PostMessageW(window.window(), WM_COMMAND, MAKEWPARAM(Win32Form1::MenuCommand("MConnection"), 0), 0);
        RunMessagesUntil(window, [&] { return !link.empty(); }, std::chrono::milliseconds(10000));
        operatorHands.join();
        EXPECT_EQ(link, std::vector<std::string>{c.connection});
        EXPECT_NE(testing::ReadWholeFile(folder.File("ork.ini")).find(std::string("Port=") + c.connection + "\r\n"),
                  std::string::npos);
        EXPECT_EQ(VisibleBoxes(), 0) << "the dialog closed";
        RunMessagesFor(window, std::chrono::milliseconds(200));
    }
}

// After a box of the archive window, the keys typed go on where they went before it, in the
// archive window: never into the main window below, whose texts go into the report.
TEST_F(RealInput, AfterABoxOfTheArchiveWindowTypingStaysInIt) {
    testing::TemporaryFolder folder;
    const archive::ReadArchive archive(platform::PathFromUtf8(folder.path()));
    ASSERT_TRUE(testing::KeepDemoReads(archive, 3));
    window.Form().SetArchiveWindow([&] { window.ShowArchive(archive.folder()); });
    SetWindowTextW(window.Control("Edit3"), L"13.12.2026");
    window.Form().Click("MArchiveClick");
    ASSERT_NE(window.archiveWindow(), nullptr);
    Win32ArchiveWindow& archiveWindow = *window.archiveWindow();
    RunMessagesFor(window, std::chrono::milliseconds(500));
    HWND search = archiveWindow.Control("SearchEdit");
    HWND list = archiveWindow.Control("ReadList");
    LVITEMW chosen{};
    chosen.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    chosen.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&chosen));
    SetFocus(search);
    RunMessagesFor(window, std::chrono::milliseconds(300));
    ASSERT_EQ(GetFocus(), search);
    ASSERT_TRUE(IsWindowEnabled(archiveWindow.Control("DeleteButton"))) << "a read is chosen";

    std::atomic<bool> boxCame = false;
    std::thread hands([&boxCame] {
        for (int i = 0; i < 250 && VisibleBoxes() == 0; ++i) Sleep(20);
        boxCame = VisibleBoxes() > 0;
        Sleep(300);
        Xdotool("key Return");  // the delete question's default: No
        for (int i = 0; i < 250 && VisibleBoxes() > 0; ++i) Sleep(20);
        Sleep(300);
        Xdotool("type xy");
    });
    PostMessageW(archiveWindow.window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(archiveWindow.Control("DeleteButton")), BN_CLICKED),
                 reinterpret_cast<LPARAM>(archiveWindow.Control("DeleteButton")));
    RunMessagesUntil(window, [&] { return TextOf(search) == "xy"; }, std::chrono::milliseconds(10000));
    hands.join();
    EXPECT_TRUE(boxCame) << "the delete question came";
    EXPECT_EQ(TextOf(search), "xy") << "the keys went on into the search";
    EXPECT_EQ(TextOf(window.Control("Edit3")), "13.12.2026") << "the main window's date is untouched";
    EXPECT_EQ(archive.List().reads.size(), 3u) << "No removed nothing";
    DestroyWindow(archiveWindow.window());
}

// The archive's list ordered by the mouse: a click on the description's header orders the
// rows by it, a second click (not a double click) the other way round, the header's arrow
// saying which.
TEST_F(RealInput, AColumnsHeaderClickedWithTheMouseOrdersTheRows) {
    testing::TemporaryFolder folder;
    const archive::ReadArchive archive(platform::PathFromUtf8(folder.path()));
    ASSERT_TRUE(testing::KeepDemoReads(archive, 3));
    window.Form().SetArchiveWindow([&] { window.ShowArchive(archive.folder()); });
    window.Form().Click("MArchiveClick");
    ASSERT_NE(window.archiveWindow(), nullptr);
    Win32ArchiveWindow& archiveWindow = *window.archiveWindow();
    RunMessagesFor(window, std::chrono::milliseconds(500));
    HWND list = archiveWindow.Control("ReadList");
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const auto descriptions = [list] {
        std::vector<std::string> texts;
        const auto rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row) {
            wchar_t text[64] = {};
            LVITEMW item{};
            item.iSubItem = 3;
            item.pszText = text;
            item.cchTextMax = 64;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            texts.push_back(Utf8FromWide(text));
        }
        return texts;
    };
    const auto arrow = [header] {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, 3, reinterpret_cast<LPARAM>(&item));
        return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
    };
    using Texts = std::vector<std::string>;
    ASSERT_EQ(descriptions(), (Texts{"Резервуар 3", "Резервуар 2", "Резервуар 1"}));

    RECT section{};
    SendMessageW(header, HDM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&section));
    POINT onDescription{(section.left + section.right) / 2, (section.top + section.bottom) / 2};
    ClientToScreen(header, &onDescription);
    const std::string click = "mousemove " + std::to_string(onDescription.x) + " " + std::to_string(onDescription.y) + " click 1";
    for (const auto& [sort, texts] : {std::pair(HDF_SORTUP, Texts{"Резервуар 1", "Резервуар 2", "Резервуар 3"}),
                                      std::pair(HDF_SORTDOWN, Texts{"Резервуар 3", "Резервуар 2", "Резервуар 1"})}) {
        RunMessagesFor(window, std::chrono::milliseconds(GetDoubleClickTime() + 100));  // two clicks, not a double click
        ASSERT_TRUE(Xdotool(click));
        EXPECT_TRUE(RunMessagesUntil(window, [&] { return descriptions() == texts; })) << descriptions().front() << " first";
        EXPECT_EQ(arrow(), sort);
    }
    DestroyWindow(archiveWindow.window());
}

// "формат печати" under the real mouse: a click on "таблица" chooses it and frees the row
// count, a click on its lower arrow steps it down, a click on "список" chooses the list again;
// the group box around them takes none of the clicks.
TEST_F(RealInput, ThePrintFormatAnswersTheMouse) {
    const auto clickAt = [](POINT at) {
        return Xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
    };
    HWND table = window.Control("RadioButton2");
    HWND rows = window.Control("CSpinEdit1");
    ASSERT_TRUE(clickAt(Centre("RadioButton2")));
    ASSERT_TRUE(RunMessagesUntil(window, [&] { return IsWindowEnabled(rows) != 0; }, std::chrono::seconds(5)))
        << "the click on «таблица» did not reach it";
    EXPECT_EQ(SendMessageW(table, BM_GETCHECK, 0, 0), BST_CHECKED);

    RECT arrows{};
    GetWindowRect(window.Control("CSpinEdit1.arrows"), &arrows);
    ASSERT_TRUE(clickAt({(arrows.left + arrows.right) / 2, arrows.bottom - (arrows.bottom - arrows.top) / 4}));
    EXPECT_TRUE(RunMessagesUntil(window, [&] { return TextOf(rows) == "24"; }, std::chrono::seconds(5)))
        << "rows after the lower arrow: " << TextOf(rows);

    RunMessagesFor(window, std::chrono::milliseconds(GetDoubleClickTime() + 100));
    ASSERT_TRUE(clickAt(Centre("RadioButton1")));
    EXPECT_TRUE(RunMessagesUntil(window, [&] { return IsWindowEnabled(rows) == 0; }, std::chrono::seconds(5)));
    EXPECT_EQ(SendMessageW(window.Control("RadioButton1"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(table, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// The list under "Описание" with the real mouse and keys: a click elsewhere closes it and the
// next keys go where the click went; a click on a line takes that name.
TEST_F(RealInput, TheOfferedObjectsCloseOnAClickElsewhereAndTakeAClickedLine) {
    ASSERT_TRUE(window.OfferObjects({"Котёл-1", "Котёл-2", "Резервуар РВС-5000"}));
    HWND description = window.Control("Edit1");
    HWND operatorName = window.Control("Edit2");
    const DWORD windowThread = GetWindowThreadProcessId(window.window(), nullptr);
    const auto clickOn = [&](POINT at) {
        return Xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
    };
    ASSERT_TRUE(clickOn(Centre("Edit1")));
    ASSERT_TRUE(RunMessagesUntil(window, [&] { return FocusOf(windowThread) == description; }, std::chrono::seconds(5)));
    // Set as typing sets it (xdotool's Cyrillic depends on the X keyboard's layout; the
    // typing itself is the window test's).
    SetWindowTextW(description, L"КОТ");
    ASSERT_TRUE(RunMessagesUntil(window, [&] { return window.OfferedObjects() != nullptr; }, std::chrono::seconds(5)));
    EXPECT_EQ(SendMessageW(window.OfferedObjects(), LB_GETCOUNT, 0, 0), 2);

    ASSERT_TRUE(clickOn(Centre("Edit2")));
    EXPECT_TRUE(RunMessagesUntil(window, [&] { return window.OfferedObjects() == nullptr; }, std::chrono::seconds(5)))
        << "a click elsewhere closes the list";
    ASSERT_TRUE(RunMessagesUntil(window, [&] { return FocusOf(windowThread) == operatorName; }, std::chrono::seconds(5)));
    ASSERT_TRUE(Xdotool("type --delay 60 Ivanov"));
    EXPECT_TRUE(RunMessagesUntil(window, [&] { return TextOf(operatorName) == "Ivanov"; }, std::chrono::seconds(5)))
        << "the keys went to «Оператор»: " << TextOf(operatorName);
    EXPECT_EQ(TextOf(description), "КОТ");

    ASSERT_TRUE(clickOn(Centre("Edit1")));
    ASSERT_TRUE(RunMessagesUntil(window, [&] { return FocusOf(windowThread) == description; }, std::chrono::seconds(5)));
    ASSERT_TRUE(Xdotool("key Down"));
    ASSERT_TRUE(RunMessagesUntil(window, [&] { return window.OfferedObjects() != nullptr; }, std::chrono::seconds(5)));
    RECT second{};
    SendMessageW(window.OfferedObjects(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    POINT onSecond{(second.left + second.right) / 2, (second.top + second.bottom) / 2};
    ClientToScreen(window.OfferedObjects(), &onSecond);
    ASSERT_TRUE(clickOn(onSecond));
    EXPECT_TRUE(RunMessagesUntil(window, [&] { return TextOf(description) == "Котёл-2"; }, std::chrono::seconds(5)))
        << TextOf(description);
    EXPECT_EQ(window.OfferedObjects(), nullptr);
    EXPECT_EQ(FocusOf(windowThread), description);
}

}  // namespace
}  // namespace ork::win32
