// The window built from the form's tables: every control and menu item where the layout puts
// it, with its caption, hint, pointer, tab order and state at start.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <algorithm>
#include <map>
#include <vector>

#include "app/rich_report_view.h"
#include "app/qt_form1.h"
#include "form/form_layout.h"
#include "output/qt/qt_text.h"

namespace ork::app {

namespace {

using form::ControlKind;

// A frame with its title set into its top line, as the platform's group box draws it; the
// controls inside keep their places below the title.
constexpr const char* kGroupBoxStyle =
    "QGroupBox { border: 1px solid palette(mid); margin-top: 6px; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 7px; padding: 0 1px; }";

// The widget comes out bare: BuildControls gives it its name, place, font and state. The parent
// passed to the constructor owns it. The nullptr at the end answers a kind with no case here, and
// BuildControls uses the result unchecked, so a new kind in the table needs its own case.
QWidget* MakeControl(const form::ControlSpec& entry, QWidget* parent) {
    const QString caption = QtText(entry.caption);
    switch (entry.kind) {
        case ControlKind::Label: return new QLabel(caption, parent);
        case ControlKind::Edit: return new QLineEdit(parent);
        case ControlKind::ReportView: return new RichReportView(parent);
        case ControlKind::GroupBox: {
            auto* group = new QGroupBox(caption, parent);
            group->setStyleSheet(kGroupBoxStyle);
            return group;
        }
        case ControlKind::ScrollBar: {
            auto* bar = new QScrollBar(Qt::Vertical, parent);
            bar->setRange(-1000, 1000);  // the position is of no account, only the notifications
            bar->setValue(0);
            // QScrollBar takes no focus by default; this lets Tab or a click reach it and the
            // keyboard work it.
            bar->setFocusPolicy(Qt::StrongFocus);
            return bar;
        }
        case ControlKind::CheckBox: return new QCheckBox(caption, parent);
        case ControlKind::Button: return new QPushButton(caption, parent);
        case ControlKind::RadioButton: return new QRadioButton(caption, parent);
        case ControlKind::SpinEdit: {
            auto* spin = new QSpinBox(parent);
            // QSpinBox clamps a value to the range it has at that moment, so the range is set
            // here, before BuildControls gives the starting value.
            spin->setRange(form::kRowsMinimum, form::kRowsMaximum);
            return spin;
        }
    }
    return nullptr;
}

Qt::CursorShape CursorOf(form::Pointer pointer) {
    switch (pointer) {
        case form::Pointer::Hand: return Qt::PointingHandCursor;
        case form::Pointer::Text: return Qt::IBeamCursor;
        case form::Pointer::Arrow: break;
    }
    return Qt::ArrowCursor;
}

// An entry without a key yields an empty sequence, which leaves the menu item with no shortcut.
QKeySequence KeySequenceOf(int shortcutWord) {
    const auto key = form::KeyOfShortcutWord(shortcutWord);
    if (!key) return {};
    // Codes 0x70 to 0x87 are the function keys F1 to F24, which Qt numbers from Key_F1: 0x77 is 7
    // above 0x70 and becomes Key_F1 + 7, that is F8. Other codes pass through unchanged, which
    // fits letters and digits because both numberings use their ASCII codes.
    const int qtKey = key->virtualKey >= 0x70 && key->virtualKey <= 0x87 ? Qt::Key_F1 + (key->virtualKey - 0x70)
                                                                         : key->virtualKey;  // letters: their capitals
    Qt::KeyboardModifiers modifiers;
    if (key->ctrl) modifiers |= Qt::ControlModifier;
    if (key->shift) modifiers |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(qtKey)));
}

}  // namespace

// Runs after the constructor has set the window's font, since every control is given a copy of its
// parent's, and before WireHandlers, which finds the widgets through named_.
void QtForm1::BuildControls() {
    auto* client = new QWidget(this);
    client->setObjectName("client");
    setCentralWidget(client);

    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const form::ControlSpec& entry : form::Controls()) {
        // A group is looked up among the widgets already made, so it must stand before its
        // controls in the table; otherwise the parent is null and the font line below fails.
        QWidget* parent = entry.parent.empty() ? client : client->findChild<QWidget*>(QtText(entry.parent));
        QWidget* control = MakeControl(entry, parent);
        control->setObjectName(QtText(entry.name));
        // emplace keeps the first widget under a name, so names in the table have to be unique.
        named_.emplace(entry.name, control);
        // Given, not inherited: inside a frame drawn by a style sheet Qt would not pass it on.
        control->setFont(parent->font());
        control->setGeometry(entry.left, entry.top, entry.width, entry.height);
        if (!entry.hint.empty()) control->setToolTip(QtText(entry.hint));
        // Only a pointer other than the arrow is set, so that a widget with a cursor of its own,
        // such as a line edit, keeps it.
        if (entry.pointer != form::Pointer::Arrow) control->setCursor(CursorOf(entry.pointer));
        control->setEnabled(entry.enabled);
        if (auto* button = qobject_cast<QAbstractButton*>(control); button != nullptr && entry.checked) button->setChecked(true);
        if (auto* spin = qobject_cast<QSpinBox*>(control)) spin->setValue(entry.value);
        // A group is not a stop itself, but its number places its controls: in a group of order 3,
        // the control of order 2 gets 300 + 1 + 2 = 303, ahead of the outer control of order 4 at
        // 400. This holds while orders inside a group stay below 99.
        if (entry.tabOrder >= 0 && entry.kind != ControlKind::GroupBox) {
            // Controls inside a group come after the group's place in the order.
            const int order = entry.parent.empty() ? entry.tabOrder * 100 : form::FindControl(entry.parent)->tabOrder * 100 + 1 + entry.tabOrder;
            tabOrder.emplace_back(order, control);
        }
    }
    std::sort(tabOrder.begin(), tabOrder.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // setTabOrder places the second widget right after the first, so the pairs are linked from the
    // front to make one chain.
    for (std::size_t i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);

    const auto find = [client](const char* name) { return client->findChild<QWidget*>(name); };
    Label1 = qobject_cast<QLabel*>(find("Label1"));
    Label2 = qobject_cast<QLabel*>(find("Label2"));
    Label3 = qobject_cast<QLabel*>(find("Label3"));
    Label4 = qobject_cast<QLabel*>(find("Label4"));
    Label5 = qobject_cast<QLabel*>(find("Label5"));
    Edit1 = qobject_cast<QLineEdit*>(find("Edit1"));
    Edit2 = qobject_cast<QLineEdit*>(find("Edit2"));
    Edit3 = qobject_cast<QLineEdit*>(find("Edit3"));
    Edit4 = qobject_cast<QLineEdit*>(find("Edit4"));
    Edit5 = qobject_cast<QLineEdit*>(find("Edit5"));
    // Unlike the casts around it, static_cast checks nothing: the table must give RichEdit1 the
    // ReportView kind.
    RichEdit1 = static_cast<RichReportView*>(find("RichEdit1"));
    GroupBox1 = qobject_cast<QGroupBox*>(find("GroupBox1"));
    GroupBox2 = qobject_cast<QGroupBox*>(find("GroupBox2"));
    ScrollBar1 = qobject_cast<QScrollBar*>(find("ScrollBar1"));
    CheckBox1 = qobject_cast<QCheckBox*>(find("CheckBox1"));
    Button1 = qobject_cast<QPushButton*>(find("Button1"));
    Button2 = qobject_cast<QPushButton*>(find("Button2"));
    Button3 = qobject_cast<QPushButton*>(find("Button3"));
    Button4 = qobject_cast<QPushButton*>(find("Button4"));
    RadioButton1 = qobject_cast<QRadioButton*>(find("RadioButton1"));
    RadioButton2 = qobject_cast<QRadioButton*>(find("RadioButton2"));
    CSpinEdit1 = qobject_cast<QSpinBox*>(find("CSpinEdit1"));
    // Presses and releases on the scroller now pass through eventFilter, which works out the end
    // of scrolling from them.
    ScrollBar1->installEventFilter(this);
}

// A submenu must come before its items in the table: menus holds only those already made, and at()
// throws for a parent not yet there.
void QtForm1::BuildMenu() {
    std::map<std::string_view, QMenu*> menus;
    for (const form::MenuSpec& entry : form::Menu()) {
        QMenu* parent = entry.parent.empty() ? nullptr : menus.at(entry.parent);
        const QString caption = QtText(entry.caption);
        QAction* action = nullptr;
        if (form::OpensItems(entry.name)) {
            QMenu* menu = parent != nullptr ? parent->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(QtText(entry.name));
            menus[entry.name] = menu;
            // A submenu is registered by its action, so enabling or hiding it by name goes the
            // same way as for a plain item.
            action = menu->menuAction();
        } else if (entry.caption == "-") {
            // The parent is used unchecked here and for plain items, so only an entry that opens
            // items may stand at the top level.
            action = parent->addSeparator();
            action->setObjectName(QtText(entry.name));
        } else {
            // The text after a tab is what the menu shows as the shortcut: the layout's own
            // order ("Shift+Ctrl+F8"), not Qt's.
            action = parent->addAction(entry.shortcut.empty() ? caption : caption + '\t' + QtText(entry.shortcut));
            action->setObjectName(QtText(entry.name));
            // This is the shortcut that works; the text after the tab only shows it. A change in
            // the table has to touch both fields.
            action->setShortcut(KeySequenceOf(entry.shortcutWord));
            action->setCheckable(entry.checkable);
            action->setChecked(entry.checked);
        }
        // A disabled item is switched off itself, not only through its submenu: Qt fires the
        // shortcut of an enabled action inside a disabled menu.
        action->setEnabled(entry.enabled);
        action->setVisible(entry.visible);
        // Menu items share named_ with the controls, which are entered first, so an item with a
        // control's name would not be registered.
        named_.emplace(entry.name, action);
    }
    // For a submenu the object name sits on the QMenu and not on its action, so these four are
    // taken from the map, while the search for actions below serves the rest.
    MFile = menus.at("MFile");
    MErase = menus.at("MErase");
    MSettings = menus.at("MSettings");
    MHelp = menus.at("MHelp");
    const auto item = [this](const char* name) { return findChild<QAction*>(name); };
    MRead = item("MRead");
    MReadAll = item("MReadAll");
    MPrint = item("MPrint");
    MSave = item("MSave");
    MEraseSelected = item("MEraseSelected");
    MEraseAll = item("MEraseAll");
    N5 = item("N5");
    MExit = item("MExit");
    MUseIni = item("MUseIni");
    MSaveIni = item("MSaveIni");
    MDelIni = item("MDelIni");
    M42 = item("M42");
    MConnection = item("MConnection");
    MAbout = item("MAbout");
    MContacts = item("MContacts");
    MCheck = item("MCheck");
    MNorms = item("MNorms");
    MRegisters = item("MRegisters");
    MScheme = item("MScheme");
}

}  // namespace ork::app
