#include "app/application_setup.h"

#include <QIcon>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ork::app {

void KeepLayoutPixels() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Fonts given in points (the menus', the dialogs') are sized as on a 96 dpi screen, so
    // that the menu bar keeps its height and the controls below it their places.
    qputenv("QT_FONT_DPI", "96");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

bool InstallRussianTranslations(QApplication& application) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Russian), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    return true;
}

void SetProgramIcon(QApplication& application) {
    application.setWindowIcon(QIcon::fromTheme("ork", QIcon(":/ork/ork.png")));
    QGuiApplication::setDesktopFileName("io.github.ork.Ork");
}

}  // namespace ork::app
