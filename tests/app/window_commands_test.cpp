// What the window does with the operator's input: reads, availability of the commands, the
// file scroller, select-all, the exit.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include "app/qt_archive_window.h"
#include "app/qt_check_window.h"
#include "archive/read_archive.h"
#include "link/link_error.h"
#include "tests/app/window_fixture.h"
#include "tests/support/temp_folder.h"

namespace ork::app {
namespace {

using form::ScrollCode;

// Runs one read that succeeds and then one that fails on the same window, since the second half is
// about what the first leaves behind.
TEST_F(WindowTest, ADemoReadFillsTheViewAndMakesTheCommandsAvailable) {
    window.Edit5->setText("7");
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    const auto lines = Lines();
    // ASSERT rather than EXPECT, because the checks below index into lines and call back(), which
    // a short view would not survive.
    ASSERT_GT(lines.size(), 30u);
    EXPECT_EQ(lines[2], " Прибор:  ОРВЕН-К5");
    EXPECT_EQ(lines[4], " Номер файла памяти : 7");
    EXPECT_EQ(lines[7], "       1)   12.3 мм");
    // The total counts its own line as well: a view of 37 lines ends with the number 37.
    EXPECT_EQ(lines.back(), "Всего строк " + std::to_string(lines.size()));
    EXPECT_FALSE(window.Edit3->text().isEmpty()) << "the date and time of the read";
    EXPECT_TRUE(form.reportComplete());
    for (QWidget* w : {static_cast<QWidget*>(window.Button2), static_cast<QWidget*>(window.Button3)}) EXPECT_TRUE(w->isEnabled());
    for (QAction* a : {window.MPrint, window.MSave, window.MEraseSelected, window.MEraseAll}) EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(window.MEraseSelected->isVisible());
    EXPECT_TRUE(window.MErase->menuAction()->isEnabled());

    // A later failed read leaves them available.
    gauge.faults().deviceCount = 0;
    // The failed read replaces the report instead of adding to it, so exactly two lines are left
    // in the view.
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Пожалуйста, подождите...", "Не найдено ни одного подключённого прибора"}));
    // Colour belongs to a line: the error is red while the wait line above it keeps the ordinary
    // text colour.
    EXPECT_EQ(window.RichEdit1->ColorOfLine(1), TextColor::Red);
    EXPECT_EQ(window.RichEdit1->ColorOfLine(0), TextColor::WindowText);
    EXPECT_TRUE(boxes.shown.empty()) << "the silent abort shows nothing";
    EXPECT_TRUE(window.Button2->isEnabled());
    EXPECT_TRUE(window.MEraseAll->isEnabled());
}

// The same keys are pressed before and after a read. That they work afterwards shows that the
// earlier silence came from unavailable commands and not from missing shortcuts.
TEST_F(WindowTest, ShortcutsRunOnlyAvailableCommands) {
    // Qt delivers shortcuts to the active window, so without this step the first half would pass
    // for the wrong reason.
    ShowActive();
    for (auto key : {Qt::Key_P, Qt::Key_S}) QTest::keyClick(&window, key, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_F8, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(printers.shown, 0);
    EXPECT_EQ(saveDialog.shown, 0);
    EXPECT_TRUE(boxes.shown.empty()) << "no erase question";

    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);  // read all
    // Reading all by the shortcut also ticks the select-all box, as if the operator had chosen all
    // files.
    EXPECT_TRUE(window.CheckBox1->isChecked());
    EXPECT_TRUE(form.reportComplete());
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(printers.shown, 1);
    EXPECT_EQ(saveDialog.shown, 1);
    // The answer has to be queued before the key press, because the erase question is asked while
    // the key is being handled. No declines it.
    boxes.answers = {MessageAnswer::No};
    QTest::keyClick(&window, Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Подтвердите полное стирание");
}

// The field steps through 0 to 9 and wraps. LineUp and PageUp add one, and a result above 9
// becomes 0: 9 gives 0, 15 gives 0. LineDown and PageDown subtract one, and a result outside 0 to
// 9 becomes 9: 0 gives 9, and 15 gives 14 and so 9. Going up has no lower limit, so -5 becomes -4.
// The other codes do not step but rewrite the number plainly, "07" as "7". An empty field becomes
// 0 even on LineUp.
TEST_F(WindowTest, FileScrollerSteps) {
    const struct {
        const char* text;
        ScrollCode code;
        const char* after;
    } cases[] = {
        {"", ScrollCode::LineUp, "0"},       {"", ScrollCode::EndScroll, "0"},   {"9", ScrollCode::LineUp, "0"},
        {"0", ScrollCode::LineDown, "9"},    {"4", ScrollCode::LineUp, "5"},     {"4", ScrollCode::PageUp, "5"},
        {"4", ScrollCode::PageDown, "3"},    {"-5", ScrollCode::LineUp, "-4"},   {"-5", ScrollCode::LineDown, "9"},
        {"15", ScrollCode::LineUp, "0"},     {"15", ScrollCode::LineDown, "9"},  {"07", ScrollCode::EndScroll, "7"},
        {"8", ScrollCode::LineUp, "9"},      {"8", ScrollCode::PageUp, "9"},     {"1", ScrollCode::LineDown, "0"},
        {"9", ScrollCode::LineDown, "8"},    {"10", ScrollCode::LineDown, "9"},  {"-1", ScrollCode::LineUp, "0"},
        {" 3 ", ScrollCode::ThumbTrack, "3"}, {"3", ScrollCode::Top, "3"},       {"3", ScrollCode::Bottom, "3"},
    };
    for (const auto& c : cases) {
        window.Edit5->setText(c.text);
        // The handler is run through RunHandler, as the other tests here do, so that an error in
        // it would end up in boxes.shown and be caught by the check after the loop.
        form.RunHandler([&] { form.ScrollBar1Scroll(c.code); });
        EXPECT_EQ(window.Edit5->text().toStdString(), c.after) << "\"" << c.text << "\" with " << int(c.code);
    }
    // Empty, negative, padded and too large entries are all accepted without a message; text that
    // is no number is the case that follows.
    EXPECT_TRUE(boxes.shown.empty());

    window.Edit5->setText("abc");
    form.RunHandler([&] { form.ScrollBar1Scroll(ScrollCode::LineUp); });
    // The entry stays as typed, so the operator can correct it after reading the message.
    EXPECT_EQ(window.Edit5->text(), "abc");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "«abc» — не целое число");
    EXPECT_EQ(boxes.shown[0].flags, kMbIconError);
}

// A scroll bar's own value falls when its upper arrow is pressed, while the file number must rise.
// This goes through the real widget, so it covers the mapping from slider action to scroll code,
// which the table test above bypasses.
TEST_F(WindowTest, TheScrollersUpperArrowCountsUp) {
    window.Edit5->setText("4");
    window.ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepSub);  // what the upper arrow does
    EXPECT_EQ(window.Edit5->text(), "5");
    window.ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(window.Edit5->text(), "4");
}

// The number survives being disabled, so clearing the box brings back the file chosen before, here
// 6.
TEST_F(WindowTest, SelectAllDisablesTheFileSelector) {
    window.Edit5->setText("6");
    // click() rather than setChecked(), so that the box behaves as it does under the operator's
    // mouse.
    window.CheckBox1->click();
    EXPECT_FALSE(window.Edit5->isEnabled());
    EXPECT_FALSE(window.ScrollBar1->isEnabled());
    EXPECT_EQ(window.Edit5->text(), "6");
    window.CheckBox1->click();
    EXPECT_TRUE(window.Edit5->isEnabled());
    EXPECT_TRUE(window.ScrollBar1->isEnabled());
}

TEST_F(WindowTest, ReadAfterReadingFileThreeTheLedgerKeepsThatFile) {
    window.Edit5->setText("3");
    // The read is what puts 3 into the ledger. The two steps after it take the field to 4 and 5,
    // and the ledger must still name the file that was read.
    form.RunHandler([&] { form.Button1Click(); });
    form.RunHandler([&] { form.ScrollBar1Scroll(ScrollCode::LineUp); });
    form.RunHandler([&] { form.ScrollBar1Scroll(ScrollCode::LineUp); });
    EXPECT_EQ(window.Edit5->text(), "5");
    EXPECT_EQ(form.ledger().firstFile, 3) << "the scroller never writes the ledger";
}

TEST_F(WindowTest, AnExceptionInAHandlerIsShownAndTheProgramGoesOn) {
    // RunHandler catches the exception and shows its what() text unchanged, under the program's
    // name as caption.
    form.RunHandler([] { throw std::runtime_error("Unable to write to /x/ork.ini."); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Unable to write to /x/ork.ini.");
    EXPECT_EQ(boxes.shown[0].caption, "ork");
    // CommandAborted is the exception to that rule: it ends the handler without a box, so the
    // count stays at 1.
    form.RunHandler([] { throw link::CommandAborted(link::LinkError::Read); });
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(WindowTest, AboutAndContacts) {
    window.MAbout->trigger();
    window.MContacts->trigger();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "О программе ork.exe");
    // rfind with position 0 can match only at the start, so this is a prefix check, and the text
    // may go on after it.
    EXPECT_EQ(boxes.shown[0].text.rfind(
                  "Сервисная программа для работы с памятью данных толщиномера ОРВЕН-К5: \nсчитывание через USB, "
                  "сохранение, печать, стирание из памяти прибора.\nВнимание! \nПрограмма совместима только с версией "
                  "микропрограммы прибора v.4.0 и новее. \n",
                  0),
              0u);
    EXPECT_EQ(boxes.shown[0].flags, kMbIconInformation);
    EXPECT_EQ(boxes.shown[1].caption, "Контактная информация");
    // It says where to write: the repository's tracker, as the README's section says.
    EXPECT_NE(boxes.shown[1].text.find("трекер задач (Issues) репозитория ork"), std::string::npos);
    EXPECT_NE(boxes.shown[1].text.find("«Reporting a problem»"), std::string::npos);
    // And where the package put that file, which the package check finds there.
    EXPECT_NE(boxes.shown[1].text.find("/usr/share/doc/ork/README.md.gz"), std::string::npos);
    EXPECT_EQ(boxes.shown[1].flags, kMbIconInformation);
}

// The menu item runs the check the program gives the form and shows its lines.
// "Проверка подключения..." opens the check's window over the main window: the check's text,
// selectable, the test read of file 0 through the window's link, the whole text copied, and
// Esc closing it.
TEST_F(WindowTest, TheConnectionCheckWindowFromTheMenu) {
    std::string origin;
    // A fixed report stands in for the real check, so the window's text can be compared exactly.
    // The argument is kept to see which origin the form passes.
    form.SetConnectionCheck([&origin](const std::string& from) {
        origin = from;
        check::CheckReport report;
        report.lines.push_back({"Подключение «Демонстрационный прибор» (" + from + ")", "встроенный", "", check::CheckLine::Status::Ok});
        report.lines.push_back({"Итог", "всё в порядке", "", check::CheckLine::Status::Note});
        return report;
    });
    EXPECT_EQ(window.MCheck->text(), "Проверка подключения...");
    std::string first, afterRead, copied;
    bool selectable = false;
    // Queued before the menu item is triggered, because trigger() blocks in the modal window. The
    // timer fires inside that window's event loop, and the Escape at its end lets trigger()
    // return.
    QTimer::singleShot(0, [&] {
        auto* check = qobject_cast<QtCheckWindow*>(QApplication::activeModalWidget());
        if (check == nullptr) return ADD_FAILURE() << "no check window";
        EXPECT_EQ(check->windowTitle(), "Проверка подключения");
        EXPECT_EQ(check->parentWidget(), &window);
        first = check->CheckText->toPlainText().toStdString();
        selectable = check->CheckText->isReadOnly() &&
                     (check->CheckText->textInteractionFlags() & Qt::TextSelectableByKeyboard) != 0;
        QTest::mouseClick(check->findChild<QPushButton*>("ReadButton"), Qt::LeftButton);
        // Taken straight after the click, so the test read must have finished by the time the
        // click returns.
        afterRead = check->CheckText->toPlainText().toStdString();
        QTest::mouseClick(check->findChild<QPushButton*>("CopyButton"), Qt::LeftButton);
        copied = QGuiApplication::clipboard()->text().toStdString();
        QTest::keyClick(check, Qt::Key_Escape);
    });
    window.MCheck->trigger();  // returns once the window is closed
    EXPECT_EQ(origin, "по умолчанию");
    EXPECT_TRUE(selectable);
    // An Ok line is shown as its name, a colon and the words for its status, with the detail
    // indented below. A Note line has its detail straight after the colon.
    EXPECT_NE(first.find("Подключение «Демонстрационный прибор» (по умолчанию): в порядке\n    встроенный\n\nИтог: всё в порядке"),
              std::string::npos)
        << first;
    // The test read adds its own entry above the summary, and the summary itself is extended to
    // say that the gauge answers.
    EXPECT_NE(afterRead.find("Чтение файла 0: в порядке\n    прибор ответил (256 байт)\n\nИтог: всё в порядке, прибор отвечает"),
              std::string::npos)
        << afterRead;
    EXPECT_EQ(copied, afterRead);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(window.Button1->isEnabled()) << "the commands are back after the test read";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WindowTest, TheReportViewIsAListOfLines) {
    RichReportView& view = *window.RichEdit1;
    view.Add("one");
    view.Add("two\nthree");
    // Text with a line break counts as two lines, and they are counted before Flush as well as
    // after it.
    EXPECT_EQ(view.Count(), 3);
    view.Flush();
    EXPECT_EQ(view.Count(), 3);
    EXPECT_EQ(view.Line(2), "three");
    // An index past the last line gives an empty string, not a failure.
    EXPECT_EQ(view.Line(3), "");
    // The colour applies to lines added from now on; the three already there are not repainted.
    view.SetColor(TextColor::Red);
    view.Add("error");
    view.SetColor(TextColor::WindowText);
    view.Add("after");
    // The amber holds for this one line, and the next Add returns to the colour set before without
    // another SetColor.
    view.AddCautioned("within the error");
    view.Add("plain again");
    EXPECT_EQ(view.ColorOfLine(3), TextColor::Red);
    EXPECT_EQ(view.ColorOfLine(4), TextColor::WindowText);
    EXPECT_EQ(view.ColorOfLine(5), TextColor::Amber);
    EXPECT_EQ(view.ColorOfLine(6), TextColor::WindowText);
    view.Clear();
    EXPECT_EQ(view.Count(), 0);
}

// The archive window, left open beside the main window, lists each read as it is kept.
TEST_F(WindowTest, AnOpenArchiveWindowListsEachReadAsItIsKept) {
    testing::TemporaryFolder folder;
    const archive::ReadArchive archive(folder.path());
    form.SetArchiveWindow([&] { window.ShowArchive(archive.folder()); });
    // The form hands over each finished read and the archive stores it with the label "demo"; the
    // window learns of it without being reopened.
    form.SetReadKeeper([&archive](const gauge::ReadOut& read) { return archive.Keep({read, "demo"}); });
    form.Click("MArchiveClick");
    ASSERT_NE(window.archiveWindow(), nullptr);
    // The model is taken once and used through both reads, so the window has to update this same
    // model and not replace it.
    const QAbstractItemModel& rows = *window.archiveWindow()->ReadList->model();
    EXPECT_EQ(rows.rowCount(), 0);
    window.Edit5->setText("3");
    form.RunHandler([&] { form.Button1Click(); });
    EXPECT_EQ(rows.rowCount(), 1);
    form.RunHandler([&] { form.MReadAllClick(); });
    // The row count is asserted first because the cells below are read from rows 0 and 1.
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.index(0, 2).data().toString(), "0-9") << "the newest first";
    EXPECT_EQ(rows.index(1, 2).data().toString(), "3");
    // The folder is local to this test, so the window that lists it is closed before it goes.
    window.archiveWindow()->close();
}

// Builds its own port and window, because the demo caption depends on the constructor's second
// argument.
TEST(DemoWindow, TheCaptionSaysDemo) {
    link::DemoPort gauge(link::DemoGaugeModel());
    QtForm1 window(gauge, true);
    EXPECT_EQ(window.windowTitle(), "Толщиномер ОРВЕН-К5 (v4.2) — демо");
}

}  // namespace
}  // namespace ork::app

namespace ork::app {
namespace {

// The file is written from the view's present text, not from the read data, so a line typed after
// the read is saved too.
TEST_F(WindowTest, SaveWritesTheViewAsShownEditsIncluded) {
    testing::TemporaryFolder folder;
    ChosenSaveDialog dialog;
    // The chosen path has no extension; the file is looked for below as report.txt.
    dialog.path = folder.File("report");
    form.SetSaveDialog(dialog);
    window.Edit5->setText("7");
    form.RunHandler([&] { form.Button1Click(); });
    window.RichEdit1->append("typed by the operator");
    form.RunHandler([&] { form.Button3Click(); });
    const std::string saved = testing::ReadWholeFile(folder.File("report.txt"));
    // The comparison is by bytes, which fixes the encoding and the CRLF line ends along with the
    // text.
    EXPECT_EQ(saved.rfind(std::string(45, '_') + "\r\n \r\n \xCF\xF0\xE8\xE1\xEE\xF0:", 0), 0u);
    // The total stays 37 although the typed line makes one more: saving does not recount.
    EXPECT_NE(saved.find("\xC2\xF1\xE5\xE3\xEE \xF1\xF2\xF0\xEE\xEA 37\r\ntyped by the operator\r\n"), std::string::npos);
}

// The print handler decides for itself whether there is a report; an enabled button is not enough.
TEST_F(WindowTest, PrintRefusesUntilAReadOutDescribesTheView) {
    // Calls the handler directly, since a click on the button would do nothing before the first
    // read.
    form.RunHandler([&] { form.Button2Click(); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Нет данных для печати. Прочитайте данные из прибора.");
    EXPECT_EQ(printers.shown, 0);

    form.RunHandler([&] { form.MReadAllClick(); });
    form.RunHandler([&] { form.Button2Click(); });
    EXPECT_EQ(printers.shown, 1);

    gauge.faults().answerLimit = 10;  // a failed read leaves the print command enabled...
    form.RunHandler([&] { form.MReadAllClick(); });
    EXPECT_TRUE(window.Button2->isEnabled());
    form.RunHandler([&] { form.Button2Click(); });
    EXPECT_EQ(printers.shown, 1) << "...but nothing is printed from the failed read's view";
    EXPECT_EQ(boxes.shown.back().text, "Нет данных для печати. Прочитайте данные из прибора.");
}

// The rows field matters for the table layout alone, so it and its label follow the choice of
// RadioButton2.
TEST_F(WindowTest, PrintFormatControls) {
    window.RadioButton2->click();
    EXPECT_TRUE(window.Label5->isEnabled());
    EXPECT_TRUE(window.CSpinEdit1->isEnabled());
    EXPECT_EQ(form.PrintInputs().layout, output::PrintLayout::Table);
    window.CSpinEdit1->setValue(7);
    EXPECT_EQ(form.PrintInputs().rows, 7);
    // A rows entry that is no whole number reads as 1, and the field then shows 1.
    window.CSpinEdit1->findChild<QLineEdit*>()->setText("");
    // PrintInputs also writes to the window: on an empty entry it returns 1 and puts 1 into the
    // field, in place of the 7 set before.
    EXPECT_EQ(form.PrintInputs().rows, 1);
    EXPECT_EQ(window.CSpinEdit1->text(), "1");
    window.RadioButton1->click();
    EXPECT_FALSE(window.Label5->isEnabled());
    EXPECT_FALSE(window.CSpinEdit1->isEnabled());
    EXPECT_EQ(form.PrintInputs().layout, output::PrintLayout::List);
}

}  // namespace
}  // namespace ork::app
