/*
 * Carries the operator's settings between the window's controls and the ini file. Load sets
 * settingsIni_ and fills the controls, Save writes them back and clears it, and the menu switches
 * and KeepConnection write single keys at once, setting it themselves when it is empty.
 * SettingsConnection needs no window: it reads the connection under the same key as Load.
 */
#include "settings/settings_store.h"

#include <filesystem>
#include <fstream>

#include "platform/atomic_file.h"

namespace ork::settings {

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kHeader = "Header";
constexpr const char* kPrintFormat = "PrintFormat";
constexpr const char* kFiles = "Files";
constexpr const char* kLink = "Link";

bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(platform::PathFromUtf8(path), ignored);
}

bool CreateEmpty(const std::string& path) {
    std::ofstream file(platform::PathFromUtf8(path), std::ios::binary | std::ios::trunc);
    return file.good();
}

}  // namespace

std::string SettingsConnection(const std::string& settingsPath) {
    if (settingsPath.empty() || !Exists(settingsPath)) return {};
    return IniFile(settingsPath).ReadString(kLink, "Port", "");
}

void SettingsStore::Load() {
    // On failure settingsIni_ stays unset, and Save then writes nothing unless a switch or
    // KeepConnection sets it first.
    if (!Exists(settingsPath_) && !CreateEmpty(settingsPath_)) {
        ShowMessage(kCannotOpenMessage);
        return;
    }
    const IniFile& ini = settingsIni_.emplace(settingsPath_);
    controls_.SetUseIni(ini.ReadBool(kSettings, "MUseIni", false));
    controls_.SetSaveIni(ini.ReadBool(kSettings, "MSaveIni", false));
    controls_.SetConnection(ini.ReadString(kLink, "Port", ""));
    // The two marks and the connection above load in any case; the rest replaces the controls'
    // contents only when MUseIni is checked.
    if (controls_.UseIni()) {
        controls_.SetV42(ini.ReadBool(kSettings, "M42", true));
        controls_.SetDescription(ini.ReadString(kHeader, "Description", ""));
        controls_.SetOperator(ini.ReadString(kHeader, "Operator", ""));
        controls_.SetSerialNumber(ini.ReadString(kHeader, "Serial_number", ""));
        controls_.SetList(ini.ReadBool(kPrintFormat, "List", true));
        controls_.SetTable(ini.ReadBool(kPrintFormat, "Table", false));
        controls_.SetRows(ini.ReadInteger(kPrintFormat, "Strings", 25));
    }
    // Stands outside the condition because Table may be checked without the file having said so.
    if (controls_.Table()) controls_.EnableRows();
}

void SettingsStore::Save() {
    if (!settingsIni_ || !controls_.SaveIni()) return;
    IniFile& ini = *settingsIni_;
    ini.WriteString(kFiles, "Main", programPath_);
    ini.WriteString(kHeader, "Description", controls_.Description());
    ini.WriteString(kHeader, "Operator", controls_.Operator());
    ini.WriteString(kHeader, "Serial_number", controls_.SerialNumber());
    ini.WriteBool(kSettings, "M42", controls_.V42());
    ini.WriteBool(kPrintFormat, "List", controls_.List());
    ini.WriteBool(kPrintFormat, "Table", controls_.Table());
    ini.WriteInteger(kPrintFormat, "Strings", controls_.Rows());
    // The connection is a key of our own: a plain run leaves the file with the usual keys.
    if (!controls_.Connection().empty() || ini.HasKey(kLink, "Port")) {
        // An empty connection overwrites a stored one, which would otherwise come back at the next
        // start.
        ini.WriteString(kLink, "Port", controls_.Connection());
    }
    // A second Save now does nothing; after a failed write this line is not reached, so Save can
    // be tried again.
    settingsIni_.reset();  // every write is on the disk already
}

// Unchecking writes nothing, so the stored "1" checks the item again at the next start;
// checking makes the file when the start could not, and stores "1".
void SettingsStore::Switch(bool checked, void (SettingsControls::*set)(bool), const char* key) {
    (controls_.*set)(!checked);
    // The mark is set before the write, so it stays changed when WriteBool throws.
    if (checked) return;
    if (!settingsIni_) settingsIni_.emplace(settingsPath_);
    settingsIni_->WriteBool(kSettings, key, true);
}

void SettingsStore::SwitchUseIni() { Switch(controls_.UseIni(), &SettingsControls::SetUseIni, "MUseIni"); }

void SettingsStore::SwitchSaveIni() { Switch(controls_.SaveIni(), &SettingsControls::SetSaveIni, "MSaveIni"); }

void SettingsStore::KeepConnection(const std::string& connection) {
    if (!settingsIni_) settingsIni_.emplace(settingsPath_);
    // Goes to the file whatever MSaveIni says and leaves the controls alone. Save later writes
    // controls_.Connection() over this key, so the two must agree for the choice to last.
    settingsIni_->WriteString(kLink, "Port", connection);
}

void SettingsStore::DeleteSettingsFile() {
    if (messages_.Show("Внимание! Файл, содержащий текущие настройки программы, \nБУДЕТ УДАЛЁН. Продолжить?",
                       "Подтвердите удаление файла", kMbYesNo | kMbIconWarning | kMbDefButton2) != MessageAnswer::Yes) {
        return;
    }
    if (!Exists(settingsPath_)) return;
    std::error_code error;
    // A file marked read-only stays, as Windows keeps it.
    if (!platform::IsWritableFile(settingsPath_) || !std::filesystem::remove(platform::PathFromUtf8(settingsPath_), error)) {
        // Also reached when the file has vanished since the check above, as remove returns false
        // for a missing file.
        ShowMessage(kCannotDeleteMessage);
    }
}

}  // namespace ork::settings
