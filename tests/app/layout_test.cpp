// The window's layout: every control under its name, where the layout puts it, with its
// caption, hint, tab order and state at start.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QScrollBar>
#include <QSpinBox>

#include "app/window_rules.h"
#include "tests/app/window_fixture.h"

namespace ork::app {
namespace {

struct ControlCase {
    const char* name;
    QRect geometry;
    const char* caption;  // "" for none
    const char* hint;
    bool enabled;
};

QString CaptionOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    return {};
}

TEST_F(WindowTest, ControlsStandWhereTheLayoutPutsThem) {
    const ControlCase cases[] = {
        {"Label1", {8, 7, 50, 13}, "Описание", "", true},
        {"Edit1", {96, 0, 377, 21}, "", "", true},
        {"Label4", {8, 32, 79, 13}, "Номер прибора", "", true},
        {"Edit4", {96, 24, 249, 21}, "", "", true},
        {"Label2", {8, 55, 49, 13}, "Оператор", "", true},
        {"Edit2", {96, 49, 249, 21}, "", "", true},
        {"Label3", {8, 80, 70, 13}, "Дата и время", "", true},
        {"Edit3", {96, 73, 249, 21}, "", "", true},
        {"RichEdit1", {8, 96, 337, 257}, "", "", true},
        {"GroupBox1", {352, 24, 121, 81}, "Выбор файла", "", true},
        {"Edit5", {356, 48, 45, 21}, "", "", true},
        {"ScrollBar1", {401, 48, 17, 21}, "", "", true},
        {"CheckBox1", {358, 76, 92, 17}, "Выбрать все", "", true},
        {"Button1", {352, 114, 121, 33}, "Чтение данных", "Прочитать данные из памяти прибора", true},
        {"Button3", {352, 154, 121, 33}, "Сохранение", "Сохранить данные в текстовом файле", false},
        {"Button2", {352, 194, 121, 33}, "Печать", "Распечатать данные на принтере", false},
        {"GroupBox2", {352, 232, 121, 81}, "формат печати", "", true},
        {"RadioButton1", {8, 16, 113, 17}, "список", "", true},
        {"RadioButton2", {8, 32, 113, 17}, "таблица", "", true},
        {"Label5", {8, 52, 61, 13}, "число строк", "", false},
        {"CSpinEdit1", {72, 48, 41, 22}, "", "", false},
        {"Button4", {352, 320, 121, 33}, "Выход", "Выйти из программы", true},
    };
    const QFontMetrics metrics(form.font());
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* widget = form.findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.geometry);
        EXPECT_EQ(CaptionOf(widget), QString::fromUtf8(c.caption));
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(widget->isEnabled(), c.enabled);
        if (qobject_cast<QLabel*>(widget) != nullptr) {
            EXPECT_LE(metrics.horizontalAdvance(CaptionOf(widget)), c.geometry.width()) << "the caption fits";
        }
    }
    EXPECT_EQ(form.GroupBox2->findChild<QRadioButton*>("RadioButton1"), form.RadioButton1) << "inside GroupBox2";
    EXPECT_TRUE(form.RadioButton1->isChecked());
    EXPECT_FALSE(form.RadioButton2->isChecked());
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_EQ(form.CSpinEdit1->minimum(), 1);
    EXPECT_EQ(form.CSpinEdit1->maximum(), 25);
    EXPECT_EQ(form.CSpinEdit1->value(), 25);
    EXPECT_EQ(form.windowTitle(), "Толщиномер ОРВЕН-К5 (v4.2)");
    EXPECT_EQ(form.RichEdit1->Count(), 0);
    for (QWidget* w : {static_cast<QWidget*>(form.Button1), static_cast<QWidget*>(form.CheckBox1),
                       static_cast<QWidget*>(form.ScrollBar1)}) {
        EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor) << w->objectName().toStdString();
    }
    EXPECT_EQ(form.Edit5->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(form.CSpinEdit1->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(WindowTest, TabGoesThroughTheControlsInTheirOrder) {
    ShowActive();
    const char* order[] = {"Edit1", "Edit2", "Edit3", "Button1", "Button2", "Button3", "Button4", "Edit4",
                           "Edit5", "CheckBox1", "ScrollBar1", "RichEdit1", "RadioButton1", "CSpinEdit1"};
    // Button2 and Button3 are disabled until a read, so Tab passes them by; so are the spin
    // field's siblings in the group: the checked radio button takes the group's turn.
    form.Button2->setEnabled(true);
    form.Button3->setEnabled(true);
    form.CSpinEdit1->setEnabled(true);
    form.Edit1->setFocus();
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // The spin field passes its focus to the text field inside it.
        const QString name = focused->objectName().isEmpty() || focused->parentWidget() == form.CSpinEdit1
                                 ? focused->parentWidget()->objectName()
                                 : focused->objectName();
        EXPECT_EQ(name.toStdString(), order[i]) << "after " << order[i - 1];
    }
}

TEST_F(WindowTest, EveryControlIsFullyVisibleInTheWindowsFont) {
    ShowActive();
    for (QWidget* control : form.centralWidget()->findChildren<QWidget*>()) {
        if (control->objectName().isEmpty()) continue;  // the parts of a control
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_EQ(QFontInfo(control->font()).pixelSize(), 10);
        // Captions fit their control, the indicator of a check or radio button included.
        if (qobject_cast<QAbstractButton*>(control) != nullptr && qobject_cast<QPushButton*>(control) == nullptr) {
            EXPECT_LE(control->sizeHint().width(), control->width());
            EXPECT_LE(control->sizeHint().height(), control->height() + 1);
        }
    }
    // A group's frame and title leave its controls uncovered: the frame is drawn around
    // them and the title within the frame's top line, above the first control.
    for (QGroupBox* group : {form.GroupBox1, form.GroupBox2}) {
        SCOPED_TRACE(group->objectName().toStdString());
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        const QRect frame = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group);
        const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        EXPECT_NEAR(frame.top(), title.center().y(), 1) << "the title sits in the frame's top line";
        for (QWidget* control : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            SCOPED_TRACE(control->objectName().toStdString());
            // What the control shows (its caption, its field) lies within the frame's lines.
            const QRect shown(control->pos(), control->size().boundedTo(control->sizeHint()));
            EXPECT_TRUE(frame.adjusted(1, 1, -1, -1).contains(shown));
            EXPECT_GT(shown.top(), title.bottom());
        }
    }
}

TEST_F(WindowTest, ControlsKeepTheirPlacesWhenTheWindowIsResized) {
    form.resize(900, 700);
    EXPECT_EQ(form.Button4->geometry(), QRect(352, 320, 121, 33));
    EXPECT_EQ(form.RichEdit1->geometry(), QRect(8, 96, 337, 257));
}

// A shortcut as the platform's shortcut word stores it: Ctrl 0x4000 and Shift 0x2000 added
// to the virtual-key code (letters as their capitals, F1 from 0x70).
QKeySequence FromShortcutWord(int word) {
    if (word == 0) return {};
    const int key = word & 0xFF;
    QKeyCombination combination(key >= 0x70 && key <= 0x87 ? Qt::Key(Qt::Key_F1 + key - 0x70) : Qt::Key(key));
    Qt::KeyboardModifiers modifiers;
    if (word & 0x4000) modifiers |= Qt::ControlModifier;
    if (word & 0x2000) modifiers |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(modifiers, combination.key()));
}

struct MenuCase {
    const char* name;
    const char* caption;
    int shortcutWord;
    const char* shortcutShown;
    bool enabled;
    bool visible;
    int checked;  // -1: not checkable
};

TEST_F(WindowTest, MenuItemsWithCaptionsShortcutsAndStates) {
    const MenuCase cases[] = {
        {"MRead", "Прочитать", 16466, "Ctrl+R", true, true, -1},
        {"MReadAll", "Прочитать всё", 16471, "Ctrl+W", true, true, -1},
        {"MPrint", "Печатать", 16464, "Ctrl+P", false, true, -1},
        {"MSave", "Сохранить", 16467, "Ctrl+S", false, true, -1},
        {"MEraseSelected", "Выбранный", 16503, "Ctrl+F8", false, false, -1},
        {"MEraseAll", "Стереть всё", 24695, "Shift+Ctrl+F8", false, false, -1},
        {"MExit", "Выход", 121, "F10", true, true, -1},
        {"MUseIni", "Использовать ork.ini", 0, "", true, true, 0},
        {"MSaveIni", "Сохранять настройки", 0, "", true, true, 0},
        {"MDelIni", "Удалить ork.ini", 0, "", true, true, -1},
        {"M42", "Прибор v.4.2 и новее", 0, "", true, true, 1},
        {"MAbout", "О программе", 112, "F1", true, true, -1},
        {"MContacts", "Контакты", 0, "", true, true, -1},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* action = form.findChild<QAction*>(c.name);
        ASSERT_NE(action, nullptr);
        // The menu shows the text after a tab as the item's shortcut.
        EXPECT_EQ(action->text().section('\t', 0, 0), QString::fromUtf8(c.caption));
        EXPECT_EQ(action->text().section('\t', 1), QString::fromUtf8(c.shortcutShown));
        EXPECT_EQ(action->shortcut(), FromShortcutWord(c.shortcutWord));
        EXPECT_EQ(action->isEnabled(), c.enabled);
        EXPECT_EQ(action->isVisible(), c.visible);
        EXPECT_EQ(action->isCheckable() ? int(action->isChecked()) : -1, c.checked);
    }
    QStringList bar;
    for (QAction* a : form.menuBar()->actions()) bar << a->text();
    EXPECT_EQ(bar, QStringList({"Файл", "Настройки", "Справка"}));
    QStringList file;
    for (QAction* a : form.MFile->actions()) file << (a->isSeparator() ? "-" : a->text().section('\t', 0, 0));
    EXPECT_EQ(file, QStringList({"Прочитать", "Прочитать всё", "Печатать", "Сохранить", "Стереть", "-", "Выход"}));
    EXPECT_FALSE(form.MErase->menuAction()->isEnabled());
}

TEST(WindowPlacement, ByTheScreensSize) {
    const struct {
        int width, height, left, top;
    } cases[] = {{1024, 768, 171, 192}, {1920, 1080, 320, 270}, {800, 600, 134, 150}, {1366, 768, 228, 192}};
    for (const auto& c : cases) {
        const WindowPlacement place = PlaceWindow(c.width, c.height);
        EXPECT_EQ(place.left, c.left) << c.width << "x" << c.height;
        EXPECT_EQ(place.top, c.top) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace ork::app
