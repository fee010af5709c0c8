/*
 * Holds the main window's controls and menu as constant tables and answers questions about them.
 * Parents and handlers are given by name, so a renamed entry has to be renamed wherever another
 * entry refers to it. The spans and pointers handed out lead into the tables themselves, which
 * last as long as the program, so callers need not copy or free them.
 */
#include "form/form_layout.h"

#include <algorithm>
#include <array>

namespace ork::form {

namespace {

using enum ControlKind;
constexpr Pointer kArrow = Pointer::Arrow;
constexpr Pointer kHand = Pointer::Hand;
constexpr Pointer kText = Pointer::Text;

// A control with a parent is placed from the group box's corner: RadioButton1 at 8, 16 in
// GroupBox2 at 352, 232 stands at 360, 248 in the window. Tab orders start again at 0 inside the
// group. Edit5, ScrollBar1 and CheckBox1 name no parent, so theirs are window places although they
// lie over GroupBox1. Button2 and Button3 start disabled, as do their menu items MPrint and MSave.
constexpr std::array kControls = std::to_array<ControlSpec>({
    {"Label1", Label, "", 8, 7, 50, 13, "Описание", "", kArrow, -1, true, false, 0, ""},
    {"Edit1", Edit, "", 96, 0, 377, 21, "", "", kArrow, 0, true, false, 0, ""},
    {"Label4", Label, "", 8, 32, 79, 13, "Номер прибора", "", kArrow, -1, true, false, 0, ""},
    {"Edit4", Edit, "", 96, 24, 249, 21, "", "", kArrow, 7, true, false, 0, ""},
    {"Label2", Label, "", 8, 55, 49, 13, "Оператор", "", kArrow, -1, true, false, 0, ""},
    {"Edit2", Edit, "", 96, 49, 249, 21, "", "", kArrow, 1, true, false, 0, ""},
    {"Label3", Label, "", 8, 80, 70, 13, "Дата и время", "", kArrow, -1, true, false, 0, ""},
    {"Edit3", Edit, "", 96, 73, 249, 21, "", "", kArrow, 2, true, false, 0, ""},
    {"RichEdit1", ReportView, "", 8, 96, 337, 257, "", "", kArrow, 11, true, false, 0, ""},
    // The file selector lies on the frame, not in it.
    {"GroupBox1", GroupBox, "", 352, 24, 121, 81, "Выбор файла", "", kArrow, 12, true, false, 0, ""},
    {"Edit5", Edit, "", 356, 48, 45, 21, "", "", kText, 8, true, false, 0, ""},
    {"ScrollBar1", ScrollBar, "", 401, 48, 17, 21, "", "", kHand, 10, true, false, 0, ""},
    {"CheckBox1", CheckBox, "", 358, 76, 92, 17, "Выбрать все", "", kHand, 9, true, false, 0, "CheckBox1Click"},
    {"Button1", Button, "", 352, 114, 121, 33, "Чтение данных", "Прочитать данные из памяти прибора", kHand, 3, true, false, 0, "Button1Click"},
    {"Button3", Button, "", 352, 154, 121, 33, "Сохранение", "Сохранить данные в текстовом файле", kHand, 5, false, false, 0, "Button3Click"},
    {"Button2", Button, "", 352, 194, 121, 33, "Печать", "Распечатать данные на принтере", kHand, 4, false, false, 0, "Button2Click"},
    {"GroupBox2", GroupBox, "", 352, 232, 121, 81, "формат печати", "", kArrow, 13, true, false, 0, ""},
    {"RadioButton1", RadioButton, "GroupBox2", 8, 16, 113, 17, "список", "", kArrow, 0, true, true, 0, "RadioButton1Click"},
    {"RadioButton2", RadioButton, "GroupBox2", 8, 32, 113, 17, "таблица", "", kArrow, 1, true, false, 0, "RadioButton2Click"},
    {"Label5", Label, "GroupBox2", 8, 52, 61, 13, "число строк", "", kArrow, -1, false, false, 0, ""},
    {"CSpinEdit1", SpinEdit, "GroupBox2", 72, 48, 41, 22, "", "", kText, 2, false, false, kRowsMaximum, ""},
    {"Button4", Button, "", 352, 320, 121, 33, "Выход", "Выйти из программы", kHand, 6, true, false, 0, "Button4Click"},
});

// Each parent stands before the items that name it, so a menu can be built in one pass. The
// shortcut's text and its word are separate entries and must be changed together: Ctrl+R is 0x4000
// + 82, the code of R, which makes 16466. Items that do the same as a button name the same
// handler, as MRead and Button1 do. MErase starts disabled and its two items start hidden.
constexpr std::array kMenu = std::to_array<MenuSpec>({
    {"MFile", "", "Файл", "", 0, false, false, true, true, ""},
    {"MRead", "MFile", "Прочитать", "Ctrl+R", 16466, false, false, true, true, "Button1Click"},
    {"MReadAll", "MFile", "Прочитать всё", "Ctrl+W", 16471, false, false, true, true, "MReadAllClick"},
    {"MPrint", "MFile", "Печатать", "Ctrl+P", 16464, false, false, false, true, "Button2Click"},
    {"MSave", "MFile", "Сохранить", "Ctrl+S", 16467, false, false, false, true, "Button3Click"},
    {"MArchive", "MFile", "Архив чтений...", "Ctrl+O", 16463, false, false, true, true, "MArchiveClick"},
    {"MNorms", "MFile", "Нормы толщины...", "", 0, false, false, true, true, "MNormsClick"},
    {"MScheme", "MFile", "Схема точек...", "", 0, false, false, true, true, "MSchemeClick"},
    {"MRegisters", "MFile", "Лаборатория и реестры...", "", 0, false, false, true, true, "MRegistersClick"},
    {"MErase", "MFile", "Стереть", "", 0, false, false, false, true, ""},
    {"MEraseSelected", "MErase", "Выбранный", "Ctrl+F8", 16503, false, false, false, false, "MEraseSelectedClick"},
    {"MEraseAll", "MErase", "Стереть всё", "Shift+Ctrl+F8", 24695, false, false, false, false, "MEraseAllClick"},
    {"N5", "MFile", "-", "", 0, false, false, true, true, ""},
    {"MExit", "MFile", "Выход", "F10", 121, false, false, true, true, "Button4Click"},
    {"MSettings", "", "Настройки", "", 0, false, false, true, true, ""},
    {"MUseIni", "MSettings", "Использовать ork.ini", "", 0, true, false, true, true, "MUseIniClick"},
    {"MSaveIni", "MSettings", "Сохранять настройки", "", 0, true, false, true, true, "MSaveIniClick"},
    {"MDelIni", "MSettings", "Удалить ork.ini", "", 0, false, false, true, true, "MDelIniClick"},
    {"M42", "MSettings", "Прибор v.4.2 и новее", "", 0, true, true, true, true, "M42Click"},
    {"MConnection", "MSettings", "Подключение...", "", 0, false, false, true, true, "MConnectionClick"},
    {"MHelp", "", "Справка", "", 0, false, false, true, true, ""},
    {"MAbout", "MHelp", "О программе", "F1", 112, false, false, true, true, "MAboutClick"},
    {"MContacts", "MHelp", "Контакты", "", 0, false, false, true, true, "MContactsClick"},
    {"MCheck", "MHelp", "Проверка подключения...", "", 0, false, false, true, true, "MCheckClick"},
});

}  // namespace

std::span<const ControlSpec> Controls() { return kControls; }

// The control's left is counted from the group's own edge. RadioButton1 is 113 wide at 8 in a
// group of 121, so it is cut to 121 - 8 - 2 = 111; CSpinEdit1 at 72 has 47 to spare and keeps its
// 41.
int WidthInsideGroup(const ControlSpec& control, const ControlSpec& group) {
    constexpr int kBorder = 2;
    return std::min(control.width, group.width - control.left - kBorder);
}

// The name must match exactly, case included; an unknown name gives nullptr, which the caller has
// to check for.
const ControlSpec* FindControl(std::string_view name) {
    const auto it = std::find_if(kControls.begin(), kControls.end(), [&](const ControlSpec& c) { return c.name == name; });
    return it != kControls.end() ? &*it : nullptr;
}

std::span<const MenuSpec> Menu() { return kMenu; }

// Found by looking for an item that names this one as parent, so a menu needs no mark of its own:
// MErase gives true, MExit false. An empty name gives true as well, since the entries of the menu
// bar have an empty parent.
bool OpensItems(std::string_view name) {
    return std::any_of(kMenu.begin(), kMenu.end(), [&](const MenuSpec& m) { return m.parent == name; });
}

std::optional<ShortcutKey> KeyOfShortcutWord(int word) {
    // Items without a shortcut carry the word 0, which must not become a key with code 0.
    if (word <= 0) return std::nullopt;
    // The low byte is the key and two higher bits are the modifiers; other bits are ignored. 24695
    // is 0x6077, which gives key 0x77 (F8) with Ctrl and Shift, while 121 gives F10 with neither.
    return ShortcutKey{word & 0xFF, (word & 0x4000) != 0, (word & 0x2000) != 0};
}

}  // namespace ork::form
