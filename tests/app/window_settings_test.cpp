// The window with a real "ork.ini" in a temporary folder.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "gauge/cp1251.h"
#include "tests/app/window_fixture.h"
#include "tests/support/temp_folder.h"

namespace ork::app {
namespace {

using testing::ReadWholeFile;

// Runs the main window against a settings file written to a temporary folder, checking what
// loading puts into the controls and what gets written back. Each test passes the file's text to
// Start, which wires the script-answered message boxes, a connection recorder and the file path
// before creating the form. The test then drives the widgets and reads the file again. The window
// is a local of the test body, so it is destroyed before the fixture's gauge, boxes and list that
// it uses.
class WindowSettings : public ::testing::Test {
protected:
    // A window made as the program makes it, on the settings file `text`.
    std::unique_ptr<QtForm1> Start(const std::string& text) {
        // The literals are UTF-8 while the file is CP1251, so Cyrillic values are encoded here,
        // and expected ones again when a saved file is searched.
        folder.Write("ork.ini", ork::text::EncodeCp1251(text));
        auto window = std::make_unique<QtForm1>(gauge, false);
        ork::form::TForm1& form = window->Form();
        form.SetMessageBoxes(boxes);
        // Set ahead of the load, so the connection named in the file is recorded too: Port=demo
        // gives exactly one entry, "demo".
        form.connectionChanged = [this](const std::string& c) { connections.push_back(c); };
        form.UseSettingsFile(folder.File("ork.ini"), "/usr/bin/ork");
        form.FormCreate();
        return window;
    }

    testing::TemporaryFolder folder;
    link::DemoPort gauge{link::DemoGaugeModel()};
    link::ScriptedMessages boxes;
    std::vector<std::string> connections;
};

TEST_F(WindowSettings, TheLoadSetsTheControlsAndTheirReactions) {
    auto window = Start("[Settings]\r\nMUseIni=1\r\nM42=0\r\n[Header]\r\nDescription=Бак\r\nSerial_number=12\r\n"
                      "[PrintFormat]\r\nTable=1\r\nStrings=7\r\n[Link]\r\nPort=demo\r\n");
    EXPECT_TRUE(window->MUseIni->isChecked());
    EXPECT_FALSE(window->M42->isChecked());
    EXPECT_EQ(window->Edit1->text(), "Бак");
    EXPECT_EQ(window->Edit4->text(), "12");
    EXPECT_TRUE(window->RadioButton2->isChecked());
    EXPECT_FALSE(window->RadioButton1->isChecked());
    EXPECT_TRUE(window->Label5->isEnabled()) << "the table's click reaction ran";
    EXPECT_TRUE(window->CSpinEdit1->isEnabled());
    EXPECT_EQ(window->CSpinEdit1->value(), 7);
    EXPECT_EQ(connections, std::vector<std::string>{"demo"});
    EXPECT_EQ(window->windowTitle(), "Толщиномер ОРВЕН-К5 (v4.2) — демо");
}

TEST_F(WindowSettings, BothLayoutsOffLeaveNeitherButtonChecked) {
    auto window = Start("[Settings]\r\nMUseIni=1\r\n[PrintFormat]\r\nList=0\r\nTable=0\r\n");
    EXPECT_FALSE(window->RadioButton1->isChecked());
    EXPECT_FALSE(window->RadioButton2->isChecked());
    EXPECT_EQ(window->Form().PrintInputs().layout, output::PrintLayout::Neither);
    EXPECT_FALSE(window->CSpinEdit1->isEnabled());
}

TEST_F(WindowSettings, ExitSavesTheCloseBoxDoesNot) {
    auto window = Start("[Settings]\r\nMSaveIni=1\r\n");
    window->Edit2->setText("Петров");
    window->show();
    window->close();
    // Byte for byte the starting text: closing the window wrote nothing, despite MSaveIni=1 and
    // the edited field.
    EXPECT_EQ(ReadWholeFile(folder.File("ork.ini")), "[Settings]\r\nMSaveIni=1\r\n");
    window->show();
    QTest::mouseClick(window->Button4, Qt::LeftButton);
    const std::string saved = ReadWholeFile(folder.File("ork.ini"));
    EXPECT_NE(saved.find("Main=/usr/bin/ork\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Operator=" + ork::text::EncodeCp1251("Петров") + "\r\n"), std::string::npos);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowSettings, AFailedSaveShowsTheErrorAndKeepsTheWindowOpen) {
    auto window = Start("[Settings]\r\nMSaveIni=1\r\n");
    // Only after Start, which itself has to write the file.
    testing::MakeReadOnly(folder.File("ork.ini"));
    window->show();
    QTest::mouseClick(window->Button4, Qt::LeftButton);
    // Fatal, because the next lines index the first box.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Unable to write to " + folder.File("ork.ini") + ".");
    EXPECT_EQ(boxes.shown[0].caption, "ork");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowSettings, TheMenuSwitchesSetTheirMarkOnceAndWriteTheirKey) {
    auto window = Start("");
    window->MUseIni->trigger();
    // A checkable QAction flips its own mark when triggered; a handler flipping it again would
    // leave it unchecked here.
    EXPECT_TRUE(window->MUseIni->isChecked());
    EXPECT_EQ(ReadWholeFile(folder.File("ork.ini")), "[Settings]\r\nMUseIni=1\r\n");
    window->MUseIni->trigger();
    EXPECT_FALSE(window->MUseIni->isChecked());
    // With no M42 key in the file the mark starts set, so the first trigger clears it.
    window->M42->trigger();
    EXPECT_FALSE(window->M42->isChecked());
    window->M42->trigger();
    EXPECT_TRUE(window->M42->isChecked());
}

}  // namespace
}  // namespace ork::app
