// The settings load, save and menu commands on a temporary folder, against a window that
// keeps its controls in plain fields.
#include "settings/settings_store.h"

#include <gtest/gtest.h>


#include <filesystem>

#include "gauge/cp1251.h"
#include "tests/link/fake_host.h"
#include "tests/support/temp_folder.h"

namespace ork::settings {
namespace {

using testing::ReadWholeFile;
using testing::TemporaryFolder;

// The window's controls as the settings see them, starting as the layout starts them.
struct Controls final : SettingsControls {
    // These starting values double as the expected results of a load that reads nothing: V42 and
    // the list on, the table off, 25 rows.
    bool useIni = false, saveIni = false, v42 = true;
    std::string description, operatorName, serialNumber;
    bool list = true, table = false;
    int rows = 25;
    bool rowsEnabled = false;
    int tableReactions = 0;  // RadioButton2Click runs
    std::string connection;  // the default

    bool UseIni() const override { return useIni; }
    void SetUseIni(bool c) override { useIni = c; }
    bool SaveIni() const override { return saveIni; }
    void SetSaveIni(bool c) override { saveIni = c; }
    bool V42() const override { return v42; }
    void SetV42(bool c) override { v42 = c; }
    std::string Description() const override { return description; }
    void SetDescription(const std::string& t) override { description = t; }
    std::string Operator() const override { return operatorName; }
    void SetOperator(const std::string& t) override { operatorName = t; }
    std::string SerialNumber() const override { return serialNumber; }
    void SetSerialNumber(const std::string& t) override { serialNumber = t; }
    bool List() const override { return list; }
    // Checking one layout clears the other, as with radio buttons, but unchecking leaves the other
    // alone, so both can end up off. The load case with List=0 and Table=0 relies on that.
    void SetList(bool c) override {
        if (c) table = false;
        list = c;
    }
    bool Table() const override { return table; }
    // The reaction runs only on a change from off to on, so the old state has to be tested before
    // table is assigned. Unchecking the table does not disable the rows again.
    void SetTable(bool c) override {
        if (c && !table) ++tableReactions, rowsEnabled = true;
        if (c) list = false;
        table = c;
    }
    int Rows() override { return rows; }
    // Out-of-range numbers are pulled to the nearest bound: a stored 40 becomes 25 and a stored 0
    // becomes 1.
    void SetRows(int v) override { rows = std::clamp(v, 1, 25); }
    void EnableRows() override { rowsEnabled = true; }
    std::string Connection() const override { return connection; }
    void SetConnection(const std::string& c) override { connection = c; }
};

// GoogleTest builds a new fixture for each test, so every test starts with its own folder, default
// controls and no messages shown. Stores are locals of the tests and go before the controls and
// boxes they were given.
class SettingsTest : public ::testing::Test {
protected:
    std::string Path() const { return folder.File("ork.ini"); }
    // Each call stands for one start of the program on the same file and controls. The last
    // argument is the program path that the save is expected to write under [Files] Main.
    SettingsStore Store() { return SettingsStore(controls, boxes, Path(), "/opt/ork/bin/ork"); }
    void WriteIni(const std::string& text) { folder.Write("ork.ini", text::EncodeCp1251(text)); }

    TemporaryFolder folder;
    Controls controls;
    link::ScriptedMessages boxes;
};

// Loading creates the missing file with no content. With SaveIni off, the save at exit must then
// leave it at zero bytes.
TEST_F(SettingsTest, FirstStartCreatesAnEmptyFileAndExitWritesNothing) {
    SettingsStore store = Store();
    store.Load();
    EXPECT_EQ(ReadWholeFile(Path()), "");
    EXPECT_TRUE(store.hasSettingsIni());
    EXPECT_FALSE(controls.useIni);
    EXPECT_FALSE(controls.saveIni);
    store.Save();
    EXPECT_EQ(ReadWholeFile(Path()), "");
}

// In the "values" case, 0x0A gives 10 rows, and Table=1 both clears the list and enables the rows.
// With both layouts stored as 1 the later setter call wins here, so the expected table also pins
// that Table is applied after List.
TEST_F(SettingsTest, LoadFollowsTheStoredValuesWhenUseIniIsOn) {
    const struct {
        const char* name;
        std::string file;
        bool v42;
        const char* operatorName;
        bool list, table, rowsEnabled;
        int rows;
    } cases[] = {
        {"use-ini alone: defaults", "[Settings]\r\nMUseIni=1\r\n", true, "", true, false, false, 25},
        {"use-ini off: nothing read", "[Settings]\r\nMUseIni=0\r\nM42=0\r\n[Header]\r\nOperator=Иванов\r\n", true, "",
         true, false, false, 25},
        {"values", "[Settings]\r\nMUseIni=1\r\nM42=0\r\n[Header]\r\nOperator=Иванов\r\n[PrintFormat]\r\nList=0\r\nTable=1\r\nStrings=0x0A\r\n",
         false, "Иванов", false, true, true, 10},
        {"rows above 25", "[Settings]\r\nMUseIni=1\r\n[PrintFormat]\r\nStrings=40\r\n", true, "", true, false, false, 25},
        {"rows 0", "[Settings]\r\nMUseIni=1\r\n[PrintFormat]\r\nStrings=0\r\n", true, "", true, false, false, 1},
        {"rows a word", "[Settings]\r\nMUseIni=1\r\n[PrintFormat]\r\nStrings=many\r\n", true, "", true, false, false, 25},
        {"both layouts on: table", "[Settings]\r\nMUseIni=1\r\n[PrintFormat]\r\nList=1\r\nTable=1\r\n", true, "", false, true,
         true, 25},
        {"both off: neither", "[Settings]\r\nMUseIni=1\r\n[PrintFormat]\r\nList=0\r\nTable=0\r\n", true, "", false, false,
         false, 25},
        {"a switch stored as a word: its default", "[Settings]\r\nMUseIni=2\r\nM42=yes\r\n", true, "", true, false, false, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the controls go back to their defaults first; otherwise
        // values loaded by the previous case would hide a key that was not read.
        controls = Controls();
        WriteIni(c.file);
        SettingsStore store = Store();
        store.Load();
        EXPECT_EQ(controls.v42, c.v42);
        EXPECT_EQ(controls.operatorName, c.operatorName);
        EXPECT_EQ(controls.list, c.list);
        EXPECT_EQ(controls.table, c.table);
        EXPECT_EQ(controls.rowsEnabled, c.rowsEnabled);
        EXPECT_EQ(controls.rows, c.rows);
    }
}

// The stored switch MSaveIni=1 is what lets the save run; MUseIni is absent, so the load takes
// that switch and leaves the header and print values alone.
TEST_F(SettingsTest, SaveWritesEveryKeyInItsOrder) {
    WriteIni("; kept\r\n[Settings]\r\nMSaveIni=1\r\nMine=x\r\n");
    SettingsStore store = Store();
    store.Load();
    EXPECT_TRUE(controls.saveIni);
    EXPECT_FALSE(controls.useIni);
    controls.description = "Резервуар";
    controls.operatorName = "";
    controls.serialNumber = "0042";
    controls.v42 = false;
    controls.list = false;
    controls.table = true;
    controls.rows = 12;
    store.Save();
    // M42 lands after Mine=x because a new key goes behind the last entry of its section, while
    // the comment and the unknown key survive. An empty operator is still written as a bare key.
    // The connection is at its default and has no key in the file, so no [Link] section appears.
    EXPECT_EQ(ReadWholeFile(Path()),
              text::EncodeCp1251("; kept\r\n[Settings]\r\nMSaveIni=1\r\nMine=x\r\nM42=0\r\n"
                                 "[Files]\r\nMain=/opt/ork/bin/ork\r\n"
                                 "[Header]\r\nDescription=Резервуар\r\nOperator=\r\nSerial_number=0042\r\n"
                                 "[PrintFormat]\r\nList=0\r\nTable=1\r\nStrings=12\r\n"));
    EXPECT_FALSE(store.hasSettingsIni()) << "released after the save";

    // Saved without MUseIni: the next start loads none of it.
    controls = Controls();
    // A second store on the same file plays the next program start.
    SettingsStore next = Store();
    next.Load();
    EXPECT_EQ(controls.description, "");
    EXPECT_TRUE(controls.saveIni);
}

// Each switch flips its check and writes at once, without waiting for the save at exit. Because
// switching off leaves the stored 1 in place, the following start finds UseIni checked again.
TEST_F(SettingsTest, UseIniAndSaveIniWriteOnlyTheirOwnKeyAndOnlyWhenSwitchedOn) {
    SettingsStore store = Store();
    store.Load();
    store.SwitchUseIni();
    EXPECT_TRUE(controls.useIni);
    EXPECT_EQ(ReadWholeFile(Path()), "[Settings]\r\nMUseIni=1\r\n");
    EXPECT_EQ(controls.operatorName, "") << "nothing is loaded now";
    store.SwitchUseIni();
    EXPECT_FALSE(controls.useIni);
    EXPECT_EQ(ReadWholeFile(Path()), "[Settings]\r\nMUseIni=1\r\n") << "switching off writes nothing";
    store.SwitchSaveIni();
    EXPECT_EQ(ReadWholeFile(Path()), "[Settings]\r\nMUseIni=1\r\nMSaveIni=1\r\n");

    controls = Controls();
    SettingsStore next = Store();
    next.Load();
    EXPECT_TRUE(controls.useIni) << "the stored 1 checks it again";
    EXPECT_TRUE(controls.saveIni);
}

TEST_F(SettingsTest, DeletingTheFile) {
    WriteIni("[Settings]\r\nMSaveIni=1\r\n");
    SettingsStore store = Store();
    store.Load();
    // The scripted answer has to be set before the call that asks for it.
    boxes.answers = {MessageAnswer::No};
    store.DeleteSettingsFile();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Внимание! Файл, содержащий текущие настройки программы, \nБУДЕТ УДАЛЁН. Продолжить?");
    EXPECT_EQ(boxes.shown[0].caption, "Подтвердите удаление файла");
    EXPECT_EQ(boxes.shown[0].flags, kMbYesNo | kMbIconWarning | kMbDefButton2);
    EXPECT_TRUE(std::filesystem::exists(Path()));

    boxes.answers = {MessageAnswer::Yes};
    store.DeleteSettingsFile();
    EXPECT_FALSE(std::filesystem::exists(Path()));
    boxes.answers = {MessageAnswer::Yes};
    store.DeleteSettingsFile();
    // Three calls asked one question each: No, Yes, Yes. A failure message for the file already
    // gone would have made it four.
    EXPECT_EQ(boxes.shown.size(), 3u) << "no file: no message at all";

    // MSaveIni still checked: the exit save makes the file again, with the save's keys only.
    store.Save();
    // The save does not write the switch itself, even while it is checked, so the recreated file
    // lacks it.
    const std::string text = ReadWholeFile(Path());
    EXPECT_EQ(text.find("MSaveIni"), std::string::npos);
    EXPECT_NE(text.find("[Files]\r\nMain=/opt/ork/bin/ork\r\n"), std::string::npos);
}

TEST_F(SettingsTest, AReadOnlyFileIsNeitherDeletedNorWritten) {
    WriteIni("[Settings]\r\nMSaveIni=1\r\n");
    // The file is locked only after it has been written, since the fixture could not fill it
    // afterwards.
    testing::MakeReadOnly(Path());
    SettingsStore store = Store();
    store.Load();
    boxes.answers = {MessageAnswer::Yes};
    store.DeleteSettingsFile();
    // The question came first, so the last box shown is the failure message.
    EXPECT_EQ(boxes.shown.back().text, "Не удаётся удалить файл. \n Возможно, он доступен только для чтения.");
    EXPECT_TRUE(std::filesystem::exists(Path()));
    try {
        store.Save();
        ADD_FAILURE() << "the save wrote a read-only file";
    } catch (const IniWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + Path() + ".");
    }
    EXPECT_EQ(ReadWholeFile(Path()), "[Settings]\r\nMSaveIni=1\r\n");
    EXPECT_TRUE(store.hasSettingsIni()) << "not released after a failed save";
}

TEST_F(SettingsTest, AFileThatCannotBeCreatedAtStart) {
    // A path below a plain file cannot be created, which makes the load fail without depending on
    // permissions.
    const std::string notAFolder = folder.Write("plain", "x");
    SettingsStore store(controls, boxes, notAFolder + "/ork.ini", "/opt/ork/bin/ork");
    store.Load();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Не удаётся открыть файл ork.ini");
    EXPECT_FALSE(store.hasSettingsIni());
    controls.saveIni = true;
    store.Save();  // nothing to save into
    // Cleared by hand so that the next switch turns it on, the direction that writes.
    controls.saveIni = false;
    EXPECT_THROW(store.SwitchSaveIni(), IniWriteError) << "switching it on tries to create the file";
    // The check changes before the write, so the exception leaves it set.
    EXPECT_TRUE(controls.saveIni) << "the item is checked already";
}

// The port is loaded although MUseIni is missing, unlike the header and print values.
TEST_F(SettingsTest, TheLinkIsReadAtStartAndWrittenByTheSave) {
    WriteIni("[Settings]\r\nMSaveIni=1\r\n[Link]\r\nPort=serial:/dev/ttyUSB0\r\n");
    SettingsStore store = Store();
    store.Load();
    EXPECT_EQ(controls.connection, "serial:/dev/ttyUSB0");
    controls.connection = "demo";
    store.Save();
    EXPECT_NE(ReadWholeFile(Path()).find("[Link]\r\nPort=demo\r\n"), std::string::npos);

    // Back to the default: the key is there, so it is written.
    store.Load();
    // The successful save released the file, so the store was loaded again before this second
    // save.
    controls.connection = "auto";
    store.Save();
    EXPECT_NE(ReadWholeFile(Path()).find("[Link]\r\nPort=auto\r\n"), std::string::npos);
}

}  // namespace
}  // namespace ork::settings
