// The operator's settings in "ork.ini": loaded at the end of the window's creation, saved by
// the exit command, and governed by the three commands of the "Настройки" menu.
#pragma once

#include <optional>
#include <string>

#include "ui/message_boxes.h"
#include "settings/ini_file.h"

namespace ork::settings {

// What the settings read and set on the window.
class SettingsControls {
public:
    virtual ~SettingsControls() = default;

    virtual bool UseIni() const = 0;  // check marks of MUseIni, MSaveIni, M42
    virtual void SetUseIni(bool checked) = 0;
    virtual bool SaveIni() const = 0;
    virtual void SetSaveIni(bool checked) = 0;
    virtual bool V42() const = 0;
    virtual void SetV42(bool checked) = 0;
    virtual std::string Description() const = 0;  // Edit1, Edit2, Edit4
    virtual void SetDescription(const std::string& text) = 0;
    virtual std::string Operator() const = 0;
    virtual void SetOperator(const std::string& text) = 0;
    virtual std::string SerialNumber() const = 0;
    virtual void SetSerialNumber(const std::string& text) = 0;
    // The layout buttons form one group: checking one unchecks the other and runs its click
    // reaction; unchecking runs nothing, and both may end up unchecked.
    virtual bool List() const = 0;
    virtual void SetList(bool checked) = 0;
    virtual bool Table() const = 0;
    virtual void SetTable(bool checked) = 0;
    virtual int Rows() = 0;                  // CSpinEdit1 (a text that is no number reads 1)
    virtual void SetRows(int value) = 0;     // kept within 1..25 by the field
    virtual void EnableRows() = 0;           // CSpinEdit1
    // How the gauge is reached; empty: the program's default, which a file need not name.
    virtual std::string Connection() const = 0;
    virtual void SetConnection(const std::string& connection) = 0;
};

// The connection a settings file chooses, as the window would take it at its start; empty
// when the file names none (or is not there).
std::string SettingsConnection(const std::string& settingsPath);

inline constexpr const char* kCannotOpenMessage = "Не удаётся открыть файл ork.ini";
inline constexpr const char* kCannotDeleteMessage = "Не удаётся удалить файл. \n Возможно, он доступен только для чтения.";

class SettingsStore {
public:
    // `programPath`: the full path of the running program, which the save records.
    SettingsStore(SettingsControls& controls, MessageBoxes& messages, std::string settingsPath, std::string programPath,
                  std::string appTitle = "ork")
        : controls_(controls), messages_(messages), settingsPath_(std::move(settingsPath)),
          programPath_(std::move(programPath)), appTitle_(std::move(appTitle)) {}

    void Load();
    void Save();  // throws IniWriteError, leaving the keys after the failed one unwritten
    void SwitchUseIni();
    void SwitchSaveIni();
    void DeleteSettingsFile();
    // Sets the connection and writes it into the file at once (auto too, so that the file
    // says what was chosen); throws IniWriteError when the file cannot be written.
    void KeepConnection(const std::string& connection);

    bool hasSettingsIni() const { return settingsIni_.has_value(); }

private:
    void ShowMessage(const std::string& text) { messages_.Show(text, appTitle_, kMbOk); }
    void Switch(bool checked, void (SettingsControls::*set)(bool), const char* key);

    SettingsControls& controls_;
    MessageBoxes& messages_;
    std::string settingsPath_;
    std::string programPath_;
    std::string appTitle_;
    std::optional<IniFile> settingsIni_;
};

}  // namespace ork::settings
