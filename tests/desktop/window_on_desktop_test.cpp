// The window as an operator meets it on a desktop: its outer size with the window manager's
// frame, its pixels at any pixel density, the file scroller held down over an error, and the
// shortcuts pressed as keys on the keyboard.
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractItemView>
#include <QAction>
#include <QAbstractButton>
#include <QRegularExpression>
#include <QLabel>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QHeaderView>
#include <QLineEdit>
#include <QCompleter>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "app/qt_archive_window.h"
#include "app/qt_check_window.h"
#include "app/qt_correction_window.h"
#include "app/qt_norms_window.h"
#include "app/qt_protocol_window.h"
#include "archive/protocol_store.h"
#include "app/qt_registers_window.h"
#include "app/qt_scheme_window.h"
#include "archive/registers_store.h"
#include "archive/norms_store.h"
#include "app/rich_report_view.h"
#include "app/qt_form1.h"
#include "form/form_rules.h"
#include "gauge/cp1251.h"
#include "archive/read_archive.h"
#include "gauge/comparison_report.h"
#include "output/proposed_names.h"
#include "output/results_workbook.h"
#include "link/demo_port.h"
#include "tests/link/fake_host.h"
#include "tests/support/process.h"
#include "tests/support/kept_reads.h"
#include "tests/support/pdf_words.h"
#include "tests/support/temp_folder.h"
#include "ui/memory_report_view.h"

namespace ork::app {
namespace {

using testing::RunProcess;

// A number that an X tool printed after `label`.
int Field(const std::string& text, const std::string& label) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(label + R"(\s*(-?\d+))"))) return -1;
    return std::stoi(match[1]);
}

struct XGeometry {
    int left = -1, top = -1, width = -1, height = -1;  // the window's inside, in screen pixels
    int frameLeft = -1, frameRight = -1, frameTop = -1, frameBottom = -1;
};

// What the X server and the window manager say of a window, not what Qt believes.
XGeometry MeasureWithX(WId window) {
    const std::string id = std::to_string(window);
    const std::string info = RunProcess({"/usr/bin/xwininfo", "-id", id}).out;
    const std::string extents = RunProcess({"/usr/bin/xprop", "-id", id, "_NET_FRAME_EXTENTS"}).out;
    XGeometry g{Field(info, "Absolute upper-left X:"), Field(info, "Absolute upper-left Y:"), Field(info, "Width:"),
                Field(info, "Height:")};
    std::smatch m;
    if (std::regex_search(extents, m, std::regex(R"(= (\d+), (\d+), (\d+), (\d+))"))) {
        g.frameLeft = std::stoi(m[1]);
        g.frameRight = std::stoi(m[2]);
        g.frameTop = std::stoi(m[3]);
        g.frameBottom = std::stoi(m[4]);
    }
    return g;
}

// Runs the event loop until `done` holds, at most `ms`; whether it came to hold. (Qt's own
// waiting checks report to Qt's test runner, which these tests do not run under.)
template <typename Done>
bool Eventually(Done done, int ms = 5000) {
    return QTest::qWaitFor(done, ms);
}

// Holds the event loop for a while before it answers, as an operator reading the box does:
// whatever the program does meanwhile (timers, repeats) happens behind the box.
class SlowMessages final : public MessageBoxes {
public:
    std::vector<std::string> shown;
    MessageAnswer Show(std::string_view text, std::string_view, unsigned) override {
        shown.emplace_back(text);
        if (shown.size() < 5) QTest::qWait(1500);  // enough boxes to see a loop, not to hang
        return MessageAnswer::Ok;
    }
};

class DesktopWindow : public ::testing::Test {
protected:
    DesktopWindow() { form.SetMessageBoxes(boxes); }

    // Created as the program creates it, then shown.
    void ShowFramed() {
        form.FormCreate();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(Eventually([&] { return !window.windowHandle()->frameMargins().isNull(); }, 15000));
        ASSERT_TRUE(Eventually([&] { return window.frameGeometry().size() == QSize(491, 414); }, 15000))
            << window.frameGeometry().width() << "x" << window.frameGeometry().height();
        QTest::qWait(200);  // the window manager's last word on the size
    }

    // Three kept reads in `folder` (or those `keep` keeps), the window shown, and the archive
    // window opened with Ctrl+O, active.
    void OpenArchiveWithTheKeyboard(const std::string& folder,
                                    const std::function<bool(const archive::ReadArchive&)>& keep = {});

    link::DemoPort gauge{link::DemoGaugeModel()};
    SlowMessages boxes;
    QtForm1 window{gauge, false};
    ork::form::TForm1& form = window.Form();
};

TEST_F(DesktopWindow, TheOuterSizeIsTheLayoutsFrameIncludedAndItsPixelsAreScreenPixels) {
    ShowFramed();
    const XGeometry x = MeasureWithX(window.winId());
    ASSERT_GE(x.frameTop, 0) << "the window manager framed the window";
    EXPECT_EQ(x.frameLeft + x.width + x.frameRight, 491);
    EXPECT_EQ(x.frameTop + x.height + x.frameBottom, 414);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const form::WindowPlacement place = form::PlaceWindow(screen.width(), screen.height());
    EXPECT_EQ(x.left - x.frameLeft, place.left);
    EXPECT_EQ(x.top - x.frameTop, place.top);

    // Every control inside the window, at the layout's size in screen pixels.
    const QWidget* client = window.centralWidget();
    for (const QWidget* control : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(client->rect().contains(control->geometry())) << control->objectName().toStdString();
    }
    EXPECT_EQ(window.RichEdit1->size() * window.devicePixelRatio(), QSize(337, 257));
    EXPECT_LE(window.menuBar()->height(), 24) << "the menu keeps its height at any density";
}

QPoint UpperArrow(QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar).center();
}

TEST_F(DesktopWindow, HoldingTheScrollersArrowOverAnErrorShowsOneBox) {
    ShowFramed();
    window.Edit5->setText("abc");
    const QPoint arrow = UpperArrow(window.ScrollBar1);
    QTest::mousePress(window.ScrollBar1, Qt::LeftButton, {}, arrow);
    QTest::mouseRelease(window.ScrollBar1, Qt::LeftButton, {}, arrow);
    QTest::qWait(1500);  // the window left to itself
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(window.Edit5->text(), "abc");

    // The scroller still steps afterwards, and a press and release is one step.
    window.Edit5->setText("4");
    QTest::mousePress(window.ScrollBar1, Qt::LeftButton, {}, arrow);
    QTest::mouseRelease(window.ScrollBar1, Qt::LeftButton, {}, arrow);
    QTest::qWait(100);
    EXPECT_EQ(window.Edit5->text(), "5");
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// Keys pressed on the X server's keyboard, as an operator presses them.
void PressKeys(const std::string& keys) { RunProcess({"/usr/bin/xdotool", "key", "--clearmodifiers", keys}); }

void DesktopWindow::OpenArchiveWithTheKeyboard(const std::string& folder,
                                               const std::function<bool(const archive::ReadArchive&)>& keep) {
    const archive::ReadArchive archive(folder);
    ASSERT_TRUE(keep ? keep(archive) : testing::KeepDemoReads(archive, 3));
    form.SetArchiveWindow([this, folder] { window.ShowArchive(folder); });
    ShowFramed();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 15000));
    PressKeys("ctrl+o");
    ASSERT_TRUE(Eventually([&] { return window.archiveWindow() != nullptr && window.archiveWindow()->isActiveWindow(); }));
}

TEST_F(DesktopWindow, ShortcutsPressedOnTheKeyboard) {
    testing::TemporaryFolder folder;
    folder.Write("ork.ini", "[Settings]\r\nMSaveIni=1\r\n");
    form.UseSettingsFile(folder.File("ork.ini"), "/usr/bin/ork");
    ShowFramed();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 15000));

    window.Edit5->setText("2");
    PressKeys("ctrl+r");
    ASSERT_TRUE(Eventually([&] { return form.reportComplete(); }));
    EXPECT_EQ(form.ledger().firstFile, 2);

    PressKeys("F1");
    ASSERT_TRUE(Eventually([&] { return boxes.shown.size() == 1; })) << boxes.shown.size();
    EXPECT_NE(boxes.shown[0].find("ОРВЕН-К5"), std::string::npos) << "the about box";

    window.Edit2->setText("Петров");
    PressKeys("F10");
    ASSERT_TRUE(Eventually([&] { return !window.isVisible(); }));
    EXPECT_NE(testing::ReadWholeFile(folder.File("ork.ini")).find("Operator=" + text::EncodeCp1251("Петров")),
              std::string::npos)
        << "F10 saves the settings and exits";
}

// "Подключение..." answered from the keyboard: the dialog opens with the connection now
// chosen marked, Down and Return take the next line, and ork.ini holds it at once.
TEST_F(DesktopWindow, TheConnectionIsChosenWithTheKeyboard) {
    testing::TemporaryFolder folder;
    folder.Write("ork.ini", "[Link]\r\nPort=auto\r\n");
    form.UseSettingsFile(folder.File("ork.ini"), "/usr/bin/ork");
    form.SetConnectionChoices([](const std::string&) {
        return std::vector<check::ConnectionChoice>{{"auto", "Автоматически"}, {"serial:/dev/ttyUSB0", "Порт /dev/ttyUSB0"},
                                                    {"demo", "Демонстрационный прибор"}};
    });
    std::vector<std::string> link;
    form.connectionChanged = [&link](const std::string& connection) { link.push_back(connection); };
    ShowFramed();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 15000));
    link.clear();

    // The dialog runs its own loop: the keys are pressed from within it, once it has the keyboard.
    QTimer keys;
    bool pressed = false;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (pressed || dialog == nullptr || !dialog->isActiveWindow()) return;
        pressed = true;
        PressKeys("Down");
        PressKeys("Return");
    });
    keys.start(100);
    QTimer::singleShot(0, window.MConnection, &QAction::trigger);
    ASSERT_TRUE(Eventually([&] { return !link.empty(); }, 15000)) << "the dialog took no choice";
    EXPECT_EQ(link, std::vector<std::string>{"serial:/dev/ttyUSB0"});
    EXPECT_NE(testing::ReadWholeFile(folder.File("ork.ini")).find("Port=serial:/dev/ttyUSB0\r\n"), std::string::npos);
}

// The connection check's window from the keyboard: Tab leaves its text for the test read's
// button, Space presses it (the gauge answers through the window's link), and Esc closes the
// window, which gives the keyboard back to the main window.
TEST_F(DesktopWindow, TheConnectionCheckWindowWithTheKeyboard) {
    form.SetConnectionCheck([](const std::string& origin) {
        check::CheckReport report;
        report.lines.push_back({"Подключение «Демонстрационный прибор» (" + origin + ")", "встроенный", "", check::CheckLine::Status::Ok});
        report.lines.push_back({"Итог", "всё в порядке", "", check::CheckLine::Status::Note});
        return report;
    });
    ShowFramed();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 15000));

    QTimer keys;
    int step = 0;
    std::string afterRead;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        auto* check = qobject_cast<QtCheckWindow*>(QApplication::activeModalWidget());
        if (check == nullptr || !check->isActiveWindow()) return;
        if (step == 0 && check->CheckText->hasFocus()) {
            step = 1;
            PressKeys("Tab");
            PressKeys("space");
        } else if (step == 1 && check->CheckText->toPlainText().contains("прибор отвечает")) {
            step = 2;
            afterRead = check->CheckText->toPlainText().toStdString();
            PressKeys("Escape");
        }
    });
    keys.start(100);
    QTimer::singleShot(0, window.MCheck, &QAction::trigger);
    ASSERT_TRUE(Eventually([&] { return step == 2 && QApplication::activeModalWidget() == nullptr; }, 15000))
        << "step " << step;
    EXPECT_NE(afterRead.find("Чтение файла 0: в порядке\n    прибор ответил (256 байт)"), std::string::npos) << afterRead;
    EXPECT_TRUE(Eventually([&] { return window.isActiveWindow(); }));
}

// "Нормы толщины..." from the X server's keyboard: typing fills the first row, Tab walks along
// it, a letter in a thickness is refused in a box and the keyboard goes back to that field;
// mended, Return keeps the norms, and "Описание" then offers the object as it is typed.
TEST_F(DesktopWindow, TheNormsWindowWithTheKeyboard) {
    testing::TemporaryFolder folder;
    const archive::NormsStore store(folder.path());
    form.SetNorms([&store](std::string_view description) { return store.Find(description); });
    form.SetNormsWindow([&](const std::string& description) {
        window.ShowNorms(description, [&store](const gauge::ObjectNorms& n) { return store.Keep(n, true); });
        window.OfferObjects({store.List().objects.front().object});
    });
    window.Edit1->setText("Котёл-1");
    ShowFramed();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 15000));

    QTimer keys;
    int step = 0;
    bool refusedInTheField = false;
    std::string refusal;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isActiveWindow()) return;
        if (auto* norms = qobject_cast<QtNormsWindow*>(modal); norms != nullptr && step == 0) {
            step = 1;
            RunProcess({"/usr/bin/xdotool", "type", "--delay", "40", "Shell"});
            PressKeys("Tab");
            RunProcess({"/usr/bin/xdotool", "type", "--delay", "40", "12a"});
            PressKeys("Return");
        } else if (auto* box = qobject_cast<QMessageBox*>(modal); box != nullptr && step == 1) {
            step = 2;
            refusal = box->text().toStdString();
            PressKeys("Return");
        } else if (auto* again = qobject_cast<QtNormsWindow*>(modal); again != nullptr && step == 2) {
            refusedInTheField = again->Named("Nominal0")->hasFocus();
            step = 3;
            RunProcess({"/usr/bin/xdotool", "type", "--delay", "40", "12"});
            PressKeys("Tab");
            RunProcess({"/usr/bin/xdotool", "type", "--delay", "40", "9.5"});
            PressKeys("Return");
        }
    });
    keys.start(150);
    QTimer::singleShot(0, window.MNorms, &QAction::trigger);
    ASSERT_TRUE(Eventually([&] { return step == 3 && QApplication::activeModalWidget() == nullptr; }, 20000)) << "step " << step;
    EXPECT_EQ(refusal, "Файл 0, номинальная толщина: «12a» — не число");
    EXPECT_TRUE(refusedInTheField);
    const std::optional<gauge::ObjectNorms> kept = store.Find("котел-1");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->files[0], (gauge::FileNorm{"Shell", 1200, 950}));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(kept->from, (gauge::NormsDay{today.year(), today.month(), today.day()})) << "a change applies from today";
    // The object kept is offered as its name is typed, matched as objects are (here without
    // its capital and with е for ё), taken with Down and Return, and the list closes.
    ASSERT_NE(window.Edit1->completer(), nullptr);
    window.Edit1->clear();
    window.Edit1->setFocus();
    RunProcess({"/usr/bin/xdotool", "type", "--delay", "60", "котел"});
    QAbstractItemView* offered = window.Edit1->completer()->popup();
    ASSERT_TRUE(Eventually([&] { return offered->isVisible(); })) << "nothing offered for «" << window.Edit1->text().toStdString() << "»";
    EXPECT_EQ(offered->model()->rowCount(), 1);
    PressKeys("Down");
    PressKeys("Return");
    EXPECT_TRUE(Eventually([&] { return window.Edit1->text() == "Котёл-1" && !offered->isVisible(); }))
        << window.Edit1->text().toStdString();
}

// "Лаборатория и реестры..." from the X server's keyboard: the laboratory's name typed and
// written; a gauge entered with a day that is none is refused in a box and the keyboard goes
// back to that field; mended, it is written, and both stand in the registers.
TEST_F(DesktopWindow, TheRegistersWindowWithTheKeyboard) {
    testing::TemporaryFolder folder;
    form.SetRegistersWindow([&] { window.ShowRegisters(folder.path()); });
    ShowFramed();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 15000));

    const auto type = [](const std::string& text) { RunProcess({"/usr/bin/xdotool", "type", "--delay", "40", text}); };
    QTimer keys;
    int step = 0;
    bool refusedInTheField = false;
    std::string refusal;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isActiveWindow()) return;
        auto* registers = qobject_cast<QtRegistersWindow*>(modal);
        if (registers != nullptr && step == 0) {
            step = 1;
            type("ЛНК Контроль");
            for (int i = 0; i < 6; ++i) PressKeys("Tab");  // to "Записать лабораторию"
            PressKeys("space");
            PressKeys("Tab");  // the instruments' list: a new entry
            PressKeys("Tab");  // the kind: толщиномер
            PressKeys("Tab");
            type("ОРВЕН-К5");
            PressKeys("Tab");
            type("1024");
            PressKeys("Tab");
            type("С-1");
            PressKeys("Tab");
            type("31.02.2026");
            PressKeys("Tab");
            PressKeys("Tab");  // past "Удалить" to "Записать"
            PressKeys("space");
        } else if (auto* box = qobject_cast<QMessageBox*>(modal); box != nullptr && step == 1) {
            step = 2;
            refusal = box->text().toStdString();
            PressKeys("Return");
        } else if (registers != nullptr && step == 2) {
            refusedInTheField = registers->Named("InstrumentUntilEdit")->hasFocus();
            step = 3;
            type("01.06.2026");  // over the day refused, which the field holds chosen
            PressKeys("Tab");
            PressKeys("Tab");
            PressKeys("space");
            PressKeys("Escape");
        }
    });
    keys.start(150);
    QTimer::singleShot(0, window.MRegisters, &QAction::trigger);
    ASSERT_TRUE(Eventually([&] { return step == 3 && QApplication::activeModalWidget() == nullptr; }, 20000)) << "step " << step;
    EXPECT_EQ(refusal, "действительно до: «31.02.2026» — не дата вида ДД.ММ.ГГГГ");
    EXPECT_TRUE(refusedInTheField);
    const archive::Registers kept = archive::RegisterStore(folder.path()).Load();
    EXPECT_EQ(kept.laboratory.name, "ЛНК Контроль");
    ASSERT_EQ(kept.instruments.size(), 1u);
    EXPECT_EQ(kept.instruments[0], (gauge::Instrument{gauge::InstrumentKind::Gauge, "ОРВЕН-К5", "1024", "С-1",
                                                      gauge::NormsDay{2026, 6, 1}}));
}

// "Схема точек..." for the object in "Описание", with the X server's keys and mouse: two points
// typed, each written with Return; the first chosen again from its list and placed by a click
// on the object's drawing; OK clicked: the scheme is kept as typed, the point where clicked.
TEST_F(DesktopWindow, TheSchemeWindowTakesPointsFromTheKeysAndAPlaceFromTheMouse) {
    testing::TemporaryFolder folder;
    const archive::NormsStore store(std::filesystem::path(folder.path()) / "norms");
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    ASSERT_EQ(store.SetPicture("Котёл-1", std::string(png.constData(), static_cast<std::size_t>(png.size()))), std::nullopt);
    form.SetSchemeWindow([&](const std::string& description) { window.ShowScheme(description, store.folder()); });
    ShowFramed();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 15000));
    window.Edit1->setText("Котёл-1");

    const auto type = [](const std::string& text) { RunProcess({"/usr/bin/xdotool", "type", "--delay", "40", text}); };
    const auto click = [](const QWidget& widget, QPoint at) {
        const QPoint global = widget.mapToGlobal(at);
        RunProcess({"/usr/bin/xdotool", "mousemove", std::to_string(global.x()), std::to_string(global.y()), "click", "1"});
    };
    QTimer keys;
    int step = 0;
    std::pair<int, int> expected{};
    QObject::connect(&keys, &QTimer::timeout, [&] {
        auto* scheme = qobject_cast<QtSchemeWindow*>(QApplication::activeModalWidget());
        if (scheme == nullptr || !scheme->isActiveWindow()) return;
        auto* points = qobject_cast<QComboBox*>(scheme->Named("PointChoice"));
        if (step == 0) {
            step = 1;
            PressKeys("Tab");
            PressKeys("Tab");  // past the file's and the point's lists to the name
            type("1");
            PressKeys("Return");
            type("2а");
            PressKeys("Return");
        } else if (step == 1 && points->count() == 3) {
            step = 2;
            PressKeys("shift+Tab");  // back to the points' list
            PressKeys("Home");       // point 1
        } else if (step == 2 && points->currentIndex() == 0) {
            step = 3;
            auto* view = dynamic_cast<DrawingWidget*>(scheme->Named("SchemeView"));
            const output::SchemeBox box = view->Box();
            const QPoint at(box.left + box.width / 4, box.top + box.height / 2);
            expected = {(at.x() - box.left) * 1000 / box.width, (at.y() - box.top) * 1000 / box.height};
            click(*view, at);
        } else if (step == 3 && !qobject_cast<QLineEdit*>(scheme->Named("XEdit"))->text().isEmpty()) {
            step = 4;
            const QWidget& ok = *scheme->Named("OkButton");
            click(ok, QPoint(ok.width() / 2, ok.height() / 2));
        }
    });
    keys.start(150);
    QTimer::singleShot(0, window.MScheme, &QAction::trigger);
    ASSERT_TRUE(Eventually([&] { return step == 4 && QApplication::activeModalWidget() == nullptr; }, 20000)) << "step " << step;
    const std::optional<gauge::ObjectNorms> kept = store.Find("котел-1");
    ASSERT_TRUE(kept && kept->Scheme());
    const std::vector<gauge::SchemePoint>& file = kept->Scheme()->files[0];
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0].name, "1");
    EXPECT_EQ(file[1].name, "2а");
    ASSERT_TRUE(file[0].x && file[0].y);
    EXPECT_NEAR(*file[0].x, expected.first, 5);
    EXPECT_NEAR(*file[0].y, expected.second, 5);
    EXPECT_FALSE(file[1].x);
}

// "Протокол..." in the archive with the real mouse and keys: the protocol of the chosen read
// shown with its gauge's lapse in red, a number of the laboratory's own typed, "Печать..."
// clicked and the printer's dialog accepted: the protocol is issued under that number and
// its PDF holds it.
TEST_F(DesktopWindow, AProtocolIssuedAndPrintedFromTheArchive) {
    testing::TemporaryFolder folder;
    const std::filesystem::path data(folder.path());
    ASSERT_EQ(archive::RegisterStore(data / "registers").Change(archive::Register::Instruments, [](archive::Registers& r) {
        r.instruments.push_back({gauge::InstrumentKind::Gauge, "ОРВЕН-К5", "1024", "С-1", gauge::NormsDay{2026, 5, 31}});
        return std::string();
    }), std::nullopt);
    // The printer's dialog prints into a file in the working folder where it lies in the home folder.
    testing::TemporaryFolder printed;
    struct Restored {
        QString working = QDir::currentPath();
        std::string home = getenv("HOME") != nullptr ? getenv("HOME") : "";
        ~Restored() {
            QDir::setCurrent(working);
            setenv("HOME", home.c_str(), 1);
        }
    } restored;
    ASSERT_EQ(setenv("HOME", printed.path().c_str(), 1), 0);
    QDir::setCurrent(QString::fromStdString(printed.path()));
    form.SetNorms([](std::string_view) { return std::optional(testing::NormsOfTheReadsAYearApart()); });
    OpenArchiveWithTheKeyboard(folder.path(), testing::KeepReadsAYearApart);
    if (HasFatalFailure()) return;
    QtArchiveWindow& archiveWindow = *window.archiveWindow();
    ASSERT_TRUE(Eventually([&] { return !archiveWindow.ReadList->selectionModel()->selectedRows().isEmpty(); }));
    auto* protocolButton = qobject_cast<QPushButton*>(archiveWindow.findChild<QPushButton*>("ProtocolButton"));
    ASSERT_NE(protocolButton, nullptr);
    ASSERT_TRUE(Eventually([&] { return protocolButton->isEnabled(); }));
    const auto click = [](const QWidget& widget) {
        const QPoint centre = widget.mapToGlobal(QPoint(widget.width() / 2, widget.height() / 2));
        RunProcess({"/usr/bin/xdotool", "mousemove", std::to_string(centre.x()), std::to_string(centre.y()), "click", "1"});
    };

    QTimer keys;
    int step = 0;
    std::vector<std::string> red;
    std::string issuedLabel;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isActiveWindow()) return;
        auto* protocol = qobject_cast<QtProtocolWindow*>(modal);
        if (protocol != nullptr && step == 0) {
            step = 1;
            RichReportView& view = *protocol->ProtocolView;
            for (int i = 0; i < view.Count(); ++i) {
                if (view.ColorOfLine(i) == TextColor::Red) red.push_back(view.Line(i));
            }
            RunProcess({"/usr/bin/xdotool", "type", "--delay", "40", "7/ЛНК"});  // over the number offered, chosen
            click(*protocol->Named("PrintButton"));
        } else if (modal->inherits("QPrintDialog") && step == 1) {
            step = 2;
            PressKeys("Return");
        } else if (protocol != nullptr && step == 2 && !protocol->Named("NumberEdit")->isEnabled()) {
            step = 3;
            issuedLabel = qobject_cast<QLabel*>(protocol->Named("IssuedLabel"))->text().toStdString();
            PressKeys("Escape");
        }
    });
    keys.start(150);
    click(*protocolButton);
    const bool done = Eventually([&] { return step == 3 && QApplication::activeModalWidget() == nullptr; }, 30000);
    ASSERT_TRUE(done) << "step " << step;
    EXPECT_NE(std::ranges::find(red, "    поверка истекла 31.05.2026"), red.end()) << "measured 01.06.2026";
    EXPECT_EQ(issuedLabel, "Протокол № 7/ЛНК выдан и сохранён как выдан");
    const archive::ProtocolListing issued = archive::ProtocolStore(data / "protocols").List();
    ASSERT_EQ(issued.protocols.size(), 1u);
    EXPECT_EQ(issued.protocols[0].inputs.number, "7/ЛНК");
    std::vector<std::string> pdfs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(printed.path())) {
        if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path().string());
    }
    ASSERT_EQ(pdfs.size(), 1u) << "the printer's file";
    std::string words;
    for (const auto& page : testing::PagesOf(pdfs[0])) {
        for (const std::string& word : page) words += word + ' ';
    }
    EXPECT_NE(words.find("ПРОТОКОЛ № 7/ЛНК/УТ"), std::string::npos) << words;
    EXPECT_NE(words.find("поверка истекла 31.05.2026"), std::string::npos);
    archiveWindow.close();
}

// The English words a window shows: in its labels, buttons, fields, lists' items and headers
// (a file's name in a list is the operator's, and a filter's pattern the system's: not words).
std::vector<std::string> EnglishWordsIn(const QWidget& window) {
    QStringList texts;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text() << button->toolTip();
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) texts << edit->placeholderText();
        if (const auto* header = qobject_cast<const QHeaderView*>(widget); header != nullptr && header->model() != nullptr) {
            for (int i = 0; i < header->count(); ++i) texts << header->model()->headerData(i, header->orientation()).toString();
        }
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget); view != nullptr && view->model() != nullptr) {
            const QAbstractItemModel& model = *view->model();
            for (int row = 0; row < std::min(model.rowCount(view->rootIndex()), 50); ++row) {
                for (int column = 1; column < model.columnCount(view->rootIndex()); ++column) {  // the name's column: the operator's
                    texts << model.data(model.index(row, column, view->rootIndex())).toString();
                }
            }
        }
        if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        }
    }
    std::vector<std::string> english;
    const QRegularExpression word("(?<![*.\\w])[A-Za-z]{2,}(?![\\w])");
    for (const QString& text : texts) {
        if (text.startsWith('/')) continue;  // a folder's path
        QString plain = text;
        plain.remove(QRegularExpression("\\([^)]*\\*[^)]*\\)"));  // "(*.xlsx)"
        for (auto match = word.globalMatch(plain); match.hasNext();) {
            const QString found = match.next().captured();
            if (found != "Excel" && found != "CSV" && found != "OK" && found != "KB" && found != "MB") {
                english.push_back(found.toStdString() + " in «" + text.toStdString() + "»");
            }
        }
    }
    return english;
}

// The archive from the keyboard: Ctrl+O opens it, typing filters it down to one read, which
// is chosen, and Return opens it into the main window, whose view then holds that read's report.
TEST_F(DesktopWindow, AKeptReadFoundAndOpenedWithTheKeyboard) {
    testing::TemporaryFolder folder;
    const archive::ReadArchive archive(folder.path());
    OpenArchiveWithTheKeyboard(folder.path());
    if (HasFatalFailure()) return;
    QtArchiveWindow& archiveWindow = *window.archiveWindow();
    EXPECT_EQ(archiveWindow.ReadList->model()->rowCount(), 3);
    RunProcess({"/usr/bin/xdotool", "type", "--delay", "80", "02.11"});
    ASSERT_TRUE(Eventually([&] { return archiveWindow.ReadList->model()->rowCount() == 1; }))
        << archiveWindow.ReadList->model()->rowCount() << " rows after typing";
    ASSERT_TRUE(Eventually([&] { return archiveWindow.OpenButton->isEnabled(); })) << "the read found is chosen";
    PressKeys("Return");
    ASSERT_TRUE(Eventually([&] { return !archiveWindow.isVisible(); })) << "Return opened nothing";

    const auto kept = testing::LoadedReads(archive)[1];
    MemoryReportView expected;
    gauge::ReportLedger ledger;
    gauge::WriteReadOutReport(kept.read, ledger, expected);
    std::vector<std::string> shown;
    for (int i = 0; i < window.RichEdit1->Count(); ++i) shown.push_back(window.RichEdit1->Line(i));
    EXPECT_EQ(shown, expected.lines().Lines());
    EXPECT_EQ(window.Edit1->text(), "Резервуар 2");
    EXPECT_TRUE(form.reportComplete());
    EXPECT_FALSE(window.MEraseAll->isEnabled()) << "opening a kept read erases nothing";
}

// Tab in the archive window leaves the list for the file of the picture, then the buttons,
// then the search, and never changes which read is chosen.
TEST_F(DesktopWindow, TabLeavesTheArchiveListAndKeepsTheChoice) {
    testing::TemporaryFolder folder;
    OpenArchiveWithTheKeyboard(folder.path());
    if (HasFatalFailure()) return;
    QtArchiveWindow& archiveWindow = *window.archiveWindow();
    archiveWindow.ReadList->setFocus();
    archiveWindow.ReadList->selectRow(1);
    ASSERT_TRUE(Eventually([&] { return archiveWindow.ReadList->hasFocus(); }));
    const auto chosen = [&] { return archiveWindow.ReadList->selectionModel()->selectedRows(); };
    const QModelIndexList before = chosen();
    ASSERT_EQ(before.size(), 1);

    const std::vector<std::string> order = {"FileChoice", "OpenButton", "TableButton", "PrintButton", "CompareButton", "DeleteButton",
                                            "AmendButton", "CloseButton", "ProtocolButton", "SearchEdit", "ReadList"};
    for (const std::string& next : order) {
        PressKeys("Tab");
        ASSERT_TRUE(Eventually([&] {
            const QWidget* focus = QApplication::focusWidget();
            return focus != nullptr && focus->objectName().toStdString() == next;
        })) << "Tab did not reach " << next << "; the keyboard is at "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        EXPECT_EQ(chosen(), before) << "the chosen read stays chosen";
    }
    archiveWindow.close();
}

// "Сравнить" with the keyboard: Tab from the search field to the button and Space open the
// chosen read's comparison with the newest earlier read of its object beside the archive,
// its figures as computed by hand, its red lines red, both reads pictured; Esc closes it.
TEST_F(DesktopWindow, TwoReadsOfAnObjectComparedWithTheKeyboard) {
    testing::TemporaryFolder folder;
    form.SetNorms([](std::string_view) { return std::optional(testing::NormsOfTheReadsAYearApart()); });
    OpenArchiveWithTheKeyboard(folder.path(), testing::KeepReadsAYearApart);
    if (HasFatalFailure()) return;
    QtArchiveWindow& archiveWindow = *window.archiveWindow();
    ASSERT_TRUE(Eventually([&] { return archiveWindow.SearchEdit->hasFocus(); }));
    for (int i = 0; i < 6; ++i) PressKeys("Tab");  // the list, the file, Открыть, Таблица, Печать, Сравнить
    ASSERT_TRUE(Eventually([&] {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && focus->objectName() == "CompareButton";
    }));
    PressKeys("space");
    ASSERT_TRUE(Eventually([&] { return archiveWindow.comparisonWindow() != nullptr && archiveWindow.comparisonWindow()->isActiveWindow(); }));
    QtComparisonWindow& comparison = *archiveWindow.comparisonWindow();
    EXPECT_EQ(comparison.windowTitle().toStdString(), "Сравнение чтений: Котёл-1");
    // Beside the archive, not over it, where the screen has room for both.
    const QRect work = archiveWindow.screen()->availableGeometry();
    if (archiveWindow.frameGeometry().width() + comparison.frameGeometry().width() <= work.width()) {
        EXPECT_FALSE(archiveWindow.frameGeometry().intersects(comparison.frameGeometry()))
            << "the archive at " << archiveWindow.frameGeometry().x() << "," << archiveWindow.frameGeometry().y()
            << ", the comparison at " << comparison.frameGeometry().x() << "," << comparison.frameGeometry().y();
    }
    const QRect placed = comparison.frameGeometry();
    EXPECT_TRUE(work.contains(placed) || placed.width() > work.width() || placed.height() > work.height())
        << "whole on the screen: " << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height()
        << " in " << work.width() << "x" << work.height();
    const std::vector<archive::KeptRead> kept = testing::LoadedReads(archive::ReadArchive(folder.path()));
    gauge::TextLineList expected;
    gauge::WriteComparison(gauge::CompareKeptReads(kept[0].read, 1, kept[1].read, 2, testing::NormsOfTheReadsAYearApart()),
                           expected);
    std::vector<std::string> shown;
    for (int i = 0; i < comparison.ComparisonView->Count(); ++i) shown.push_back(comparison.ComparisonView->Line(i));
    EXPECT_EQ(shown, expected.Lines());
    for (const char* line : {" Расчётная скорость утонения: 0.50 мм/год", " Остаточный ресурс: 3.0 г.",
                             " Следующее обследование: 01.12.2027"}) {
        EXPECT_NE(std::ranges::find(shown, line), shown.end()) << line;
    }
    ASSERT_NE(comparison.ChartView->chart(), nullptr);
    EXPECT_TRUE(comparison.ChartView->chart()->earlier.has_value()) << "both reads pictured";
    PressKeys("Escape");
    ASSERT_TRUE(Eventually([&] { return archiveWindow.comparisonWindow() == nullptr; })) << "Esc closed nothing";
    EXPECT_TRUE(archiveWindow.isVisible());
}

// "Исправить..." with the keyboard: Tab to the button, Space, the description typed over the
// one kept and a date typed in its field, Return: the read's row shows them, marked
// "исправлено", and the read's own file is as it was kept.
TEST_F(DesktopWindow, AReadPutRightWithTheKeyboard) {
    testing::TemporaryFolder folder;
    OpenArchiveWithTheKeyboard(folder.path());
    if (HasFatalFailure()) return;
    QtArchiveWindow& archiveWindow = *window.archiveWindow();
    const archive::ReadArchive archive(folder.path());
    const std::string name = archive.List().names.at(2);  // the newest, chosen first
    const std::string bytes = testing::ReadWholeFile(folder.path() + "/" + name);
    ASSERT_TRUE(Eventually([&] { return archiveWindow.SearchEdit->hasFocus(); }));
    for (int i = 0; i < 8; ++i) PressKeys("Tab");  // the list, the file, Открыть ... Удалить, Исправить
    ASSERT_TRUE(Eventually([&] {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && focus->objectName() == "AmendButton";
    }));
    QTimer keys;
    int step = 0;
    bool descriptionFirst = false;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        auto* correction = qobject_cast<QtCorrectionWindow*>(QApplication::activeModalWidget());
        if (correction == nullptr || !correction->isActiveWindow() || step != 0) return;
        step = 1;
        descriptionFirst = correction->Named("DescriptionEdit")->hasFocus();
        RunProcess({"/usr/bin/xdotool", "type", "--delay", "40", "Резервуар РВС-5000"});
        for (int i = 0; i < 3; ++i) PressKeys("Tab");
        RunProcess({"/usr/bin/xdotool", "type", "--delay", "40", "01.11.2026"});
        PressKeys("Return");
    });
    keys.start(150);
    PressKeys("space");
    ASSERT_TRUE(Eventually([&] { return step == 1 && QApplication::activeModalWidget() == nullptr; }, 20000)) << "step " << step;
    EXPECT_TRUE(descriptionFirst) << "the window opens in the description";
    // Measured on the first, it now stands last of the three, in the list's order by the moment of
    // measurement, and stays chosen.
    const QAbstractItemModel* rows = archiveWindow.ReadList->model();
    EXPECT_TRUE(Eventually([&] { return rows->index(2, 3).data().toString() == QString::fromUtf8("Резервуар РВС-5000"); }))
        << rows->index(2, 3).data().toString().toStdString();
    EXPECT_EQ(rows->index(2, 1).data().toString().toStdString(), "чтение (исправлено)");
    EXPECT_EQ(rows->index(2, 0).data().toString().toStdString(), "01.11.2026 00:00:00 (загружено 03.11.2026)");
    const QModelIndexList chosen = archiveWindow.ReadList->selectionModel()->selectedRows();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].row(), 2);
    EXPECT_EQ(testing::ReadWholeFile(folder.path() + "/" + name), bytes);
    const std::optional<archive::KeptRead> kept = archive.Load(name);
    ASSERT_TRUE(kept && kept->asKept);
    EXPECT_EQ(kept->asKept->description, "Резервуар 3");
    EXPECT_EQ(kept->read.header.dateTime, "01.11.2026");
}

// "Таблица..." with the keyboard, under a locale whose decimal separator is a comma (as on a
// Russian desktop): Tab to the button, Space, the file's name typed into the save dialog and
// Return write the chosen read as a workbook, its sheets the same cells as one written under
// the C locale (numbers with a full stop, which a spreadsheet reads as numbers).
TEST_F(DesktopWindow, TheChosenReadSavedAsAWorkbookWithTheKeyboard) {
    testing::TemporaryFolder folder;
    testing::TemporaryFolder documents;
    // The last table went to `documents`, which holds a folder: the dialog opens there and
    // lists it, every word of it Russian.
    folder.Write("save-folders", "table\t" + documents.path() + "\n");
    std::filesystem::create_directory(documents.File("Протоколы"));
    OpenArchiveWithTheKeyboard(folder.path());
    if (HasFatalFailure()) return;
    QtArchiveWindow& archiveWindow = *window.archiveWindow();
    ASSERT_TRUE(Eventually([&] { return archiveWindow.SearchEdit->hasFocus(); }));
    for (int i = 0; i < 4; ++i) PressKeys("Tab");  // the list, the file, Открыть, Таблица
    ASSERT_TRUE(Eventually([&] {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && focus->objectName() == "TableButton";
    }));

    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const bool comma = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr;
    QTimer keys;
    std::string offered;
    std::string proposed;  // the file the dialog opened with
    std::vector<std::string> english;  // its words in English
    QObject::connect(&keys, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isActiveWindow() || !offered.empty()) return;
        offered = dialog->nameFilters().join(";;").toStdString();
        proposed = dialog->selectedFiles().value(0).toStdString();
        english = EnglishWordsIn(*dialog);
        RunProcess({"/usr/bin/xdotool", "type", "--delay", "20", documents.File("walk")});
        PressKeys("Return");
    });
    keys.start(150);
    PressKeys("space");
    const bool written = Eventually([&] { return std::filesystem::exists(documents.File("walk.xlsx")); }, 20000);
    keys.stop();
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(written) << "no workbook; the dialog offered " << offered;
    EXPECT_TRUE(comma) << "no comma locale here (tools/install-deps generates ru_RU.UTF-8)";
    EXPECT_EQ(offered, "Книга Excel (*.xlsx);;Таблица CSV (*.csv);;Все файлы (*.*)");

    const archive::KeptRead newest = testing::LoadedReads(archive::ReadArchive(folder.path())).back();
    const gauge::ReadOut* const chosen[] = {&newest.read};
    EXPECT_EQ(std::filesystem::path(proposed).filename().string(), output::ProposedName(chosen) + ".xlsx")
        << "the dialog proposes the object and its day";
    EXPECT_EQ(std::filesystem::path(proposed).parent_path(), std::filesystem::path(documents.path())) << "where the last table went";
    EXPECT_TRUE(english.empty()) << ::testing::PrintToString(english);
    bool given = false;
    ASSERT_EQ(output::WriteResultsWorkbook(documents.File("expected.xlsx"), [&]() -> std::optional<output::WorkbookRead> {
                  if (given) return std::nullopt;
                  given = true;
                  return output::WorkbookRead{newest.read, std::nullopt};
              }),
              std::nullopt);
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/charts/chart1.xml"}) {
        const auto unzip = [&](const std::string& book) { return RunProcess({"/usr/bin/unzip", "-p", book, part}).out; };
        const std::string shown = unzip(documents.File("walk.xlsx"));
        EXPECT_FALSE(shown.empty()) << part;
        EXPECT_EQ(shown, unzip(documents.File("expected.xlsx"))) << part;
    }
    archiveWindow.close();
}

// The archive window, unlike the main window, follows the desktop's pixel density, and grows
// when the operator enlarges its frame, the picture taking the room.
TEST_F(DesktopWindow, TheArchiveWindowFollowsTheScreenAndGrowsWithItsFrame) {
    const char* announced = std::getenv("ORK_DESKTOP_DPI");
    const double scale = announced != nullptr ? std::atof(announced) / 96.0 : 1.0;
    testing::TemporaryFolder folder;
    OpenArchiveWithTheKeyboard(folder.path());
    if (HasFatalFailure()) return;
    QtArchiveWindow& archiveWindow = *window.archiveWindow();
    EXPECT_NEAR(archiveWindow.width(), 760 * scale, 1.0);
    EXPECT_NEAR(archiveWindow.height(), 500 * scale, 1.0);
    EXPECT_NEAR(archiveWindow.ReadList->font().pixelSize(), 10 * scale, 0.5) << "its text follows the screen";

    // Its boxes follow the screen as it does: the delete question in the window's text size.
    archiveWindow.ReadList->selectRow(0);
    auto* remove = archiveWindow.findChild<QPushButton*>("DeleteButton");
    ASSERT_NE(remove, nullptr);
    int boxText = 0;
    QTimer answer;  // the box runs its own loop: answered from inside it
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || boxText != 0) return;
        boxText = box->font().pixelSize();
        box->reject();
    });
    answer.start(100);
    QTimer::singleShot(0, remove, &QPushButton::click);
    ASSERT_TRUE(Eventually([&] { return boxText != 0 && QApplication::activeModalWidget() == nullptr; })) << "no delete question";
    answer.stop();
    EXPECT_NEAR(boxText, 10 * scale, 0.5) << "the box's text";
    const QWidget* picture = archiveWindow.findChild<QWidget*>("ChartView");
    ASSERT_NE(picture, nullptr);
    const QSize list = archiveWindow.ReadList->size();
    const QSize chart = picture->size();

    const std::string id = std::to_string(archiveWindow.winId());
    RunProcess({"/usr/bin/xdotool", "windowsize", id, std::to_string(archiveWindow.width() + 200),
                std::to_string(archiveWindow.height() + 150)});
    ASSERT_TRUE(Eventually([&] { return picture->height() == chart.height() + 150; }, 15000))
        << "the picture is " << picture->height() << " pixels tall";
    EXPECT_EQ(picture->width(), chart.width() + 200);
    EXPECT_EQ(archiveWindow.ReadList->width(), list.width() + 200);
    EXPECT_EQ(archiveWindow.ReadList->height(), list.height()) << "the list keeps its rows";
    archiveWindow.close();
}

// The archive's list ordered by the mouse: a click on the description's header orders the
// rows by it, a second click the other way round, the header's arrow saying which.
TEST_F(DesktopWindow, AColumnsHeaderClickedWithTheMouseOrdersTheRows) {
    testing::TemporaryFolder folder;
    const archive::ReadArchive archive(folder.path());
    ASSERT_TRUE(testing::KeepDemoReads(archive, 3));
    form.SetArchiveWindow([&] { window.ShowArchive(folder.path()); });
    ShowFramed();
    form.Click("MArchiveClick");
    ASSERT_TRUE(Eventually([&] { return window.archiveWindow() != nullptr && window.archiveWindow()->isActiveWindow(); }));
    QtArchiveWindow& archiveWindow = *window.archiveWindow();
    QTest::qWait(200);
    const auto descriptions = [&archiveWindow] {
        std::vector<std::string> texts;
        const QAbstractItemModel& model = *archiveWindow.ReadList->model();
        for (int row = 0; row < model.rowCount(); ++row) texts.push_back(model.index(row, 3).data().toString().toStdString());
        return texts;
    };
    using Texts = std::vector<std::string>;
    ASSERT_EQ(descriptions(), (Texts{"Резервуар 3", "Резервуар 2", "Резервуар 1"}));

    QHeaderView& header = *archiveWindow.ReadList->horizontalHeader();
    const QPoint onDescription = header.mapToGlobal(
        QPoint(header.sectionViewportPosition(3) + header.sectionSize(3) / 2, header.height() / 2));
    const std::string x = std::to_string(onDescription.x());
    const std::string y = std::to_string(onDescription.y());
    for (const auto& [order, texts] : {std::pair(Qt::AscendingOrder, Texts{"Резервуар 1", "Резервуар 2", "Резервуар 3"}),
                                       std::pair(Qt::DescendingOrder, Texts{"Резервуар 3", "Резервуар 2", "Резервуар 1"})}) {
        QTest::qWait(QApplication::doubleClickInterval() + 100);  // two clicks, not a double click
        RunProcess({"/usr/bin/xdotool", "mousemove", x, y, "click", "1"});
        EXPECT_TRUE(Eventually([&] { return descriptions() == texts; })) << "after a click, " << descriptions().front() << " first";
        EXPECT_EQ(header.sortIndicatorSection(), 3);
        EXPECT_EQ(header.sortIndicatorOrder(), order);
    }
    archiveWindow.close();
}

}  // namespace
}  // namespace ork::app
