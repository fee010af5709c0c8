// Takes the README's picture: the window on the demo gauge after "Прочитать всё".
//
//   ork-screenshot OUTPUT.png
//
// Runs under any Qt platform; tools/take-screenshot runs it under Xvfb.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>

#include "app/application_setup.h"
#include "app/rich_report_view.h"
#include "app/qt_form1.h"
#include "link/demo_port.h"

int main(int argc, char** argv) {
    ork::app::KeepLayoutPixels();
    QApplication application(argc, argv);
    QApplication::setApplicationName("ork");
    ork::app::InstallRussianTranslations(application);
    if (argc != 2) return 2;
    ork::link::DemoPort gauge(ork::link::DemoGaugeModel());
    ork::app::QtForm1 form(gauge, true);
    form.Form().FormCreate();
    form.Edit1->setText("Резервуар РВС-5000");
    form.Edit2->setText("Иванов И.И.");
    form.Edit4->setText("1024");
    form.show();
    form.MReadAll->trigger();
    int status = 1;
    QTimer::singleShot(300, [&] {
        form.RichEdit1->moveCursor(QTextCursor::Start);
        status = form.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
