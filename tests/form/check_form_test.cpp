// The connection check's window below any toolkit: its text, a line a step with the step's
// state and the verdict set apart; its test read, during which it cannot be closed or read
// again; its copy and its second check.
#include "form/check_form.h"

#include <gtest/gtest.h>

#include <map>

namespace ork::form {
namespace {

using Status = check::CheckLine::Status;

// Builds a report the way a check would hand it over, from the steps given and an optional
// problem. An empty what means nothing is wrong: Cause::None and a closing "Итог" line with status
// Note. A non-empty what gives Cause::NothingAttached and a closing line of status Problem that
// carries what and cure. The verdict line goes in last, after the step lines.
check::CheckReport Report(std::vector<check::CheckLine> lines, std::string what = {}, std::string cure = {}) {
    check::CheckReport report;
    report.lines = std::move(lines);
    report.what = std::move(what);
    report.cure = std::move(cure);
    // Set before the verdict line is built, because that line takes its words and its status from
    // report.ok().
    report.cause = report.what.empty() ? check::Cause::None : check::Cause::NothingAttached;
    report.lines.push_back({"Итог", report.ok() ? "всё в порядке" : report.what, report.cure,
                            report.ok() ? Status::Note : Status::Problem});
    return report;
}

TEST(CheckText, AStepALineWithItsStateAndTheVerdictSetApart) {
    // A case without a read checks the text of the check alone. A case with one has the outcome
    // added first, so its expected text has a further "Чтение файла 0" step above the verdict, and
    // the verdict itself reworded to say whether the gauge answered.
    const struct {
        const char* name;
        check::CheckReport report;
        std::optional<check::ReadOutcome> read;
        std::string text;
    } cases[] = {
        {"all well",
         Report({{"Подключение «Демонстрационный прибор» (по умолчанию)", "встроенный демонстрационный прибор", "", Status::Ok}}),
         std::nullopt,
         "Программа ork 1.0, Linux\n\n"
         "Подключение «Демонстрационный прибор» (по умолчанию): в порядке\n    встроенный демонстрационный прибор\n\n"
         "Итог: всё в порядке\n"},
        {"a problem and a note",
         Report({{"Библиотека FTDI (libftd2xx.so)", "не найдена; для подключения через порт она не нужна", "", Status::Note},
                 {"Мосты FTDI на шине USB", "ни одного", "проверьте кабель", Status::Problem}},
                "Прибор не подключён: нет ни одного последовательного порта FTDI", "проверьте кабель"),
         std::nullopt,
         "Программа ork 1.0, Linux\n\n"
         "Библиотека FTDI (libftd2xx.so): к сведению\n    не найдена; для подключения через порт она не нужна\n"
         "Мосты FTDI на шине USB: неполадка\n    ни одного\n    Что сделать: проверьте кабель\n\n"
         "Итог: Прибор не подключён: нет ни одного последовательного порта FTDI\nЧто сделать: проверьте кабель\n"},
        {"the gauge answered the test read",
         Report({{"Порт /dev/ttyUSB0", "FTDI", "", Status::Ok}}), check::ReadOutcome{true, 256, "", "", true},
         "Программа ork 1.0, Linux\n\n"
         "Порт /dev/ttyUSB0: в порядке\n    FTDI\n"
         "Чтение файла 0: в порядке\n    прибор ответил (256 байт)\n\n"
         "Итог: всё в порядке, прибор отвечает\n"},
        {"the gauge was silent",
         Report({{"Порт /dev/ttyUSB0", "FTDI", "", Status::Ok}}),
         check::ReadOutcome{false, 0, "Ошибка чтения порта", "", true},
         "Программа ork 1.0, Linux\n\n"
         "Порт /dev/ttyUSB0: в порядке\n    FTDI\n"
         "Чтение файла 0: неполадка\n    прибор не ответил: Ошибка чтения порта\n"
         "    Что сделать: включите прибор; прибору старше v4.2 снимите отметку «Прибор v.4.2 и новее»\n\n"
         "Итог: Прибор не ответил на чтение файла 0: Ошибка чтения порта\n"
         "Что сделать: включите прибор; прибору старше v4.2 снимите отметку «Прибор v.4.2 и новее»\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, since the cases are const and AddReadOutcome changes the report it is given.
        check::CheckReport report = c.report;
        if (c.read) check::AddReadOutcome(report, *c.read);
        EXPECT_EQ(CheckText(report, "Программа ork 1.0, Linux"), c.text);
    }
}

// Records what the form asks of its window. Each text is appended rather than overwritten, so a
// test can count the updates and look at the one shown while a read is still running.
class FakeCheckControls final : public CheckControls {
public:
    FakeCheckControls() {
        // Starts from the layout's own states, so a control the form leaves alone still reads as
        // the layout has it.
        for (const DialogControlSpec& control : CheckLayout().controls) enabled[std::string(control.name)] = control.enabled;
    }
    void SetText(std::string_view t) override { texts.emplace_back(t); }
    void SetEnabled(std::string_view name, bool on) override { enabled[std::string(name)] = on; }
    void CopyToClipboard(std::string_view t) override { clipboard = t; }
    void Close() override { ++closed; }

    std::vector<std::string> texts;
    std::map<std::string, bool> enabled;
    std::string clipboard;
    int closed = 0;
};

// Shows the form in the constructor, which already runs one check: every test body starts with
// checks at 1 and one text in controls.texts.
class CheckFormTest : public ::testing::Test {
protected:
    CheckFormTest() {
        form.FormShow();
    }

    // Declared before form, which is constructed with a reference to it.
    FakeCheckControls controls;
    int checks = 0;
    // Runs inside the read callback, the one moment when the window is held. Left empty, the read
    // simply succeeds with 256 bytes.
    std::function<void()> duringTheRead;
    CheckForm form{controls,
                   {[this] {
                        // The count goes into the step's detail, so a text tells which check it
                        // came from: "проверка 2" can only be the second.
                        ++checks;
                        return Report({{"Порт /dev/ttyUSB0", "проверка " + std::to_string(checks), "", Status::Ok}});
                    },
                    [this] {
                        if (duringTheRead) duringTheRead();
                        return check::ReadOutcome{true, 256, "", "", true};
                    },
                    "ork"}};
};

// The buttons wait while the gauge is read, the window cannot be closed meanwhile, and a
// click that reaches the form anyway starts nothing; the read's line then joins a fresh check.
TEST_F(CheckFormTest, TheTestReadHoldsTheWindowUntilItEnds) {
    ASSERT_EQ(controls.texts.size(), 1u);
    int reads = 0;
    duringTheRead = [&] {
        ++reads;
        for (const char* button : {"ReadButton", "AgainButton", "CopyButton", "CloseButton"}) {
            EXPECT_FALSE(controls.enabled[button]) << button;
        }
        EXPECT_FALSE(form.MayClose());
        EXPECT_NE(controls.texts.back().find("Пробное чтение файла 0: идёт..."), std::string::npos);
        // Called directly, past the disabled buttons. A nested read would run this hook again and
        // raise reads above 1, and a nested check would raise checks above 2.
        form.CloseButtonClick();
        form.ReadButtonClick();
        form.AgainButtonClick();
        EXPECT_EQ(controls.closed, 0);
    };
    EXPECT_TRUE(form.Handle("ReadButtonClick"));
    EXPECT_EQ(reads, 1);
    // One check when the window was shown and one for the read, whose line is added to the new
    // report and not to the old one.
    EXPECT_EQ(checks, 2);
    for (const char* button : {"ReadButton", "AgainButton", "CopyButton", "CloseButton"}) {
        EXPECT_TRUE(controls.enabled[button]) << button;
    }
    EXPECT_TRUE(form.MayClose());
    EXPECT_EQ(controls.texts.back(), form.text());
    EXPECT_NE(form.text().find("Порт /dev/ttyUSB0: в порядке\n    проверка 2\nЧтение файла 0: в порядке\n"), std::string::npos)
        << form.text();
    EXPECT_NE(form.text().find("Итог: всё в порядке, прибор отвечает"), std::string::npos);
}

TEST_F(CheckFormTest, CopyTakesTheWholeTextAndAgainChecksAnew) {
    EXPECT_TRUE(form.Handle("CopyButtonClick"));
    EXPECT_EQ(controls.clipboard, form.text());
    EXPECT_TRUE(form.Handle("AgainButtonClick"));
    EXPECT_EQ(checks, 2);
    EXPECT_NE(form.text().find("проверка 2"), std::string::npos);
    EXPECT_TRUE(form.Handle("CloseButtonClick"));
    EXPECT_EQ(controls.closed, 1);
    // Handle returns false for a name it has no handler for.
    EXPECT_FALSE(form.Handle("NoSuchClick"));
}

}  // namespace
}  // namespace ork::form
