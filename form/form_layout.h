// The window's layout and menu as data, free of any toolkit: every front end builds its
// controls and menu items from these tables, and tests check each front end against them.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace ork::form {

inline constexpr std::string_view kWindowCaption = "Толщиномер ОРВЕН-К5 (v4.2)";
inline constexpr std::string_view kDemoCaptionSuffix = " — демо";
// The caption of the error box and of the settings' messages.
inline constexpr std::string_view kApplicationTitle = "ork";
// The box the connection check shows its findings in.
inline constexpr std::string_view kCheckCaption = "Проверка подключения";
// The dialog that chooses the connection.
inline constexpr std::string_view kConnectionCaption = "Подключение";
// Above the field of "Подключение..." that takes a port the list lacks.
inline constexpr std::string_view kOtherPortPrompt = "Или порт по имени (например, COM7 или /dev/ttyUSB1):";
// The outer size, frame included, in screen pixels at any pixel density.
inline constexpr int kOuterWidth = 491;
inline constexpr int kOuterHeight = 414;
inline constexpr int kFontPixels = 10;  // "MS Sans Serif"
// The rows field of the print format.
inline constexpr int kRowsMinimum = 1;
inline constexpr int kRowsMaximum = 25;

enum class ControlKind { Label, Edit, ReportView, GroupBox, ScrollBar, CheckBox, Button, RadioButton, SpinEdit };
enum class Pointer { Arrow, Hand, Text };

struct ControlSpec {
    std::string_view name;
    ControlKind kind;
    std::string_view parent;  // empty: the window; else the group box it lies in
    int left, top, width, height;
    std::string_view caption;  // a label's, a button's, a group's; empty for none
    std::string_view hint;     // shown as a tool tip
    Pointer pointer;
    int tabOrder;  // -1: takes no focus by Tab
    bool enabled;
    bool checked;  // a check box or radio button at start
    int value;     // a spin field at start
    std::string_view onClick;  // the form's handler of a click (TForm1::Click runs it); empty for none
};

// In the layout's order: the left column first, then the right one, each from the top down.
std::span<const ControlSpec> Controls();
const ControlSpec* FindControl(std::string_view name);

// A control of a group box ends inside the box's border, two pixels short of its right edge
// at most, so that it never paints over the frame.
int WidthInsideGroup(const ControlSpec& control, const ControlSpec& group);

struct MenuSpec {
    std::string_view name;
    std::string_view parent;    // empty: the menu bar
    std::string_view caption;   // "-": a separator line
    std::string_view shortcut;  // as the menu shows it ("Shift+Ctrl+F8"); empty for none
    int shortcutWord;           // the platform's word: virtual key + Ctrl 0x4000 + Shift 0x2000
    bool checkable;
    bool checked;
    bool enabled;
    bool visible;
    std::string_view onClick;  // the form's handler of a choice of the item; empty for none
};

// In the menu's order; an item that other items name as parent opens them.
std::span<const MenuSpec> Menu();
bool OpensItems(std::string_view name);

// A shortcut word taken apart: the virtual-key code (letters as capitals, F1 from 0x70).
struct ShortcutKey {
    int virtualKey;
    bool ctrl;
    bool shift;
};
std::optional<ShortcutKey> KeyOfShortcutWord(int word);

}  // namespace ork::form
