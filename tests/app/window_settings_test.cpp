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

class WindowSettings : public ::testing::Test {
protected:
    // A window made as the program makes it, on the settings file `text`.
    std::unique_ptr<TForm1> Start(const std::string& text) {
        folder.Write("ork.ini", ork::text::EncodeCp1251(text));
        auto form = std::make_unique<TForm1>(gauge, false);
        form->SetMessageBoxes(boxes);
        form->connectionChanged = [this](const std::string& c) { connections.push_back(c); };
        form->UseSettingsFile(folder.File("ork.ini"), "/usr/bin/ork");
        form->FormCreate();
        return form;
    }

    testing::TemporaryFolder folder;
    link::DemoPort gauge{link::DemoGaugeModel()};
    link::ScriptedMessages boxes;
    std::vector<std::string> connections;
};

TEST_F(WindowSettings, TheLoadSetsTheControlsAndTheirReactions) {
    auto form = Start("[Settings]\r\nMUseIni=1\r\nM42=0\r\n[Header]\r\nDescription=Бак\r\nSerial_number=12\r\n"
                      "[PrintFormat]\r\nTable=1\r\nStrings=7\r\n[Link]\r\nPort=demo\r\n");
    EXPECT_TRUE(form->MUseIni->isChecked());
    EXPECT_FALSE(form->M42->isChecked());
    EXPECT_EQ(form->Edit1->text(), "Бак");
    EXPECT_EQ(form->Edit4->text(), "12");
    EXPECT_TRUE(form->RadioButton2->isChecked());
    EXPECT_FALSE(form->RadioButton1->isChecked());
    EXPECT_TRUE(form->Label5->isEnabled()) << "the table's click reaction ran";
    EXPECT_TRUE(form->CSpinEdit1->isEnabled());
    EXPECT_EQ(form->CSpinEdit1->value(), 7);
    EXPECT_EQ(connections, std::vector<std::string>{"demo"});
    EXPECT_EQ(form->windowTitle(), "Толщиномер ОРВЕН-К5 (v4.2) — демо");
}

TEST_F(WindowSettings, BothLayoutsOffLeaveNeitherButtonChecked) {
    auto form = Start("[Settings]\r\nMUseIni=1\r\n[PrintFormat]\r\nList=0\r\nTable=0\r\n");
    EXPECT_FALSE(form->RadioButton1->isChecked());
    EXPECT_FALSE(form->RadioButton2->isChecked());
    EXPECT_EQ(form->PrintInputs().layout, output::PrintLayout::Neither);
    EXPECT_FALSE(form->CSpinEdit1->isEnabled());
}

TEST_F(WindowSettings, ExitSavesTheCloseBoxDoesNot) {
    auto form = Start("[Settings]\r\nMSaveIni=1\r\n");
    form->Edit2->setText("Петров");
    form->show();
    form->close();
    EXPECT_EQ(ReadWholeFile(folder.File("ork.ini")), "[Settings]\r\nMSaveIni=1\r\n");
    form->show();
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    const std::string saved = ReadWholeFile(folder.File("ork.ini"));
    EXPECT_NE(saved.find("Main=/usr/bin/ork\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Operator=" + ork::text::EncodeCp1251("Петров") + "\r\n"), std::string::npos);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WindowSettings, AFailedSaveShowsTheErrorAndKeepsTheWindowOpen) {
    auto form = Start("[Settings]\r\nMSaveIni=1\r\n");
    testing::MakeReadOnly(folder.File("ork.ini"));
    form->show();
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Unable to write to " + folder.File("ork.ini") + ".");
    EXPECT_EQ(boxes.shown[0].caption, "ork");
    EXPECT_TRUE(form->isVisible());
}

TEST_F(WindowSettings, TheMenuSwitchesSetTheirMarkOnceAndWriteTheirKey) {
    auto form = Start("");
    form->MUseIni->trigger();
    EXPECT_TRUE(form->MUseIni->isChecked());
    EXPECT_EQ(ReadWholeFile(folder.File("ork.ini")), "[Settings]\r\nMUseIni=1\r\n");
    form->MUseIni->trigger();
    EXPECT_FALSE(form->MUseIni->isChecked());
    form->M42->trigger();
    EXPECT_FALSE(form->M42->isChecked());
    form->M42->trigger();
    EXPECT_TRUE(form->M42->isChecked());
}

}  // namespace
}  // namespace ork::app
