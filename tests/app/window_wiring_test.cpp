// The window's wiring to the commands: which field feeds which header text (in the report,
// the results file and the printed page), printing after a read that wrote no tail, and the
// real erase question answered with Enter.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "gauge/cp1251.h"
#include "link/demo_image.h"
#include "tests/app/window_fixture.h"
#include "tests/output/recording_canvas.h"
#include "tests/support/temp_folder.h"

namespace ork::app {
namespace {

// A printer whose job draws onto a recording canvas.
struct RecordingPrinters final : output::Printers {
    struct Job final : output::PrintJob {
        explicit Job(output::RecordingCanvas& c) : canvas_(c) {}
        output::PrintCanvas& canvas() override { return canvas_; }
        void End() override {}
        void Abort() override {}
        output::RecordingCanvas& canvas_;
    };
    output::RecordingCanvas canvas;
    int jobs = 0;
    std::unique_ptr<output::PrintJob> Choose() override {
        ++jobs;
        return std::make_unique<Job>(canvas);
    }
};

TEST_F(WindowTest, EachHeaderFieldFeedsItsOwnText) {
    window.Edit1->setText("Резервуар РВС-5000");
    window.Edit2->setText("Иванов И.И.");
    window.Edit4->setText("1024");
    window.Edit3->setText("12.12.2026, 10:00");
    window.Edit5->setText("7");
    QTest::mouseClick(window.Button1, Qt::LeftButton);

    const auto lines = Lines();
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Резервуар РВС-5000");
    EXPECT_EQ(lines[1], " Оператор: Иванов И.И.");
    EXPECT_EQ(lines[4], " Прибор:  ОРВЕН-К5 № 1024");
    EXPECT_EQ(lines[lines.size() - 2], "Дата и время: 12.12.2026, 10:00");

    testing::TemporaryFolder folder;
    ChosenSaveDialog dialog;
    dialog.path = folder.File("report.txt");
    form.SetSaveDialog(dialog);
    QTest::mouseClick(window.Button3, Qt::LeftButton);
    const std::string saved = testing::ReadWholeFile(dialog.path);
    EXPECT_EQ(saved.rfind(text::EncodeCp1251("Резервуар РВС-5000\r\n Оператор: Иванов И.И.\r\n"), 0), 0u);
    EXPECT_NE(saved.find(text::EncodeCp1251(" Прибор:  ОРВЕН-К5 № 1024\r\n")), std::string::npos);

    RecordingPrinters printer;
    form.SetPrinters(printer);
    QTest::mouseClick(window.Button2, Qt::LeftButton);
    ASSERT_EQ(printer.jobs, 1);
    const output::RecordingCanvas& page = printer.canvas;
    EXPECT_EQ(page.Get("Резервуар").text, "Резервуар РВС-5000") << "the title";
    EXPECT_EQ(page.Get(" Прибор:").text, " Прибор:  ОРВЕН-К5 № 1024") << "under the title";
    EXPECT_EQ(page.Get("Оператор ______________ / ").text, "Оператор ______________ / Иванов И.И.");
    EXPECT_EQ(page.Get("Дата и время: ").text, "Дата и время: 12.12.2026, 10:00");
}

TEST_F(WindowTest, AReadThatWroteNoTailIsNotPrinted) {
    const auto demo = link::DemoMemoryImage();
    std::vector<std::uint8_t> memory(demo.begin(), demo.end());
    memory[9 * 256] = 201;  // the last block is invalid: the header is written, the tail not
    gauge = link::DemoPort(link::GaugeModel(memory, true));
    form.RunHandler([this] { form.MReadAllClick(); });
    EXPECT_TRUE(window.Button2->isEnabled()) << "the header made printing available";
    form.RunHandler([this] { form.Button2Click(); });
    EXPECT_EQ(printers.shown, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Нет данных для печати. Прочитайте данные из прибора.");
}

// The erase question as the operator meets it: Enter takes the default button, which is
// Cancel, and nothing is sent to the gauge.
TEST(WindowErase, EnterOnTheEraseQuestionErasesNothing) {
    link::DemoPort gauge(link::DemoGaugeModel());
    QtForm1 window(gauge, false);  // with its real message boxes
    ork::form::TForm1& form = window.Form();
    form.FormCreate();
    window.show();
    form.RunHandler([&] { form.MReadAllClick(); });
    ASSERT_TRUE(window.MEraseAll->isEnabled());
    const std::uint8_t before = gauge.model().memory()[0];
    for (QAction* item : {window.MEraseAll, window.MEraseSelected}) {
        QString caption;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Return);
        });
        item->trigger();
        EXPECT_TRUE(caption.startsWith("Подтвердите")) << caption.toStdString();
    }
    EXPECT_EQ(gauge.model().memory()[0], before) << "file 0 not erased";
    EXPECT_NE(gauge.model().memory()[0], 0xFF);
}

}  // namespace
}  // namespace ork::app
