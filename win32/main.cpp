// ork.exe: the gauge's service program, the Windows window.
//
//   ork [--demo | --port CONN]
//
// Without arguments it reaches the gauge as its settings say (auto by default).
#include <windows.h>

#include <string>
#include <vector>

#include "archive/norms_store.h"
#include "archive/registers_store.h"
#include "archive/read_archive.h"
#include "check/system_check.h"
#include "form/form_layout.h"
#include "link/connection.h"
#include "link/win32/win32_serial_port.h"
#include "ork_version.h"
#include "output/win32/gdi_printers.h"
#include "platform/command_line.h"
#include "platform/utf8_paths.h"
#include "settings/settings_path.h"
#include "win32/win32_dialogs.h"
#include "win32/win32_form1.h"

namespace {

using ork::platform::WideFromUtf8;

// What the command line asks for. A non-empty `error` keeps the main window from being made.
struct Options {
    bool fixed = false;  // a connection given here holds for this run
    std::string connection{ork::link::kDefaultConnection};
    bool help = false;
    bool version = false;
    std::string error;
};

// Reads on past a mistake, so a later --help or --version still counts. Where arguments conflict,
// the last connection wins, and so does the last error.
Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--demo") {
            options.fixed = true;
            options.connection = ork::link::kDemoConnection;
        } else if (arg == "--port" || arg.rfind("--port=", 0) == 0) {
            options.fixed = true;
            // "--port" alone has 6 characters, so anything longer here carries its value after the
            // "=": "--port=demo" gives "demo". The bare form takes the next argument, whatever it
            // looks like, and the ++i keeps the loop from reading it again as an option.
            const bool given = arg.size() > 6;  // "--port=CONN"
            if (!given && i + 1 >= args.size()) {
                options.error = "После --port нужно подключение.";
                continue;
            }
            options.connection = given ? arg.substr(7) : args[++i];
        } else if (arg == "--help" || arg == "-h" || arg == "/?") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else {
            options.error = "Неизвестный параметр: " + arg;
        }
    }
    return options;
}

// The connections as the operator reads them: the link's kinds, their arguments in Russian.
std::string ConnectionChoices() {
    std::string text;
    const auto kinds = ork::link::ConnectionKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Commas between the names and "или" before the last: three kinds A, B and C read "A, B
        // или C".
        if (i > 0) text += i + 1 == kinds.size() ? " или " : ", ";
        text += kinds[i].name;
        // A kind with any other argument is listed by its name alone.
        if (kinds[i].argument == "LIBRARY") text += "[:БИБЛИОТЕКА]";
        if (kinds[i].argument == "PORT") text += "[:ПОРТ] (или имя порта, например COM3)";
    }
    return text;
}

std::string Usage() {
    return "ork [--demo | --port ПОДКЛЮЧЕНИЕ]\n\n"
           "--demo\tработать со встроенным демонстрационным прибором\n"
           "--version\tпоказать версию программы\n"
           "--port ПОДКЛЮЧЕНИЕ\tкак подключён прибор: " +
           ConnectionChoices() + "; по умолчанию auto";
}

std::string ProgramPath() {
    // 32768 characters hold the longest path Windows allows. The call returns the count copied
    // without the null, or 0 on failure, which leaves an empty path.
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return ork::platform::Utf8FromWide(path);
}

}  // namespace

// Settles the command line first, then builds the port, the dialogs and the window, hooks the form
// up and runs the message loop. Exit codes: 0 after --version or --help, 2 for a bad command line,
// 1 when the window cannot be made, otherwise the quit message's code.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    Options options = ParseOptions(ork::platform::CommandLineArguments(0, nullptr));
    const auto connection = ork::link::ParseConnection(options.connection);
    // An error found while parsing is kept, as it says more than the connection's failure.
    if (!connection && options.error.empty()) options.error = "Неизвестное подключение: " + options.connection;
    // Comes before the error check, so --version answers even beside a wrong argument.
    if (options.version) {
        MessageBoxW(nullptr, WideFromUtf8("ork " + std::string(ork::kVersion)).c_str(), L"ork", MB_ICONINFORMATION);
        return 0;
    }
    if (options.help || !options.error.empty()) {
        // With --help beside a mistake, the error stands above the usage, yet the icon and exit
        // code are those of help.
        const std::string text = (options.error.empty() ? "" : options.error + "\n\n") + Usage();
        MessageBoxW(nullptr, WideFromUtf8(text).c_str(), L"Толщиномер ОРВЕН-К5", options.help ? MB_ICONINFORMATION : MB_ICONERROR);
        return options.help ? 0 : 2;
    }

    ork::link::PortOptions ports;
    ports.serial = ork::link::MakeWin32SerialPort;
    // A connection that did not parse has set an error and returned above, so there is a value
    // here. The port, the dialogs and the printers are declared before the window and so outlive
    // it.
    ork::link::SwitchablePort port(*connection, ports);
    ork::win32::Win32MessageBoxes boxes;
    ork::win32::Win32SaveDialog saveDialog;
    ork::output::GdiPrinters printers(nullptr);
    ork::win32::Win32Form1 window(port, connection->kind == ork::link::ConnectionKind::Demo, boxes, printers, saveDialog);
    if (!window.Create(instance)) return 1;
    // The owners can be set only now: the window's handle exists once Create has succeeded.
    boxes.SetOwner(window.window());
    ork::win32::Win32ChoiceDialog choices;
    choices.SetOwner(window.window());
    saveDialog.SetOwner(window.window());
    printers.SetOwner(window.window());

    ork::form::TForm1& form = window.Form();
    form.connectionFixed = options.fixed;
    form.connectionChanged = [&port](const std::string& chosen) {
        // Text that does not parse leaves the port on its present connection.
        if (const auto parsed = ork::link::ParseConnection(chosen)) port.SetConnection(*parsed);
    };
    form.SetConnectionCheck([&port](const std::string& origin) {
        // The port is asked at the moment of the check, so a connection switched meanwhile is the
        // one checked.
        return ork::check::CheckThisSystem({port.connection(), origin});
    });
    form.SetConnectionChoices(ork::check::ConnectionChoicesOfThisSystem);
    form.SetChoiceDialog(choices);
    const ork::archive::NormsStore norms(ork::archive::DefaultNormsFolder());
    form.SetNorms([&norms](std::string_view description) { return norms.Find(description); });
    form.SetPictures([&norms](std::string_view name) { return norms.Picture(name).value_or(""); });
    form.SetGaugeNotes([](const ork::gauge::ReadOut& read) {
        // The registers are loaded anew for each request, so changes to them show without a
        // restart. No result becomes an empty list of notes.
        return ork::archive::GaugeNotes(ork::archive::RegisterStore(ork::archive::DefaultRegistersFolder()).Load(), read)
            .value_or(std::vector<std::string>{});
    });
    // Called once at the start and again after ShowNorms returns, since norms kept there can add
    // objects to offer.
    const auto offerObjects = [&window, &norms] {
        std::vector<std::string> objects;
        for (const ork::gauge::ObjectNorms& object : norms.List().objects) objects.push_back(object.object);
        window.OfferObjects(objects);
    };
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
        // Stores the read with the connection the port has at the time of keeping, not the one the
        // program started with.
        return archive.Keep({read, ork::link::ConnectionText(port.connection())}, ork::archive::ReadArchive::Wording::Operator);
    });
    form.UseSettingsFile(ork::settings::SettingsPath(), ProgramPath());
    // Runs after the hooks above are set, so FormCreate can use them, and before the window is
    // shown, so the operator first sees it filled.
    form.RunHandler([&form] { form.FormCreate(); });
    ShowWindow(window.window(), showCommand);

    MSG message;
    // Ends on WM_QUIT, which gives 0, and also on a failure, which gives -1.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A message handled here has already been dealt with, so dispatching it again would make a
        // key act twice.
        if (window.TranslateKeys(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
