// ork: the gauge's service program.
//
//   ork [--demo | --port CONN]
//
// Without arguments it reaches the gauge as its settings say (auto by default).
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <cstdio>
#include <memory>
#include <string_view>

#include "app/application_setup.h"
#include "app/qt_form1.h"
#include "archive/norms_store.h"
#include "archive/registers_store.h"
#include "archive/read_archive.h"
#include "check/system_check.h"
#include "link/connection.h"
#include "link/serial/qt_serial_port.h"
#include "ork_version.h"
#include "output/qt/qt_text.h"
#include "platform/atomic_file.h"
#include "settings/settings_path.h"

namespace {

// The command line, as the help tells it.
struct CommandLine {
    QCommandLineParser parser;
    const QCommandLineOption demo{"demo", "Run on the built-in demo gauge."};
    // The default value makes parser.value(port) give a usable text even when --port is absent, so
    // main has to ask isSet to learn whether the user chose a connection.
    const QCommandLineOption port{"port", ork::QtText("How the gauge is reached: " + ork::link::ConnectionSyntax() + "."),
                                  "CONN", ork::QtText(ork::link::kDefaultConnection)};

    CommandLine() {
        parser.setApplicationDescription("Сервисная программа толщиномера ОРВЕН-К5");
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOption(demo);
        parser.addOption(port);
    }
};

// Whether the command line only asks for the help or the version, which need no display.
bool AsksOnlyForText(int argc, char** argv) {
    // Starts at 1 because argv[0] names the program. With "ork --demo --version" the second pass,
    // i = 2, returns true.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-?" || arg == "-v" || arg == "--version") return true;
    }
    return false;
}

// Whether a window has anywhere to go: a display, or a platform chosen for Qt by hand.
bool HasADisplay() {
#ifdef Q_OS_LINUX
    // A variable that is set but empty counts as missing. One non-empty variable of the three is
    // enough.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

// Both ways through main call this before parsing, since the parser's version text is made of this
// name and version.
void NameTheProgram() {
    QCoreApplication::setApplicationName("ork");
    QCoreApplication::setApplicationVersion(ork::QtText(ork::kVersion));
}

}  // namespace

// Returns 0 after a help or version request, 1 without a display, 2 for a connection that can't be
// parsed, and otherwise the event loop's code. The callbacks given to the form refer to main's own
// locals, which stay alive because exec does not return until the loop ends.
int main(int argc, char** argv) {
    ork::platform::LetWritesPastTheSizeLimitFail();
    if (AsksOnlyForText(argc, argv)) {  // answered without opening a display (over SSH, say)
        // A QCoreApplication loads no platform plugin, so it can be made where a QApplication
        // would fail.
        QCoreApplication core(argc, argv);
        NameTheProgram();
        CommandLine commandLine;
        commandLine.parser.process(core);  // prints and ends the program
        return 0;
    }
    if (!HasADisplay()) {
        // Qt would end the program with an abort and a core dump: say it in words instead.
        std::fputs("ork: нет дисплея (DISPLAY и WAYLAND_DISPLAY не заданы): окно программы открывается на рабочем "
                   "столе; без него прибор читает ork-cli (ork-cli --help)\n",
                   stderr);
        return 1;
    }
    ork::app::KeepLayoutPixels();
    QApplication application(argc, argv);
    NameTheProgram();
    // The result is ignored: without the translation files the program still runs, with Qt's own
    // texts untranslated and the default locale already Russian.
    ork::app::InstallRussianTranslations(application);
    ork::app::SetProgramIcon(application);

    CommandLine commandLine;
    QCommandLineParser& parser = commandLine.parser;
    const QCommandLineOption& demoOption = commandLine.demo;
    const QCommandLineOption& portOption = commandLine.port;
    // An unknown option ends the program here with Qt's own message, before the main window is
    // made.
    parser.process(application);

    // A connection on the command line holds for this run; otherwise the settings choose.
    const bool fixed = parser.isSet(demoOption) || parser.isSet(portOption);
    // --demo wins when both options are given. With neither, the value is kDefaultConnection, and
    // the port starts on that.
    const std::string text =
        parser.isSet(demoOption) ? std::string(ork::link::kDemoConnection) : parser.value(portOption).toStdString();
    const auto connection = ork::link::ParseConnection(text);
    if (!connection) {
        QMessageBox::critical(nullptr, "ork", ork::QtText("--port takes " + ork::link::ConnectionSyntax()));
        return 2;
    }
    ork::link::PortOptions options;
    options.serial = ork::link::MakeQtSerialPort;
    // Made before the window, so that it outlives the form which works through it.
    ork::link::SwitchablePort port(*connection, options);

    ork::app::QtForm1 window(port, connection->kind == ork::link::ConnectionKind::Demo);
    ork::form::TForm1& form = window.Form();
    form.connectionFixed = fixed;
    // A text that doesn't parse is dropped, and the port keeps the connection it had.
    form.connectionChanged = [&port](const std::string& chosen) {
        if (const auto parsed = ork::link::ParseConnection(chosen)) port.SetConnection(*parsed);
    };
    // The connection is asked of the port at the time of the check, so a change made since the
    // start counts.
    form.SetConnectionCheck([&port](const std::string& origin) {
        return ork::check::CheckThisSystem({port.connection(), origin});
    });
    form.SetConnectionChoices(ork::check::ConnectionChoicesOfThisSystem);
    const ork::archive::NormsStore norms(ork::archive::DefaultNormsFolder());
    // Asks the store for its list at each call: once at the start and again after ShowNorms
    // returns, when the objects may have changed.
    const auto offerObjects = [&window, &norms] {
        std::vector<std::string> objects;
        for (const ork::gauge::ObjectNorms& object : norms.List().objects) objects.push_back(object.object);
        window.OfferObjects(objects);
    };
    form.SetNorms([&norms](std::string_view description) { return norms.Find(description); });
    form.SetPictures([&norms](std::string_view name) { return norms.Picture(name).value_or(""); });
    // The register store is built and loaded at each call, so entries made while the program runs
    // are taken into account.
    form.SetGaugeNotes([](const ork::gauge::ReadOut& read) {
        return ork::archive::GaugeNotes(ork::archive::RegisterStore(ork::archive::DefaultRegistersFolder()).Load(), read)
            .value_or(std::vector<std::string>{});
    });
    form.SetRegistersWindow([&window] { window.ShowRegisters(ork::archive::DefaultRegistersFolder()); });
    form.SetSchemeWindow([&window](const std::string& description) { window.ShowScheme(description, ork::archive::DefaultNormsFolder()); });
    form.SetNormsWindow([&window, &norms, &offerObjects](const std::string& description) {
        window.ShowNorms(description, [&norms](const ork::gauge::ObjectNorms& n) { return norms.Keep(n, true); });
        offerObjects();
    });
    offerObjects();
    const ork::archive::ReadArchive archive(ork::archive::DefaultArchiveFolder());
    form.SetArchiveWindow([&window, &archive] { window.ShowArchive(archive.folder()); });
    form.SetReadKeeper([&archive, &port](const ork::gauge::ReadOut& read) {
        return archive.Keep({read, ork::link::ConnectionText(port.connection())}, ork::archive::ReadArchive::Wording::Operator);
    });
    // The callbacks above, connectionFixed and the settings path are all set before FormCreate
    // runs, so that the handler finds them in place.
    form.UseSettingsFile(ork::settings::SettingsPath(), QApplication::applicationFilePath().toStdString());
    form.RunHandler([&form] { form.FormCreate(); });
    window.show();
    return QApplication::exec();
}
