// The form's handlers on controls without a toolkit: what every window (Qt's, the Windows
// one) gets from the form alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "form/tform1.h"
#include "gauge/cp1251.h"
#include "link/demo_image.h"
#include "link/demo_port.h"
#include "link/link_error.h"
#include "ork_version.h"
#include "tests/form/fake_controls.h"
#include "tests/link/fake_host.h"
#include "tests/support/temp_folder.h"

namespace ork::form {
namespace {

// A port that lets a test act in the middle of an exchange, on its first call.
class PortWithAMoment final : public link::ForwardingPort {
public:
    explicit PortWithAMoment(link::DevicePort& inner) : inner_(inner) {}
    std::function<void()> duringTheExchange;
    std::function<void()> atEveryCall;
    std::string Diagnostic() const override { return inner_.Diagnostic(); }

private:
    DevicePort* Target() override { return &inner_; }
    link::PortStatus Pass(const Call& call) override {
        if (atEveryCall) atEveryCall();
        if (duringTheExchange) std::exchange(duringTheExchange, nullptr)();
        return ForwardingPort::Pass(call);
    }
    link::DevicePort& inner_;
};

// Every control that takes clicks and every menu item that opens nothing and is no separator
// names a handler, and the form has it.
TEST(FormTables, EveryClickableEntryNamesAHandlerOfTheForm) {
    for (const ControlSpec& control : Controls()) {
        const bool clickable = control.kind == ControlKind::Button || control.kind == ControlKind::CheckBox ||
                               control.kind == ControlKind::RadioButton;
        EXPECT_EQ(!control.onClick.empty(), clickable) << control.name;
        if (clickable) {
            EXPECT_TRUE(TForm1::HasHandler(control.onClick)) << control.name;
        }
    }
    for (const MenuSpec& item : Menu()) {
        const bool chosen = !OpensItems(item.name) && item.caption != "-";
        EXPECT_EQ(!item.onClick.empty(), chosen) << item.name;
        if (chosen) {
            EXPECT_TRUE(TForm1::HasHandler(item.onClick)) << item.name;
        }
    }
    EXPECT_FALSE(TForm1::HasHandler("Button5Click"));
}

class FormTest : public ::testing::Test {
protected:
    link::DemoPort gauge{link::DemoGaugeModel()};
    PortWithAMoment port{gauge};
    FakeControls controls;
    link::ScriptedMessages boxes;
    TForm1 form{controls, port, false, {&boxes, nullptr, nullptr, nullptr}};
};

TEST_F(FormTest, FormCreatePlacesTheWindowOnItsScreenAndClearsTheView) {
    const struct {
        ScreenArea screen;
        std::pair<int, int> place;
    } cases[] = {
        {{0, 0, 1024, 768}, {171, 192}},
        {{1920, 0, 1280, 1024}, {1920 + 214, 256}},  // a second screen to the right
        {{0, 0, 1, 1}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width);
        controls.screen = c.screen;
        controls.view.Add("left over");
        form.FormCreate();
        EXPECT_EQ(controls.movedTo, c.place);
        EXPECT_EQ(controls.view.Count(), 0);
    }
}

// The files of the read shown that hold hundredths, for the norms window of its object only.
TEST_F(FormTest, TheFileResolutionsAreThoseOfTheReadShownOfTheObject) {
    controls.SetText("Edit1", "Котёл-1");
    form.RunHandler([this] { form.MReadAllClick(); });
    ASSERT_NE(form.lastRead(), nullptr);
    std::array<bool, gauge::kMemoryFileCount> expected{};
    for (const gauge::DecodedFile& file : form.lastRead()->Files()) {
        expected[static_cast<std::size_t>(file.number)] = gauge::HoldsHundredths(file.results);
    }
    ASSERT_TRUE(std::ranges::count(expected, true) > 0 && std::ranges::count(expected, false) > 0)
        << "the demo gauge holds files of both resolutions";
    EXPECT_EQ(form.FileResolutions(" котел-1"), expected);
    EXPECT_EQ(form.FileResolutions("Резервуар"), (std::array<bool, gauge::kMemoryFileCount>{})) << "another object";
}

TEST_F(FormTest, AReadMakesTheOutputAndEraseCommandsAvailable) {
    const char* const madeAvailable[] = {"Button2", "Button3", "MPrint", "MSave", "MErase", "MEraseSelected", "MEraseAll"};
    for (const char* name : madeAvailable) ASSERT_FALSE(controls[name].enabled) << name << " at start";

    controls["Edit5"].text = "x";
    form.RunHandler([this] { form.Button1Click(); });
    ASSERT_EQ(boxes.shown.size(), 1u) << "the file-number message";
    for (const char* name : madeAvailable) EXPECT_FALSE(controls[name].enabled) << name << " after a refused read";

    controls["Edit5"].text = "7";
    form.RunHandler([this] { form.Button1Click(); });
    for (const char* name : madeAvailable) EXPECT_TRUE(controls[name].enabled && controls[name].visible) << name;
    EXPECT_FALSE(controls["Edit3"].text.empty()) << "the read's date and time";
    EXPECT_TRUE(form.reportComplete());
    ASSERT_NE(form.lastRead(), nullptr);
    EXPECT_EQ(form.lastRead()->firstFile, 7);
}

// While the gauge is busy, what could start another exchange or change the report waits;
// what was unavailable before stays so, and a close waits for the exchange's end.
TEST_F(FormTest, DuringAnExchangeItsCommandsAreHeldAndAClosePends) {
    const char* const held[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Button1", "Button4", "MRead", "MReadAll",
                                "MExit", "MUseIni", "MSaveIni", "MDelIni", "M42", "MCheck", "MConnection"};
    std::map<std::string, bool> during;
    bool closeAllowed = true;
    port.duringTheExchange = [&] {
        for (const char* name : held) during[name] = controls[name].enabled;
        during["Button2"] = controls["Button2"].enabled;
        closeAllowed = form.MayClose();
        EXPECT_TRUE(form.exchangeRunning());
    };
    form.RunHandler([this] { form.MReadAllClick(); });

    for (const char* name : held) {
        EXPECT_FALSE(during[name]) << name << " during the exchange";
        EXPECT_TRUE(controls[name].enabled) << name << " after it";
    }
    EXPECT_FALSE(during["Button2"]);
    EXPECT_TRUE(controls["Button2"].enabled) << "made available by the read, not by the end of the exchange";
    EXPECT_FALSE(form.exchangeRunning());
    EXPECT_FALSE(closeAllowed);
    EXPECT_EQ(controls.closed, 1) << "the window closes once the exchange has ended";
    EXPECT_TRUE(form.MayClose());
}

// After a read has made print, save and erase available, the next exchange holds them too
// (an erase menu left usable could start a second exchange), at every call to the gauge,
// through both exchanges of an erase; each comes back afterwards.
TEST_F(FormTest, AfterAReadTheNextExchangeHoldsEverythingAReadMadeAvailable) {
    const char* const held[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Button1", "Button2", "Button3", "Button4",
                                "MRead", "MReadAll", "MPrint", "MSave", "MExit", "MUseIni", "MSaveIni", "MDelIni",
                                "M42", "MErase"};
    controls["Edit5"].text = "3";
    form.RunHandler([this] { form.Button1Click(); });
    for (const char* name : held) ASSERT_TRUE(controls[name].enabled) << name << " after the first read";

    const struct {
        const char* name;
        void (TForm1::*handler)();
    } commands[] = {{"read", &TForm1::Button1Click}, {"read all", &TForm1::MReadAllClick},
                    {"erase one", &TForm1::MEraseSelectedClick}, {"erase all", &TForm1::MEraseAllClick}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        std::set<std::string> usableDuring;
        int calls = 0;
        port.atEveryCall = [&] {
            ++calls;
            for (const char* name : held) {
                if (controls[name].enabled) usableDuring.insert(name);
            }
        };
        boxes.answers = {MessageAnswer::Yes};
        form.RunHandler([&] { (form.*command.handler)(); });
        port.atEveryCall = nullptr;
        EXPECT_GT(calls, 0);
        EXPECT_TRUE(usableDuring.empty()) << *usableDuring.begin() << " was usable during the exchange";
        for (const char* name : held) EXPECT_TRUE(controls[name].enabled) << name << " after it";
    }
}

TEST_F(FormTest, AFailedExchangeGivesItsCommandsBackAndSaysWhy) {
    gauge.faults().failing = {link::PortCall::Open};
    gauge.faults().diagnostic = "the port is in use";
    controls["Edit5"].text = "0";
    form.RunHandler([this] { form.Button1Click(); });
    EXPECT_TRUE(boxes.shown.empty()) << "the failure is told in the view, not in a box";
    const std::vector<std::string> red = controls.view.RedLines();
    ASSERT_EQ(red.size(), 2u);
    EXPECT_EQ(red[1], "the port is in use");
    EXPECT_TRUE(controls["Button1"].enabled);
    EXPECT_FALSE(controls["Button2"].enabled);
    EXPECT_FALSE(form.reportComplete());
}

TEST_F(FormTest, AnEscapingErrorIsShownInOneBoxAfterTheScrollerLetsGo) {
    const struct {
        const char* name;
        std::function<void(TForm1&, FakeControls&)> handler;
        std::optional<std::string> box;
    } cases[] = {
        {"a failure", [](TForm1&, FakeControls&) { throw std::runtime_error("disk full"); }, "disk full"},
        {"an unknown throw", [](TForm1&, FakeControls&) { throw 42; }, ""},
        {"a command's abort", [](TForm1&, FakeControls&) { throw link::CommandAborted(link::LinkError::Read); }, std::nullopt},
        {"a scroll on no number",
         [](TForm1& f, FakeControls& c) {
             c["Edit5"].text = "abc";
             f.ScrollBar1Scroll(ScrollCode::LineUp);
         },
         "«abc» — не целое число"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        controls.letGo = 0;
        form.RunHandler([&] { c.handler(form, controls); });
        if (!c.box) {
            EXPECT_TRUE(boxes.shown.empty());
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, *c.box);
        EXPECT_EQ(boxes.shown[0].caption, "ork");
        EXPECT_EQ(boxes.shown[0].flags, kMbIconError);
        EXPECT_EQ(controls.letGo, 1);
    }
}

// Each read that received its data is kept before its report is shown (an erase keeps the
// read it makes first too); a refused one is not.
TEST_F(FormTest, EachReadIsKeptBeforeItsReportIsShown) {
    std::vector<gauge::ReadOut> kept;
    std::vector<int> linesShownWhenKept;
    form.SetReadKeeper([&](const gauge::ReadOut& read) -> std::optional<std::string> {
        kept.push_back(read);
        linesShownWhenKept.push_back(controls.view.Count());
        return std::nullopt;
    });
    controls["Edit5"].text = "x";
    form.RunHandler([this] { form.Button1Click(); });
    EXPECT_TRUE(kept.empty());

    controls["Edit5"].text = "3";
    form.RunHandler([this] { form.Button1Click(); });
    boxes.answers = {MessageAnswer::Yes};
    form.RunHandler([this] { form.MEraseAllClick(); });
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].firstFile, 3);
    EXPECT_FALSE(kept[0].erase);
    EXPECT_EQ(kept[0].image.size(), gauge::kMemoryFileSize);
    EXPECT_FALSE(kept[1].erase) << "the read before the erase";
    EXPECT_EQ(kept[1].image.size(), gauge::kAllFilesSize);
    EXPECT_TRUE(kept[2].erase);
    EXPECT_EQ(kept[2].image, kept[1].image) << "the gauge answered the erase with what it held";
    EXPECT_EQ(linesShownWhenKept, (std::vector<int>{1, 1, 1})) << "the wait line only";
}

// A read that could not be kept says so after its report; an erase whose read could not be
// kept asks first (default No), and erases nothing unless told to.
TEST_F(FormTest, AReadThatCannotBeKeptSaysSoAndAnEraseAsksFirst) {
    form.SetReadKeeper([](const gauge::ReadOut&) -> std::optional<std::string> { return "No space left on device"; });
    const std::string notKept = "Чтение не сохранено в архиве: No space left on device";
    controls["Edit5"].text = "3";
    form.RunHandler([this] { form.Button1Click(); });
    EXPECT_EQ(controls.view.RedLines(), std::vector<std::string>{notKept});
    EXPECT_EQ(controls.view.Line(controls.view.Count() - 1), notKept);

    const struct {
        MessageAnswer answer;
        bool erased;
    } cases[] = {{MessageAnswer::No, false}, {MessageAnswer::Yes, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.erased);
        boxes.shown.clear();
        boxes.answers = {MessageAnswer::Yes, c.answer};
        form.RunHandler([this] { form.MEraseAllClick(); });
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].text, commands::EraseUnkeptQuestion("No space left on device"));
        EXPECT_EQ(boxes.shown[1].flags, kMbYesNo | kMbIconWarning | kMbDefButton2);
        EXPECT_EQ(gauge.model().memory()[0] == 0xFF, c.erased);
        EXPECT_NE(controls.view.Line(0), "Пожалуйста, подождите...") << "a report is shown either way";
        EXPECT_EQ(controls.view.RedLines().back(),
                  c.erased ? notKept : "Прибор не стёрт: прочитанные данные не удалось сохранить в архиве");
    }
}

// An erase after a read that came with bytes nobody asked for is withheld, whatever the
// operator would allow: that read is shown, said to be suspect, and the gauge keeps its data;
// an older gauge's double answer is no such read.
TEST_F(FormTest, AnEraseAfterAReadThatMayBeShiftedIsWithheld) {
    const std::string withheld(commands::kEraseWithheldSuspect);
    const struct {
        const char* name;
        void (*inject)(link::DemoFaults&);
        bool olderGauge;
        std::optional<std::string> notKept;
        bool erased;
    } cases[] = {
        {"noise before the answer", [](link::DemoFaults& f) { f.noiseBefore = 10; }, false, std::nullopt, false},
        {"a stray byte after it", [](link::DemoFaults& f) { f.trailingBytes = 1; }, false, std::nullopt, false},
        {"a stray byte, and no archive", [](link::DemoFaults& f) { f.trailingBytes = 1; }, false, "No space left on device", false},
        {"an older gauge answering twice", [](link::DemoFaults&) {}, true, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link::DemoPort device(link::DemoGaugeModel(!c.olderGauge));
        c.inject(device.faults());
        FakeControls fresh;
        link::ScriptedMessages asked;
        TForm1 form1(fresh, device, false, {&asked, nullptr, nullptr, nullptr});
        form1.SetReadKeeper([&c](const gauge::ReadOut&) { return c.notKept; });
        asked.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
        form1.RunHandler([&] { form1.MEraseAllClick(); });
        EXPECT_EQ(device.model().memory()[0] == 0xFF, c.erased);
        EXPECT_EQ(asked.shown.size(), 1u) << "the erase question only: a suspect read asks nothing more";
        const std::vector<std::string> red = fresh.view.RedLines();
        EXPECT_EQ(std::find(red.begin(), red.end(), withheld) != red.end(), !c.erased);
        EXPECT_NE(fresh.view.Line(0), "Пожалуйста, подождите...") << "a report is shown either way";
    }
}

// The about box tells the version after its own text, which stays as it is.
TEST_F(FormTest, TheAboutBoxTellsTheVersionAfterItsText) {
    form.MAboutClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string& text = boxes.shown[0].text;
    EXPECT_EQ(text.rfind("Сервисная программа для работы с памятью данных толщиномера ОРВЕН-К5: \n", 0), 0u);
    const std::string tail = "\n\nВерсия " + std::string(kVersion);
    ASSERT_GT(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(boxes.shown[0].caption, "О программе ork.exe");
}

TEST_F(FormTest, TheRowsFieldReadsOneForAnythingButARowCount) {
    const struct {
        const char* text;
        int value;
        const char* shownAfter;
    } cases[] = {
        {"7", 7, "7"}, {"25", 25, "25"}, {"1", 1, "1"}, {"0", 1, "1"}, {"26", 1, "1"}, {"", 1, "1"}, {"abc", 1, "1"},
    };
    for (const auto& c : cases) {
        controls["CSpinEdit1"].text = c.text;
        EXPECT_EQ(form.CSpinEdit1Value(), c.value) << c.text;
        EXPECT_EQ(controls["CSpinEdit1"].text, c.shownAfter) << c.text;
    }
}

// The settings set the controls through the form, which runs the reactions a click would.
TEST_F(FormTest, LoadedSettingsRunTheReactionsOfTheControlsTheySet) {
    const struct {
        const char* printFormat;
        bool list, table, rowsEnabled;
        const char* rows;
    } cases[] = {
        {"List=1\r\nTable=0\r\nStrings=30\r\n", true, false, false, "25"},
        {"List=0\r\nTable=1\r\nStrings=7\r\n", false, true, true, "7"},
        {"List=0\r\nTable=0\r\n", false, false, false, "25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printFormat);
        testing::TemporaryFolder folder;
        folder.Write("ork.ini", text::EncodeCp1251(std::string("[Settings]\r\nMUseIni=1\r\n[PrintFormat]\r\n") + c.printFormat));
        FakeControls fresh;
        TForm1 loaded(fresh, port, false, {&boxes, nullptr, nullptr, nullptr});
        loaded.UseSettingsFile(folder.File("ork.ini"), "/usr/bin/ork");
        loaded.FormCreate();
        EXPECT_EQ(fresh["RadioButton1"].checked, c.list);
        EXPECT_EQ(fresh["RadioButton2"].checked, c.table);
        EXPECT_EQ(fresh["CSpinEdit1"].enabled, c.rowsEnabled);
        EXPECT_EQ(fresh["Label5"].enabled, c.rowsEnabled);
        EXPECT_EQ(fresh["CSpinEdit1"].text, c.rows);
    }
}

TEST_F(FormTest, TheSettingsConnectionReachesTheLinkAndTheCaptionUnlessFixed) {
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed on the command line" : "chosen by the settings");
        testing::TemporaryFolder folder;
        folder.Write("ork.ini", "[Settings]\r\nMUseIni=1\r\n[Link]\r\nPort=demo\r\n");
        FakeControls fresh;
        TForm1 loaded(fresh, port, false, {&boxes, nullptr, nullptr, nullptr});
        std::vector<std::string> chosen;
        loaded.connectionFixed = fixed;
        loaded.connectionChanged = [&](const std::string& connection) { chosen.push_back(connection); };
        loaded.UseSettingsFile(folder.File("ork.ini"), "/usr/bin/ork");
        loaded.FormCreate();
        EXPECT_EQ(chosen, fixed ? std::vector<std::string>{} : std::vector<std::string>{"demo"});
        EXPECT_EQ(fresh.caption, fixed ? "" : "Толщиномер ОРВЕН-К5 (v4.2) — демо");
    }
}

// A kept read opened while the gauge answers is refused, every time the link is called: the
// report that follows is the exchange's own, under its own texts, and the erase items are
// the read's to give.
TEST_F(FormTest, AKeptReadIsNotOpenedWhileTheGaugeAnswers) {
    gauge::ReadOut kept;
    const auto image = link::DemoMemoryImage();
    kept.firstFile = kept.lastFile = 3;
    kept.image.assign(image.begin() + 3 * 256, image.begin() + 4 * 256);
    kept.header = {"Котёл из архива", "Петров", "1", " 01.01.2020, 10:00:00"};
    controls["Edit1"].text = "Бак";
    std::vector<bool> opened;
    port.atEveryCall = [&] { opened.push_back(form.OpenKeptRead(kept)); };
    form.RunHandler([this] { form.MReadAllClick(); });
    port.atEveryCall = nullptr;

    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(std::count(opened.begin(), opened.end(), true), 0);
    EXPECT_EQ(controls["Edit1"].text, "Бак");
    EXPECT_NE(controls["Edit3"].text, " 01.01.2020, 10:00:00");
    ASSERT_NE(form.lastRead(), nullptr);
    EXPECT_EQ(form.lastRead()->firstFile, 0) << "the report is the exchange's";
    EXPECT_EQ(form.ledger().lastFile, 9);
    EXPECT_TRUE(form.OpenKeptRead(kept)) << "once the exchange is over";
}

// A choice dialog that answers as a test scripts it and remembers what it was shown.
struct ScriptedChoice final : ChoiceDialog {
    std::optional<Answer> answer;
    std::vector<std::string> items;
    std::size_t current = 99;
    std::string fieldPrompt;
    int shown = 0;
    std::optional<Answer> Choose(std::string_view caption, std::string_view, const std::vector<std::string>& offered,
                                 std::size_t chosenNow, std::string_view field) override {
        EXPECT_EQ(caption, "Подключение");
        ++shown;
        items = offered;
        current = chosenNow;
        fieldPrompt = field;
        return answer;
    }
};

// "Подключение..." offers what the check finds with the connection now chosen marked, and a
// field for a port it does not list; a choice or a port typed reaches the link (unless the
// command line fixed it, which the operator is told) and is in ork.ini at once; Cancel and a
// text that names no port change nothing.
TEST_F(FormTest, TheConnectionChosenInTheWindowReachesTheLinkAndTheSettingsAtOnce) {
    const std::vector<check::ConnectionChoice> found = {
        {"auto", "Автоматически"}, {"serial:/dev/ttyUSB0", "Порт /dev/ttyUSB0"}, {"demo", "Демонстрационный прибор"}};
    const struct {
        const char* name;
        const char* settings;          // the file's connection before
        bool fixed;
        std::optional<ChoiceDialog::Answer> answer;
        std::size_t current;           // the line chosen when the dialog opens
        std::vector<std::string> link; // what reached the link after the start
        const char* fileAfter;         // the file's [Link] Port after
        std::size_t boxes;
    } cases[] = {
        {"a port chosen", "", false, ChoiceDialog::Answer{1, ""}, 0, {"serial:/dev/ttyUSB0"}, "serial:/dev/ttyUSB0", 0},
        {"back to auto", "demo", false, ChoiceDialog::Answer{0, ""}, 2, {"auto"}, "auto", 0},
        {"cancelled", "demo", false, std::nullopt, 2, {}, "demo", 0},
        {"fixed on the command line", "", true, ChoiceDialog::Answer{2, ""}, 0, {}, "demo", 1},
        {"a port typed, which the line chosen yields to", "", false, ChoiceDialog::Answer{0, " com7 "}, 0, {"serial:COM7"},
         "serial:COM7", 0},
        {"blanks typed: the line chosen", "", false, ChoiceDialog::Answer{1, "  "}, 0, {"serial:/dev/ttyUSB0"},
         "serial:/dev/ttyUSB0", 0},
        {"a text that names no port", "demo", false, ChoiceDialog::Answer{0, "прибор"}, 2, {}, "demo", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        folder.Write("ork.ini", std::string("[Link]\r\nPort=") + c.settings + "\r\n");
        FakeControls fresh;
        link::ScriptedMessages shown;
        ScriptedChoice dialog;
        dialog.answer = c.answer;
        TForm1 form1(fresh, port, false, {&shown, nullptr, nullptr, nullptr, &dialog});
        form1.connectionFixed = c.fixed;
        std::vector<std::string> link;
        form1.connectionChanged = [&link](const std::string& connection) { link.push_back(connection); };
        std::vector<std::string> asked;
        form1.SetConnectionChoices([&](const std::string& current) {
            asked.push_back(current);
            return found;
        });
        form1.UseSettingsFile(folder.File("ork.ini"), "/usr/bin/ork");
        form1.FormCreate();
        link.clear();

        ASSERT_TRUE(form1.Click("MConnectionClick"));
        ASSERT_EQ(dialog.shown, 1);
        EXPECT_EQ(dialog.items, (std::vector<std::string>{"Автоматически", "Порт /dev/ttyUSB0", "Демонстрационный прибор"}));
        EXPECT_EQ(dialog.current, c.current);
        EXPECT_EQ(dialog.fieldPrompt, "Или порт по имени (например, COM7 или /dev/ttyUSB1):");
        EXPECT_EQ(asked, std::vector<std::string>{*c.settings ? c.settings : "auto"});
        EXPECT_EQ(link, c.link);
        EXPECT_NE(testing::ReadWholeFile(folder.File("ork.ini")).find(std::string("Port=") + c.fileAfter + "\r\n"),
                  std::string::npos)
            << testing::ReadWholeFile(folder.File("ork.ini"));
        EXPECT_EQ(shown.shown.size(), c.boxes);
        if (c.answer && c.answer->typed == "прибор" && !shown.shown.empty()) {
            EXPECT_EQ(shown.shown[0].text, "«прибор» — не имя порта: введите имя так, как его называет система, например COM7 "
                                           "или /dev/ttyUSB1");
        }
    }
}

// A connection check's answer as a test scripts it: no cause, or the gauge not attached.
check::CheckReport CheckFinding(check::Cause cause) {
    check::CheckReport report;
    report.lines.push_back({"Подключение auto", "проверено", "", check::CheckLine::Status::Ok});
    report.cause = cause;
    if (cause != check::Cause::None) {
        report.what = "Прибор не подключён: нет ни одного последовательного порта FTDI";
        report.cure = "проверьте кабель";
    }
    report.lines.push_back({"Итог", cause == check::Cause::None ? "всё в порядке" : report.what, report.cure,
                            cause == check::Cause::None ? check::CheckLine::Status::Note : check::CheckLine::Status::Problem});
    return report;
}

// The menu item opens the check's window; its check is told where the connection was chosen,
// and its test read goes through the form's link: file 0 asked for once, nothing erased,
// nothing kept, the report untouched, the commands held while it runs.
TEST_F(FormTest, TheConnectionCheckWindowChecksAndReadsThroughTheForm) {
    const struct {
        bool fixed;
        const char* settings;  // the settings file's connection, "" for none
        const char* origin;
    } cases[] = {
        {false, "", "по умолчанию"},
        {false, "demo", "из ork.ini"},
        {true, "demo", "из командной строки"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        testing::TemporaryFolder folder;
        folder.Write("ork.ini", std::string("[Link]\r\nPort=") + c.settings + "\r\n");
        FakeControls fresh;
        link::ScriptedMessages shown;
        TForm1 checked(fresh, port, false, {&shown, nullptr, nullptr, nullptr});
        checked.connectionFixed = c.fixed;
        std::vector<std::string> origins;
        checked.SetConnectionCheck([&](const std::string& origin) {
            origins.push_back(origin);
            return CheckFinding(check::Cause::None);
        });
        int opened = 0;
        checked.SetCheckWindow([&] { ++opened; });
        checked.UseSettingsFile(folder.File("ork.ini"), "/usr/bin/ork");
        checked.FormCreate();
        ASSERT_TRUE(checked.Click("MCheckClick"));
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(shown.shown.empty());
        const CheckForm::Services services = checked.CheckServices();
        services.check();
        EXPECT_EQ(origins, std::vector<std::string>{c.origin});
        EXPECT_NE(services.heading.find("ork"), std::string::npos);
    }

    int kept = 0;
    form.SetReadKeeper([&kept](const gauge::ReadOut&) -> std::optional<std::string> {
        ++kept;
        return std::nullopt;
    });
    controls.view.Add("the report so far");
    const std::vector<std::uint8_t> memory(gauge.model().memory().begin(), gauge.model().memory().end());
    bool heldDuringTheRead = false;
    port.duringTheExchange = [&] { heldDuringTheRead = form.exchangeRunning() && !controls["Button1"].enabled; };
    const check::ReadOutcome answered = form.CheckServices().testRead();
    EXPECT_TRUE(answered.answered);
    EXPECT_EQ(answered.bytes, 256u);
    EXPECT_TRUE(heldDuringTheRead);
    EXPECT_FALSE(form.exchangeRunning());
    EXPECT_TRUE(controls["Button1"].enabled);
    EXPECT_TRUE(std::ranges::equal(gauge.model().memory(), memory)) << "nothing erased";
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(controls.view.Count(), 1);

    gauge.faults() = {.deviceCount = 0};
    const check::ReadOutcome unanswered = form.CheckServices().testRead();
    EXPECT_FALSE(unanswered.answered);
    EXPECT_EQ(unanswered.failure, "Не найдено ни одного подключённого прибора");
}

// After a gauge not found, not counted or not opened, the red line's reason is the check's
// cause; when the check finds all in order by then, or the exchange failed later, the port's.
TEST_F(FormTest, AFailedExchangeTakesItsReasonFromTheConnectionCheck) {
    const struct {
        const char* name;
        link::DemoFaults faults;
        check::Cause cause;
        std::vector<std::string> red;
        int checks;
    } cases[] = {
        {"no device, a cause found", {.deviceCount = 0}, check::Cause::NothingAttached,
         {"Не найдено ни одного подключённого прибора",
          "Прибор не подключён: нет ни одного последовательного порта FTDI — проверьте кабель"}, 1},
        {"no device, all in order by now", {.deviceCount = 0}, check::Cause::None,
         {"Не найдено ни одного подключённого прибора"}, 1},
        {"not opened", {.failing = {link::PortCall::Open}, .diagnostic = "held"}, check::Cause::None,
         {"Ошибка открытия порта!", "held"}, 1},
        {"a failed read", {.failing = {link::PortCall::Read}}, check::Cause::NothingAttached, {"Ошибка чтения порта"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gauge.faults() = c.faults;
        int checks = 0;
        form.SetConnectionCheck([&](const std::string&) {
            ++checks;
            return CheckFinding(c.cause);
        });
        controls["Edit5"].text = "0";
        form.RunHandler([this] { form.Button1Click(); });
        EXPECT_EQ(controls.view.RedLines(), c.red);
        EXPECT_EQ(checks, c.checks);
    }
}

// "Нормы толщины..." opens the norms of the object in "Описание" (none without one); a read
// of an object with norms is judged in the view, its results under the rejection thickness
// and the line naming them in red, and so is a kept read opened.
TEST_F(FormTest, NormsOpenForTheDescribedObjectAndJudgeItsReads) {
    std::vector<std::string> opened;
    form.SetNormsWindow([&opened](const std::string& description) { opened.push_back(description); });
    controls["Edit1"].text = "   ";
    ASSERT_TRUE(form.Click("MNormsClick"));
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Нормы толщины хранятся для объекта, названного в поле «Описание»: сначала введите описание");

    gauge::ObjectNorms norms;
    norms.object = "Котёл-1";
    norms.files[0] = {"Обечайка 1", 850, 790};
    std::vector<std::string> asked;
    form.SetNorms([&](std::string_view description) -> std::optional<gauge::ObjectNorms> {
        asked.emplace_back(description);
        if (gauge::ObjectKey(description) == "котел-1") return norms;
        return std::nullopt;
    });
    controls["Edit1"].text = "котел-1";
    ASSERT_TRUE(form.Click("MNormsClick"));
    EXPECT_EQ(opened, std::vector<std::string>{"котел-1"});

    controls["Edit5"].text = "0";
    form.RunHandler([this] { form.Button1Click(); });
    EXPECT_EQ(asked.back(), "котел-1");
    // File 0 of the demo image: 8.3 7.8 7.9 7.9 8.3 7.9 7.8 8.1 8.1 8.0 8.2 7.7.
    const std::vector<std::string> red = controls.view.RedLines();
    EXPECT_EQ(red, (std::vector<std::string>{"       2)   7.8 мм", "       7)   7.8 мм", "      12)   7.7 мм",
                                             " Ниже отбраковочной толщины: № 2, № 7, № 12"}));
    ASSERT_NE(form.lastRead(), nullptr);
    const gauge::ReadOut read = *form.lastRead();

    controls.view.Clear();
    norms.files[0].rejection = 780;  // the norms as they are now judge a kept read
    ASSERT_TRUE(form.OpenKeptRead(read));
    EXPECT_EQ(controls.view.RedLines(), (std::vector<std::string>{"      12)   7.7 мм", " Ниже отбраковочной толщины: № 12"}));
}

// What the laboratory's register says of the read's gauge on the day measured stands red
// under the gauge's line, in a read's report and in a kept read's opened again.
TEST_F(FormTest, TheGaugesLapseStandsUnderItsLineInRed) {
    std::vector<std::string> asked;
    form.SetGaugeNotes([&](const gauge::ReadOut& read) {
        asked.push_back(read.header.deviceNumber + " " + read.header.dateTime);
        return std::vector<std::string>{"поверка истекла 01.06.2026"};
    });
    controls["Edit4"].text = "1024";
    controls["Edit3"].text = "01.07.2026";
    controls["Edit5"].text = "0";
    form.RunHandler([this] { form.Button1Click(); });
    EXPECT_EQ(asked, std::vector<std::string>{"1024 01.07.2026"});
    EXPECT_EQ(controls.view.RedLines(), std::vector<std::string>{" Внимание: поверка истекла 01.06.2026"});
    ASSERT_NE(form.lastRead(), nullptr);
    const gauge::ReadOut read = *form.lastRead();
    controls.view.Clear();
    ASSERT_TRUE(form.OpenKeptRead(read));
    EXPECT_EQ(controls.view.RedLines(), std::vector<std::string>{" Внимание: поверка истекла 01.06.2026"});
}

}  // namespace
}  // namespace ork::form