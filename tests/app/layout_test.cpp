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

#include "form/form_rules.h"
#include "form/form_layout.h"
#include "output/qt/qt_text.h"
#include "tests/app/window_fixture.h"

namespace ork::app {
namespace {

QString CaptionOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    return {};
}

Qt::CursorShape ShapeOf(form::Pointer pointer) {
    return pointer == form::Pointer::Hand ? Qt::PointingHandCursor
           : pointer == form::Pointer::Text ? Qt::IBeamCursor
                                            : Qt::ArrowCursor;
}

// The window shows the form's layout: every control under its name, in its place, with its
// caption, hint, pointer and state at start; captions fit; no control lies over another (the
// file selector lies on its frame by design). That all lies inside the window is checked on a
// desktop, where the window has its real size.
TEST_F(WindowTest, TheWindowShowsTheFormsLayout) {
    const QFontMetrics metrics(window.font());
    for (const form::ControlSpec& entry : form::Controls()) {
        SCOPED_TRACE(std::string(entry.name));
        auto* widget = window.findChild<QWidget*>(QtText(entry.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), entry.parent.empty() ? "client" : QtText(entry.parent));
        EXPECT_EQ(widget->geometry(), QRect(entry.left, entry.top, entry.width, entry.height));
        EXPECT_EQ(CaptionOf(widget), QtText(entry.caption));
        EXPECT_EQ(widget->toolTip(), QtText(entry.hint));
        EXPECT_EQ(widget->isEnabled(), entry.enabled);
        if (entry.pointer != form::Pointer::Arrow) {
            EXPECT_EQ(widget->cursor().shape(), ShapeOf(entry.pointer));
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->isChecked(), entry.checked);
        }
        if (qobject_cast<QLabel*>(widget) != nullptr) {
            EXPECT_LE(metrics.horizontalAdvance(CaptionOf(widget)), entry.width) << "the caption fits";
        }
        if (!entry.parent.empty()) {
            EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry())) << "inside its group";
        }
    }
    // What each control shows (its caption, its field) stands clear of the others in its
    // parent. The layout's radio buttons are 17 high, 16 apart: their blank last row may touch.
    const auto shown = [this](const form::ControlSpec& entry) {
        auto* widget = window.findChild<QWidget*>(QtText(entry.name));
        return QRect(widget->pos(), widget->size().boundedTo(widget->sizeHint())).adjusted(0, 0, 0, -1);
    };
    for (const form::ControlSpec& a : form::Controls()) {
        for (const form::ControlSpec& b : form::Controls()) {
            if (&a >= &b || a.parent != b.parent || a.kind == form::ControlKind::GroupBox ||
                b.kind == form::ControlKind::GroupBox) {
                continue;
            }
            EXPECT_FALSE(shown(a).intersects(shown(b))) << a.name << " and " << b.name << " overlap";
        }
    }
    EXPECT_EQ(window.CSpinEdit1->minimum(), form::kRowsMinimum);
    EXPECT_EQ(window.CSpinEdit1->maximum(), form::kRowsMaximum);
    EXPECT_EQ(window.CSpinEdit1->value(), 25);
    EXPECT_EQ(window.windowTitle(), "Толщиномер ОРВЕН-К5 (v4.2)");
    EXPECT_EQ(window.RichEdit1->Count(), 0);
}

TEST_F(WindowTest, TabGoesThroughTheControlsInTheirOrder) {
    ShowActive();
    const char* order[] = {"Edit1", "Edit2", "Edit3", "Button1", "Button2", "Button3", "Button4", "Edit4",
                           "Edit5", "CheckBox1", "ScrollBar1", "RichEdit1", "RadioButton1", "CSpinEdit1"};
    // Button2 and Button3 are disabled until a read, so Tab passes them by; so are the spin
    // field's siblings in the group: the checked radio button takes the group's turn.
    window.Button2->setEnabled(true);
    window.Button3->setEnabled(true);
    window.CSpinEdit1->setEnabled(true);
    window.Edit1->setFocus();
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // The spin field passes its focus to the text field inside it.
        const QString name = focused->objectName().isEmpty() || focused->parentWidget() == window.CSpinEdit1
                                 ? focused->parentWidget()->objectName()
                                 : focused->objectName();
        EXPECT_EQ(name.toStdString(), order[i]) << "after " << order[i - 1];
    }
}

TEST_F(WindowTest, EveryControlIsFullyVisibleInTheWindowsFont) {
    ShowActive();
    for (QWidget* control : window.centralWidget()->findChildren<QWidget*>()) {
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
    for (QGroupBox* group : {window.GroupBox1, window.GroupBox2}) {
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
    window.resize(900, 700);
    EXPECT_EQ(window.Button4->geometry(), QRect(352, 320, 121, 33));
    EXPECT_EQ(window.RichEdit1->geometry(), QRect(8, 96, 337, 257));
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

// The menu shows the form's menu: each item under its parent, its caption, the shortcut as
// the layout writes it and as the platform's shortcut word means it, its state at start.
TEST_F(WindowTest, TheMenuShowsTheFormsMenu) {
    for (const form::MenuSpec& entry : form::Menu()) {
        SCOPED_TRACE(std::string(entry.name));
        if (form::OpensItems(entry.name)) {
            auto* menu = window.findChild<QMenu*>(QtText(entry.name));
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->title(), QtText(entry.caption));
            EXPECT_EQ(menu->menuAction()->isEnabled(), entry.enabled);
            continue;
        }
        auto* action = window.findChild<QAction*>(QtText(entry.name));
        ASSERT_NE(action, nullptr);
        if (entry.caption == "-") {
            EXPECT_TRUE(action->isSeparator());
            continue;
        }
        // The menu shows the text after a tab as the item's shortcut.
        EXPECT_EQ(action->text().section('\t', 0, 0), QtText(entry.caption));
        EXPECT_EQ(action->text().section('\t', 1), QtText(entry.shortcut));
        EXPECT_EQ(action->shortcut(), FromShortcutWord(entry.shortcutWord));
        EXPECT_EQ(action->isEnabled(), entry.enabled);
        EXPECT_EQ(action->isVisible(), entry.visible);
        EXPECT_EQ(action->isCheckable(), entry.checkable);
        EXPECT_EQ(action->isChecked(), entry.checked);
    }
    QStringList bar;
    for (QAction* a : window.menuBar()->actions()) bar << a->text();
    EXPECT_EQ(bar, QStringList({"Файл", "Настройки", "Справка"}));
    QStringList file;
    for (QAction* a : window.MFile->actions()) file << (a->isSeparator() ? "-" : a->text().section('\t', 0, 0));
    EXPECT_EQ(file, QStringList({"Прочитать", "Прочитать всё", "Печатать", "Сохранить", "Архив чтений...",
                                 "Нормы толщины...", "Схема точек...", "Лаборатория и реестры...", "Стереть", "-",
                                 "Выход"}));
    // The spelled-out words of the layout: Ctrl+R 16466 ... Shift+Ctrl+F8 24695, F10 121, F1 112.
    EXPECT_EQ(window.MEraseAll->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F8));
    EXPECT_EQ(window.MRead->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_EQ(window.MAbout->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST(WindowPlacement, ByTheScreensSize) {
    const struct {
        int width, height, left, top;
    } cases[] = {{1024, 768, 171, 192}, {1920, 1080, 320, 270}, {800, 600, 134, 150}, {1366, 768, 228, 192}};
    for (const auto& c : cases) {
        const form::WindowPlacement place = form::PlaceWindow(c.width, c.height);
        EXPECT_EQ(place.left, c.left) << c.width << "x" << c.height;
        EXPECT_EQ(place.top, c.top) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace ork::app

#include <QApplication>
#include <QFile>

#include "app/application_setup.h"

namespace ork::app {
namespace {

// The program's icon is inside the program, so that the window manager shows it without an
// installed icon theme; the window takes it.
TEST_F(WindowTest, TheWindowCarriesTheProgramsIcon) {
    EXPECT_TRUE(QFile(":/ork/ork.png").exists());
    SetProgramIcon(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    const QIcon icon = window.windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(64, 64).size(), QSize(64, 64));
    EXPECT_EQ(QGuiApplication::desktopFileName(), "io.github.ork.Ork");
}

}  // namespace
}  // namespace ork::app

#include <QPrinter>
#include <filesystem>
#include <fstream>
#include <regex>

#include "gauge/read_out_report.h"
#include "link/demo_image.h"
#include "output/qt/pdf_report.h"
#include "output/qt/qt_printers.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace ork::app {
namespace {

// The left and top of the first word of a PDF's first page, in points (pdftotext -bbox).
std::pair<double, double> FirstWordPlace(const std::string& pdf) {
    const std::string html = pdf + ".html";
    if (testing::RunProcess({"/usr/bin/pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, html}).status != 0) return {-1, -1};
    std::ifstream file(html);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::smatch word;
    if (!std::regex_search(text, word, std::regex(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)")re"))) return {-1, -1};
    return {std::stod(word[1]), std::stod(word[2])};
}

// Printing from the window and ork-cli's PDF put the report on the same places of the page.
TEST(Printing, TheWindowsPrinterAndThePdfPutTheReportInTheSamePlaces) {
    if (!std::filesystem::exists("/usr/bin/pdftotext")) GTEST_SKIP() << "no pdftotext";
    std::vector<std::uint8_t> image(link::DemoMemoryImage().begin(), link::DemoMemoryImage().end());
    gauge::ReportLedger ledger;
    ledger.BeginRead(0, 9);
    gauge::TextLineList view;
    gauge::WriteReadOutReport(gauge::MemoryImage(image), {"Бак", "Иванов", "1024", "d"}, {}, ledger, view);
    const output::PrintInputs inputs{"Бак", "Иванов", "d", output::PrintLayout::List, 25};

    testing::TemporaryFolder folder;
    const std::string direct = folder.File("direct.pdf");
    const std::string printed = folder.File("printed.pdf");
    output::PrintReportToPdf(direct, view, ledger, inputs);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(printed));
    printer->setPageSize(QPageSize(QPageSize::A4));
    auto job = output::StartPrintJob(std::move(printer));
    output::PrintReportPages(job->canvas(), view, ledger, inputs);
    job->End();

    const auto [directLeft, directTop] = FirstWordPlace(direct);
    const auto [printedLeft, printedTop] = FirstWordPlace(printed);
    ASSERT_GE(directLeft, 0);
    EXPECT_NEAR(printedLeft, directLeft, 0.5);
    EXPECT_NEAR(printedTop, directTop, 0.5);
}

}  // namespace
}  // namespace ork::app
