// The window during an exchange with the gauge: painted and responsive, the commands that
// could start another exchange or change the report unavailable until it ends, a close
// waiting for it; and what the window says when the link fails.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

#include "tests/app/window_fixture.h"

namespace ork::app {
namespace {

using namespace std::chrono_literals;

// The click on Button1 returns only when the exchange is over, so everything seen in the middle of
// it is collected by timers and checked afterwards.
TEST_F(WindowTest, DuringAnExchangeTheWindowIsPaintedAndItsCommandsWait) {
    // With a delay of 600 ms the look at 300 ms falls in the middle of the exchange. The 20 ms
    // ticker could fire about 30 times, so asking for 10 leaves room for a slow machine.
    gauge.faults().readDelay = 600ms;
    window.Edit5->setText("7");
    ShowActive();

    struct Seen {
        QString firstLine;
        std::vector<std::pair<std::string, bool>> enabled;
    } seen;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    // Must be started before the click, which does not return until the read has ended.
    QTimer::singleShot(300, [&] {
        seen.firstLine = window.RichEdit1->document()->firstBlock().text();
        // The list type is spelled out because the widgets are of different classes and no common
        // type could be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{window.Button1, window.Button2, window.Button3, window.Button4, window.Edit1,
                                                          window.Edit2, window.Edit3, window.Edit4}) {
            seen.enabled.emplace_back(w->objectName().toStdString(), w->isEnabled());
        }
        for (QAction* a : {window.MRead, window.MReadAll, window.MExit, window.MUseIni, window.MSaveIni, window.MDelIni, window.M42}) {
            seen.enabled.emplace_back(a->objectName().toStdString(), a->isEnabled());
        }
        seen.enabled.emplace_back("MErase", window.MErase->menuAction()->isEnabled());
        // A close that took effect at once would cut the read short; the full report and the
        // hidden window checked below show that it was put off.
        window.close();  // waits for the exchange
    });
    QTest::mouseClick(window.Button1, Qt::LeftButton);

    EXPECT_EQ(seen.firstLine, "Пожалуйста, подождите...") << "the wait line is shown while the gauge answers";
    EXPECT_GE(ticks, 10) << "the event loop ran during the exchange";
    for (const auto& [name, enabled] : seen.enabled) EXPECT_FALSE(enabled) << name << " during the exchange";

    // The read ran to its end, nothing lost, and the close came after it.
    const auto lines = Lines();
    ASSERT_GT(lines.size(), 30u);
    EXPECT_EQ(lines[4], " Номер файла памяти : 7");
    EXPECT_EQ(lines.back(), "Всего строк " + std::to_string(lines.size()));
    EXPECT_FALSE(window.isVisible()) << "the close asked for during the exchange";
    for (QWidget* w : std::initializer_list<QWidget*>{window.Button1, window.Button2, window.Button3, window.Button4, window.Edit1}) {
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString() << " after the exchange";
    }
    // MPrint is available here because the read succeeded, not merely because the exchange has
    // ended.
    for (QAction* a : {window.MRead, window.MPrint, window.MExit, window.M42}) EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

// The end of an exchange restores the earlier state and does not simply enable everything: Button1
// comes back, while print and erase stay off because no read has succeeded yet.
TEST_F(WindowTest, CommandsThatWereUnavailableBeforeTheExchangeStaySoAfterAFailure) {
    gauge.faults().failing = {link::PortCall::Read};
    window.Edit5->setText("1");
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    EXPECT_FALSE(window.Button2->isEnabled());
    EXPECT_FALSE(window.MErase->menuAction()->isEnabled());
    EXPECT_TRUE(window.Button1->isEnabled());
    // The running flag must be cleared on the failure path too.
    EXPECT_FALSE(form.exchangeRunning());
}

// The port's own reason gets a line of its own when there is one. With an empty reason no blank
// line is added, so the second case has two lines and not three.
TEST_F(WindowTest, AFailedExchangeSaysWhyUnderItsLine) {
    const struct {
        std::set<link::PortCall> failing;
        std::string reason;
        std::vector<std::string> lines;
    } cases[] = {
        {{link::PortCall::Open},
         "/dev/ttyUSB0: the port is in use by another program",
         {"Пожалуйста, подождите...", "Ошибка открытия порта!", "/dev/ttyUSB0: the port is in use by another program"}},
        {{link::PortCall::Read}, "", {"Пожалуйста, подождите...", "Ошибка чтения порта"}},
    };
    for (const auto& c : cases) {
        gauge.faults().failing = c.failing;
        gauge.faults().diagnostic = c.reason;
        window.Edit5->setText("0");
        QTest::mouseClick(window.Button1, Qt::LeftButton);
        // The whole view is compared, so the second case also shows that nothing of the first
        // failure remains.
        EXPECT_EQ(Lines(), c.lines);
        for (int i = 1; i < static_cast<int>(c.lines.size()); ++i) EXPECT_EQ(window.RichEdit1->ColorOfLine(i), TextColor::Red);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

}  // namespace
}  // namespace ork::app
