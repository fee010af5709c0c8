// The window's layout: every control and menu item where the layout puts it, with its
// caption, hint, pointer, tab order and state at start.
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

#include "app/rich_report_view.h"
#include "app/tform1.h"
#include "output/qt/qt_text.h"

namespace ork::app {

namespace {

template <typename Widget>
Widget* Place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    // Given, not inherited: inside a frame drawn by a style sheet Qt would not pass it on.
    widget->setFont(parent->font());
    widget->setGeometry(left, top, width, height);
    return widget;
}

QLabel* PlaceLabel(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height) {
    auto* label = Place<QLabel>(parent, name, left, top, width, height);
    label->setText(caption);
    return label;
}

QPushButton* PlaceButton(QWidget* parent, const char* name, const char* caption, const char* hint, int top) {
    auto* button = Place<QPushButton>(parent, name, 352, top, 121, 33);
    button->setText(caption);
    button->setToolTip(hint);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// `shortcut` as the menu shows it ("Shift+Ctrl+F8"); Qt would write its own order after a
// tab, so the text after the tab is given as the layout writes it.
QAction* MenuItem(QMenu* menu, const char* name, const char* caption, const char* shortcut = "") {
    const QString shortcutText = QtText(shortcut);
    QAction* action = menu->addAction(shortcutText.isEmpty() ? QtText(caption)
                                                             : QtText(caption) + '\t' + shortcutText);
    action->setObjectName(name);
    action->setShortcut(QKeySequence::fromString(shortcutText, QKeySequence::PortableText));
    return action;
}

// A frame with its title set into its top line, as the platform's group box draws it; the
// controls inside keep their places below the title.
constexpr const char* kGroupBoxStyle =
    "QGroupBox { border: 1px solid palette(mid); margin-top: 6px; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 7px; padding: 0 1px; }";

}  // namespace

void TForm1::BuildControls() {
    auto* client = new QWidget(this);
    client->setObjectName("client");
    setCentralWidget(client);

    Label1 = PlaceLabel(client, "Label1", "Описание", 8, 7, 50, 13);
    Edit1 = Place<QLineEdit>(client, "Edit1", 96, 0, 377, 21);
    Label4 = PlaceLabel(client, "Label4", "Номер прибора", 8, 32, 79, 13);
    Edit4 = Place<QLineEdit>(client, "Edit4", 96, 24, 249, 21);
    Label2 = PlaceLabel(client, "Label2", "Оператор", 8, 55, 49, 13);
    Edit2 = Place<QLineEdit>(client, "Edit2", 96, 49, 249, 21);
    Label3 = PlaceLabel(client, "Label3", "Дата и время", 8, 80, 70, 13);
    Edit3 = Place<QLineEdit>(client, "Edit3", 96, 73, 249, 21);
    RichEdit1 = Place<RichReportView>(client, "RichEdit1", 8, 96, 337, 257);

    GroupBox1 = Place<QGroupBox>(client, "GroupBox1", 352, 24, 121, 81);
    GroupBox1->setTitle("Выбор файла");
    GroupBox1->setStyleSheet(kGroupBoxStyle);
    // The file selector lies on the frame, not in it.
    Edit5 = Place<QLineEdit>(client, "Edit5", 356, 48, 45, 21);
    Edit5->setCursor(Qt::IBeamCursor);
    ScrollBar1 = Place<QScrollBar>(client, "ScrollBar1", 401, 48, 17, 21);
    ScrollBar1->setOrientation(Qt::Vertical);
    ScrollBar1->setRange(-1000, 1000);  // the position is of no account, only the notifications
    ScrollBar1->setValue(0);
    ScrollBar1->setCursor(Qt::PointingHandCursor);
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    ScrollBar1->installEventFilter(this);
    CheckBox1 = Place<QCheckBox>(client, "CheckBox1", 358, 76, 92, 17);
    CheckBox1->setText("Выбрать все");
    CheckBox1->setCursor(Qt::PointingHandCursor);

    Button1 = PlaceButton(client, "Button1", "Чтение данных", "Прочитать данные из памяти прибора", 114);
    Button3 = PlaceButton(client, "Button3", "Сохранение", "Сохранить данные в текстовом файле", 154);
    Button2 = PlaceButton(client, "Button2", "Печать", "Распечатать данные на принтере", 194);
    Button3->setEnabled(false);
    Button2->setEnabled(false);

    GroupBox2 = Place<QGroupBox>(client, "GroupBox2", 352, 232, 121, 81);
    GroupBox2->setTitle("формат печати");
    GroupBox2->setStyleSheet(kGroupBoxStyle);
    RadioButton1 = Place<QRadioButton>(GroupBox2, "RadioButton1", 8, 16, 113, 17);
    RadioButton1->setText("список");
    RadioButton1->setChecked(true);
    RadioButton2 = Place<QRadioButton>(GroupBox2, "RadioButton2", 8, 32, 113, 17);
    RadioButton2->setText("таблица");
    Label5 = PlaceLabel(GroupBox2, "Label5", "число строк", 8, 52, 61, 13);
    Label5->setEnabled(false);
    CSpinEdit1 = Place<QSpinBox>(GroupBox2, "CSpinEdit1", 72, 48, 41, 22);
    CSpinEdit1->setRange(1, 25);
    CSpinEdit1->setValue(25);
    CSpinEdit1->setEnabled(false);
    CSpinEdit1->setCursor(Qt::IBeamCursor);

    Button4 = PlaceButton(client, "Button4", "Выход", "Выйти из программы", 320);

    QWidget* tabOrder[] = {Edit1, Edit2, Edit3, Button1, Button2, Button3, Button4, Edit4, Edit5,
                           CheckBox1, ScrollBar1, RichEdit1, RadioButton1, RadioButton2, CSpinEdit1};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TForm1::BuildMenu() {
    MFile = menuBar()->addMenu("Файл");
    MFile->setObjectName("MFile");
    MRead = MenuItem(MFile, "MRead", "Прочитать", "Ctrl+R");
    MReadAll = MenuItem(MFile, "MReadAll", "Прочитать всё", "Ctrl+W");
    MPrint = MenuItem(MFile, "MPrint", "Печатать", "Ctrl+P");
    MSave = MenuItem(MFile, "MSave", "Сохранить", "Ctrl+S");
    MErase = MFile->addMenu("Стереть");
    MErase->setObjectName("MErase");
    MEraseSelected = MenuItem(MErase, "MEraseSelected", "Выбранный", "Ctrl+F8");
    MEraseAll = MenuItem(MErase, "MEraseAll", "Стереть всё", "Shift+Ctrl+F8");
    N5 = MFile->addSeparator();
    N5->setObjectName("N5");
    MExit = MenuItem(MFile, "MExit", "Выход", "F10");

    MSettings = menuBar()->addMenu("Настройки");
    MSettings->setObjectName("MSettings");
    MUseIni = MenuItem(MSettings, "MUseIni", "Использовать ork.ini");
    MUseIni->setCheckable(true);
    MSaveIni = MenuItem(MSettings, "MSaveIni", "Сохранять настройки");
    MSaveIni->setCheckable(true);
    MDelIni = MenuItem(MSettings, "MDelIni", "Удалить ork.ini");
    M42 = MenuItem(MSettings, "M42", "Прибор v.4.2 и новее");
    M42->setCheckable(true);
    M42->setChecked(true);

    MHelp = menuBar()->addMenu("Справка");
    MHelp->setObjectName("MHelp");
    MAbout = MenuItem(MHelp, "MAbout", "О программе", "F1");
    MContacts = MenuItem(MHelp, "MContacts", "Контакты");

    // Until a read-out writes a header: nothing to print, save or erase. The erase items
    // are switched off themselves, not only through their submenu: Qt fires the shortcut of
    // an enabled action inside a disabled menu.
    for (QAction* action : {MPrint, MSave, MEraseSelected, MEraseAll}) action->setEnabled(false);
    MErase->menuAction()->setEnabled(false);
    MEraseSelected->setVisible(false);
    MEraseAll->setVisible(false);
}

}  // namespace ork::app
