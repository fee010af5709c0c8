// Takes the README's pictures: the window on the demo gauge after "Прочитать всё", and the
// archive window over a few kept reads of it, the newest chosen with its first file's picture;
// the norms window of an object; and the comparison of two reads of it a year apart, its
// window and its printed protocol.
//
//   ork-screenshot WINDOW.png [ARCHIVE.png [NORMS.png [COMPARISON.png COMPARISON.pdf]]]
//   ork-screenshot --scheme SCHEME.png      the scheme window of a vessel's points
//
// Runs under any Qt platform; tools/take-screenshot runs it under Xvfb.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QComboBox>
#include <string_view>

#include "app/application_setup.h"
#include "app/qt_archive_window.h"
#include "app/qt_comparison_window.h"
#include "app/rich_report_view.h"
#include "app/qt_form1.h"
#include "app/qt_norms_window.h"
#include "app/qt_scheme_window.h"
#include "archive/norms_store.h"
#include "archive/read_archive.h"
#include "link/demo_port.h"
#include "output/comparison_print.h"
#include "output/qt/pdf_report.h"

namespace {

// Earlier reads of the same gauge, as an inspector's month leaves them.
void KeepEarlierReads(const ork::archive::ReadArchive& archive, const ork::gauge::ReadOut& read) {
    const struct {
        const char* description;
        const char* operatorName;
        int day;
        bool erase;
    } earlier[] = {{"Трубопровод Ду-500, участок 3", "Петров П.П.", 2, false},
                   {"Резервуар РВС-5000", "Иванов И.И.", 9, true},
                   {"Котёл ДКВр-10, барабан", "Сидоров С.С.", 11, false}};
    for (const auto& e : earlier) {
        ork::archive::KeptRead kept{read, "serial:/dev/ttyUSB0"};
        kept.read.header.description = e.description;
        kept.read.header.operatorName = e.operatorName;
        kept.read.erase = e.erase;
        kept.read.time.day = e.day;
        archive.Keep(kept);
    }
}

// The norms window of a boiler's drum, as an inspector fills it in.
bool GrabNorms(QWidget* owner, const char* path) {
    ork::gauge::ObjectNorms norms;
    norms.object = "Котёл ДКВр-10, барабан";
    norms.inService = 1998;
    norms.files[0] = {"Обечайка 1", 1300, 1040};
    norms.files[1] = {"Обечайка 2", 1300, 1040};
    norms.files[2] = {"Днище переднее", 1300, 1040};
    norms.files[3] = {"Днище заднее", 1300, 1040};
    ork::form::NormsForm::Services services;
    services.find = [norms](std::string_view) { return std::optional(norms); };
    services.keep = [](const ork::gauge::ObjectNorms&) { return std::optional<std::string>(); };
    services.thisYear = [] { return 2026; };
    ork::app::QtNormsWindow window(std::move(services), owner);
    window.Form().FormShow(norms.object);
    window.show();
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(path));
}

// The demo read as a boiler drum's this year, against the same drum a year before, its walls
// 0.3 to 0.5 mm thicker then.
bool GrabComparison(QWidget* owner, const ork::gauge::ReadOut& read, const char* picture, const char* pdf) {
    ork::gauge::ReadOut newer = read;
    newer.header.description = "Котёл ДКВр-10, барабан";
    newer.header.operatorName = "Сидоров С.С.";
    ork::gauge::ReadOut older = newer;
    older.time.year -= 1;
    for (std::size_t block = 0; block + ork::gauge::kMemoryFileSize <= older.image.size(); block += ork::gauge::kMemoryFileSize) {
        const std::size_t written = std::min<std::size_t>(older.image[block], ork::gauge::kMaxWrittenBytes);
        for (std::size_t at = ork::gauge::offset::kResults, i = 0; at + 1 < ork::gauge::offset::kResults + written; at += 2, ++i) {
            const auto word = ork::gauge::MeasurementWord::FromBytes(older.image[block + at], older.image[block + at + 1]);
            const int thicker = word.kind == ork::gauge::ValueKind::vkThicknessTenths       ? 3 + static_cast<int>(i % 3)
                                : word.kind == ork::gauge::ValueKind::vkThicknessHundredths ? 30 + 10 * static_cast<int>(i % 3)
                                                                                            : 0;
            const unsigned value = (static_cast<unsigned>(word.kind) << 14) | static_cast<unsigned>(word.value + thicker);
            older.image[block + at] = static_cast<std::uint8_t>(value >> 8);
            older.image[block + at + 1] = static_cast<std::uint8_t>(value & 0xFF);
        }
    }
    ork::gauge::ObjectNorms norms;
    norms.object = newer.header.description;
    norms.inService = 1998;
    norms.files[0] = {"Обечайка 1", 850, 790};
    norms.files[1] = {"Обечайка 2", 850, 790};
    ork::gauge::ReadComparison comparison = ork::gauge::CompareKeptReads(older, 17, newer, 23, norms);
    ork::output::PrintComparisonToPdf(pdf, comparison, ork::output::ComparisonPrintInputs(comparison));
    ork::app::QtComparisonWindow window(std::move(comparison), {}, owner);
    window.show();
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(picture));
}

// The scheme window of a vessel: its drawing (a shell of two courses between two heads) with
// the points of its first file placed on it, point 2а chosen.
bool GrabScheme(const char* path) {
    QImage picture(600, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawRect(120, 70, 360, 160);
        painter.drawLine(300, 70, 300, 230);
        painter.drawArc(40, 70, 160, 160, 90 * 16, 180 * 16);
        painter.drawArc(400, 70, 160, 160, -90 * 16, 180 * 16);
        painter.drawRect(270, 30, 40, 40);  // a nozzle
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QTemporaryDir folder;
    const ork::archive::NormsStore store(folder.path().toStdString());
    const std::string object = "Сосуд В-12";
    store.SetPicture(object, std::string(png.constData(), static_cast<std::size_t>(png.size())));
    ork::gauge::PointScheme scheme;
    scheme.files[0] = {{"1", "обечайка 1, верх", 350, 300},  {"2", "обечайка 1, низ", 350, 700},
                       {"2а", "у штуцера", 500, 150},         {"3", "обечайка 2, верх", 650, 300},
                       {"4", "обечайка 2, низ", 650, 700},    {"5", "днище левое", 120, 500},
                       {"6", "днище правое", 880, 500}};
    store.SetScheme(object, scheme, false, ork::gauge::NormsDay{2026, 6, 1});
    ork::form::SchemeForm::Services services;
    services.store = store;
    services.today = [] { return ork::gauge::NormsDay{2026, 12, 1}; };
    ork::app::QtSchemeWindow window(std::move(services), nullptr);
    window.Form().FormShow(object);
    if (auto* points = qobject_cast<QComboBox*>(window.Named("PointChoice"))) points->setCurrentIndex(2);
    window.Form().PointChoiceChange();
    window.resize(window.width() + 120, window.height() + 40);
    window.show();
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(path));
}

}  // namespace

int main(int argc, char** argv) {
    ork::app::KeepLayoutPixels();
    QApplication application(argc, argv);
    QApplication::setApplicationName("ork");
    ork::app::InstallRussianTranslations(application);
    if (argc == 3 && std::string_view(argv[1]) == "--scheme") return GrabScheme(argv[2]) ? 0 : 1;
    if (argc < 2 || argc > 6 || argc == 5) return 2;
    QTemporaryDir folder;
    const ork::archive::ReadArchive archive(folder.path().toStdString());
    ork::link::DemoPort gauge(ork::link::DemoGaugeModel());
    ork::app::QtForm1 form(gauge, true);
    form.Form().SetReadKeeper([&archive](const ork::gauge::ReadOut& read) {
        KeepEarlierReads(archive, read);
        return archive.Keep({read, "demo"});
    });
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
        if (argc == 2) {
            QApplication::quit();
            return;
        }
        form.ShowArchive(archive.folder());
        QTimer::singleShot(300, [&] {
            if (!form.archiveWindow()->grab().save(QString::fromLocal8Bit(argv[2]))) status = 1;
            if (argc >= 4 && !GrabNorms(&form, argv[3])) status = 1;
            if (argc == 6) {
                const ork::archive::ArchiveListing listing = archive.List();  // the demo read the newest
                const auto kept = archive.Load(listing, listing.names.size() - 1);
                if (!kept || !GrabComparison(&form, kept->read, argv[4], argv[5])) status = 1;
            }
            QApplication::quit();
        });
    });
    QApplication::exec();
    return status;
}
