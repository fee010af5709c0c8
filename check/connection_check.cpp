/*
 * Turns facts about the FTDI library, the USB bridges and the serial ports into one line per step
 * and a single cause with its cure. RunCheck has the two probes gather the facts; CheckConnection
 * picks the route the exchange would take, judges the library way and the port way, and makes the
 * finding on that route decisive. The line builders then word the details, and a fault off the
 * route becomes a mere note. AddReadOutcome may follow with the result of a real read; it relies
 * on the closing "Итог" line still being the last one.
 */
#include "check/connection_check.h"

#include <algorithm>
#include <cctype>

#include "check/library_probe.h"
#include "link/d2xx_port.h"

namespace ork::check {

namespace {

using Status = CheckLine::Status;

// What one element of the way to the gauge makes of it: a cause with its cure, or (no cause)
// what the exchange would use there.
struct Finding {
    // Neither constructor takes a note: PortFinding sets it afterwards on a finding that has no
    // cause.
    Finding() = default;
    Finding(Cause c, std::string w, std::string cu, std::string u)
        : cause(c), what(std::move(w)), cure(std::move(cu)), uses(std::move(u)) {}

    // Decides which texts count: with a cause, `what` and `cure` are filled and `uses` is empty;
    // with None it is the other way round. The default Finding, which stands for the demo route,
    // has no texts at all.
    Cause cause = Cause::None;
    std::string what;
    std::string cure;
    std::string uses;  // "будет использован порт /dev/ttyUSB0"
    std::string note;  // of an element in order: what is worth knowing of it all the same
};

// Has no value for an automatic choice: RouteOf has settled that by the time a Route exists.
enum class Route { Demo, D2xx, Serial };

constexpr const char* kCheckCable = "проверьте кабель, включите прибор и подождите несколько секунд";
constexpr const char* kCloseIt = "закройте её и попробуйте ещё раз";

std::string Quoted(const std::string& text) { return "«" + text + "»"; }

// The first letter in capitals (ASCII or Russian Cyrillic, as UTF-8).
std::string Capitalized(std::string text) {
    // byte(0) below needs at least one character.
    if (text.empty()) return text;
    // Goes through unsigned char because plain char may be signed: 0xD0 would then compare as a
    // negative number, and toupper is undefined for negative values other than EOF.
    auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (byte(0) < 0x80) {
        text[0] = static_cast<char>(std::toupper(byte(0)));
    } else if (text.size() > 1 && byte(0) == 0xD0 && byte(1) >= 0xB0 && byte(1) <= 0xBF) {
        // In UTF-8 these small letters and their capitals share the lead byte 0xD0 and lie 0x20
        // apart: "п" is D0 BF, "П" is D0 9F.
        text[1] = static_cast<char>(byte(1) - 0x20);  // а..п
    } else if (text.size() > 1 && byte(0) == 0xD1 && byte(1) >= 0x80 && byte(1) <= 0x8F) {
        // From "р" on the small letters have the lead byte 0xD1 but their capitals keep 0xD0, so
        // both bytes change: "р" D1 80 becomes "Р" D0 A0, "я" D1 8F becomes "Я" D0 AF.
        text[0] = static_cast<char>(0xD0);  // р..я
        text[1] = static_cast<char>(byte(1) + 0x20);
    } else if (text.size() > 1 && byte(0) == 0xD1 && byte(1) == 0x91) {
        // "ё" lies outside the alphabet's run, so no offset fits it: D1 91 becomes D0 81.
        text[0] = static_cast<char>(0xD0);  // ё
        text[1] = static_cast<char>(0x81);
    }
    // Whatever matched no branch, such as a capital, a quotation mark or a single stray byte,
    // comes back unchanged.
    return text;
}

// The separator goes in front of a part once there is text before it, so an empty list gives an
// empty string and one part stands alone.
std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

std::string DeviceName(const std::string& description, const std::string& serialNumber) {
    std::string name = Quoted(description.empty() ? "без названия" : description);
    if (!serialNumber.empty()) name += ", серийный номер " + serialNumber;
    return name;
}

std::string PortName(const SerialPortFacts& port) {
    return port.description.empty() ? port.name : port.name + " " + Quoted(port.description);
}

// The driver hint is added only for the port way on Windows, where a missing driver also shows as
// a missing port. D2xxFinding passes serial = false, since by then its library has loaded and made
// its list.
Finding NothingAttached(const std::string& detail, System system, bool serial) {
    std::string cure = kCheckCable;
    if (system == System::Windows && serial) cure += "; если прибор подключён, установите драйвер FTDI";
    return {Cause::NothingAttached, "прибор не подключён: " + detail, cure, {}};
}

// The check does not guess which device is the gauge: it names them all, so that the user can pick
// or unplug.
Finding SeveralDevices(const std::vector<std::string>& names) {
    return {Cause::SeveralDevices,
            "подключено несколько устройств FTDI (" + std::to_string(names.size()) + "): " + Joined(names, "; "),
            "отключите все, кроме прибора, или выберите порт прибора в «Настройки › Подключение...» (в ork-cli: --port ПОРТ)", {}};
}

bool KernelDriverHolds(const PortFacts& ports) {
    return std::any_of(ports.bridges.begin(), ports.bridges.end(), [](const UsbBridge& b) { return b.driver == "ftdi_sio"; });
}

// The tests build on each other: the library must be found, then load, then make its list, before
// the devices in that list mean anything. The first test that fails gives the cause, so the user
// is told of the earliest obstacle.
Finding D2xxFinding(const LibraryFacts& library, const PortFacts& ports, System system) {
    if (library.state == LibraryState::NotFound) {
        if (system == System::Windows) {
            return {Cause::DriverMissing, "драйвер FTDI не установлен: нет его библиотеки " + library.name,
                    "установите драйвер FTDI (с сайта ftdichip.com) и подключите прибор снова", {}};
        }
        return {Cause::DriverMissing, "библиотека FTDI " + library.name + " не установлена",
                "установите драйвер FTDI D2XX (библиотеку с сайта ftdichip.com) или выберите подключение через порт "
                "(в ork-cli: --port serial)",
                {}};
    }
    if (library.state == LibraryState::Refused) {
        // A process can load only libraries of its own bitness, so the cure names it: 8-byte
        // pointers give "64-битная", 4-byte pointers "32-битная".
        return {Cause::LibraryRefused, "библиотека FTDI " + library.name + " не загружается (" + library.refusal + ")",
                "переустановите драйвер FTDI: программе нужна его " + std::to_string(sizeof(void*) * 8) + "-битная библиотека",
                {}};
    }
    if (!library.listed) {
        return {Cause::DeviceListFailed, "библиотека FTDI не смогла перечислить устройства",
                "выньте кабель прибора, вставьте снова и попробуйте ещё раз; не поможет — переустановите драйвер FTDI", {}};
    }
    // all_of is true for an empty list as well, so a library that sees nothing while ftdi_sio has
    // a bridge also counts as held. That is why this test comes before the one for an empty list,
    // which would send the user to check the cable. One device that is not held is enough to pass
    // on.
    const bool allHeld = std::all_of(library.devices.begin(), library.devices.end(),
                                     [](const LibraryDevice& d) { return d.heldElsewhere; });
    if (system == System::Linux && KernelDriverHolds(ports) && allHeld) {
        // Takes the first bridge that has a port, so that the advice can name a port to choose; if
        // none has one, only the automatic connection is offered.
        std::string port;
        for (const UsbBridge& bridge : ports.bridges) {
            if (port.empty() && !bridge.port.empty()) port = bridge.port;
        }
        const std::string choose = port.empty() ? "«Автоматически» (в ork-cli: --port auto)"
                                                : "«Автоматически» или «Порт " + port + "» (в ork-cli: --port auto или --port " +
                                                      port + ")";
        return {Cause::KernelDriverHolds, "устройство FTDI занято драйвером ядра ftdi_sio, и библиотека FTDI его не откроет",
                "выберите подключение " + choose + " либо выгрузите драйвер: sudo rmmod ftdi_sio", {}};
    }
    if (library.devices.empty()) return NothingAttached("библиотека FTDI не видит ни одного устройства", system, false);
    // Several devices are a cause of their own even if all but one are held by other programs:
    // heldElsewhere is looked at only for a single device.
    if (library.devices.size() > 1) {
        std::vector<std::string> names;
        for (const LibraryDevice& d : library.devices) names.push_back(DeviceName(d.description, d.serialNumber));
        return SeveralDevices(names);
    }
    const LibraryDevice& device = library.devices.front();
    const std::string name = "устройство FTDI " + DeviceName(device.description, device.serialNumber);
    if (device.heldElsewhere) return {Cause::DeviceHeld, name + " занято другой программой", kCloseIt, {}};
    return {Cause::None, {}, {}, "будет использовано " + name};
}

// The groups that own serial ports on the systems we meet; joining one is the system's own
// way to the port. Any other group (root, tty) is no group for a user to join.
bool IsSerialGroup(const std::string& group) { return group == "dialout" || group == "uucp"; }

// Compares by name, because the port judged may be the one named in the connection, a separate
// record from those in ftdiPorts.
bool IsFtdiPort(const SerialPortFacts& port, const PortFacts& ports) {
    return std::any_of(ports.ftdiPorts.begin(), ports.ftdiPorts.end(), [&port](const SerialPortFacts& p) { return p.name == port.name; });
}

std::string HolderNames(const std::vector<PortHolder>& holders) {
    std::vector<std::string> names;
    for (const PortHolder& h : holders) names.push_back(h.program + " (процесс " + std::to_string(h.pid) + ")");
    return Joined(names, ", ");
}

// Goes from the cheapest cure to the dearest: log in again if the group is already granted, plug
// in again if the access rule is there, and only then install the rule, join a group or ask the
// administrator.
Finding NoAccessFinding(const SerialPortFacts& port, const PortFacts& ports) {
    // Without a known name the command carries $USER, which the user's shell fills in.
    const std::string user = ports.userName.empty() ? "$USER" : ports.userName;
    const bool ftdi = IsFtdiPort(port, ports);
    const bool joinable = IsSerialGroup(port.group);
    const std::string join = "добавьте пользователя в группу " + port.group + ": sudo usermod -aG " + port.group + " " + user +
                             ", затем войдите в систему снова";
    // A session gets its groups at login, so a user added to the group later is listed there while
    // the running session still lacks it. Another usermod would change nothing.
    if (port.groupListsUser && !port.sessionHasGroup) {
        return {Cause::ReloginNeeded,
                "нет доступа к порту " + port.name + ": вы в группе " + port.group + ", но вошли в систему раньше",
                "выйдите из системы и войдите снова", {}};
    }
    // The rule covers the FTDI bridges' ports only: for any other port a new plug-in changes nothing.
    if (ftdi && ports.accessRuleInstalled) {
        std::string cure = "выньте кабель прибора и вставьте снова (правило даёт порт тому, кто работает за компьютером)";
        // The rule gives the port to whoever works at the computer itself, so for remote work the
        // group is offered too, if it is one a user may join.
        if (joinable) cure += "; при работе по сети " + join;
        return {Cause::ReplugNeeded, "нет доступа к порту " + port.name + ", хотя правило доступа ork установлено", cure, {}};
    }
    const std::string what = "нет доступа к порту " + port.name + " (он открыт только группе " + port.group + ")";
    const std::string rule = "установите правило доступа ork (его ставит пакет ork; из исходников: sudo cp "
                             "packaging/linux/70-ork-gauge.rules /etc/udev/rules.d/), затем выньте и вставьте кабель прибора";
    // An FTDI port can be opened up by the rule, with the group as a second way if it is joinable.
    // A port of another kind has only the group, and without a joinable one only the administrator
    // is left.
    if (ftdi) return {Cause::NoAccess, what, joinable ? rule + "; или " + join : "доступ к порту даёт администратор: " + rule, {}};
    if (joinable) return {Cause::NoAccess, what, join, {}};
    return {Cause::NoAccess, what,
            "доступ к этому порту может дать только администратор компьютера; прибор подключается через порт FTDI "
            "(подключение «Автоматически» находит его само)",
            {}};
}

// Judges one port in a fixed order: is it there, did the open fail, may the user open it, who has
// it open. The holders come last, as they matter only for a port that could be opened otherwise.
// SerialFinding uses the result for the verdict and PortLines for the port's own line, so the two
// agree.
Finding PortFinding(const SerialPortFacts& port, const PortFacts& ports, System system) {
    if (!port.exists) {
        return {Cause::PortMissing, "порта " + port.name + " нет в системе",
                "выберите порт прибора или «Автоматически» в «Настройки › Подключение...» (в ork-cli: --port): "
                "подключение «Автоматически» само находит порт прибора",
                {}};
    }
    // `error` tells the two kinds of busy apart, as TakeComOpenFailure fills them in: a sharing
    // violation (32) sets busy alone and ends here, while a number it has no case for also leaves
    // a text in `error` and becomes PortFails below.
    if (port.busy && port.error.empty()) return {Cause::PortBusy, "порт " + port.name + " занят другой программой", kCloseIt, {}};
    if (port.busy) {
        return {Cause::PortFails, "порт " + port.name + " не открывается: " + port.error,
                "выньте кабель прибора, вставьте снова и попробуйте ещё раз; не поможет — переустановите драйвер FTDI", {}};
    }
    // The advice on groups and udev rules makes sense on Linux only; elsewhere a port that may not
    // be opened is reported as busy.
    if (!port.mayOpen && system == System::Linux) return NoAccessFinding(port, ports);
    if (!port.mayOpen) return {Cause::PortBusy, "порт " + port.name + " не открывается", kCloseIt, {}};
    std::vector<PortHolder> others, locking, sharing;
    // Each holder lands in exactly one list, and another user's program goes to `others` whether
    // it locks the port or not, because this user may be unable to close it.
    for (const PortHolder& h : port.holders) (h.otherUser ? others : h.locks ? locking : sharing).push_back(h);
    if (!others.empty()) {
        return {Cause::PortBusy, "порт " + port.name + " занят программой другого пользователя: " + HolderNames(others),
                "попросите закрыть её (или закройте её от имени того пользователя) и попробуйте ещё раз", {}};
    }
    if (!locking.empty()) {
        return {Cause::PortBusy, "порт " + port.name + " открыт программой " + HolderNames(locking), kCloseIt, {}};
    }
    Finding fine{Cause::None, {}, {}, "будет использован порт " + PortName(port)};
    // A program of ours that has the port open without locking it does not keep the read out.
    if (!sharing.empty()) fine.note = "открыт также программой " + HolderNames(sharing) + "; чтению это обычно не мешает";
    return fine;
}

// With an argument the connection names its port and only that one is judged, FTDI or not. Without
// one the port must be found, which works only if there is exactly one FTDI port.
Finding SerialFinding(const link::Connection& connection, const PortFacts& ports, System system) {
    if (!connection.argument.empty()) {
        // Stands in when the facts hold no record of the named port, so that PortFinding reports
        // it as PortMissing under the name the user gave.
        SerialPortFacts missing;
        missing.name = connection.argument;
        missing.exists = false;
        return PortFinding(ports.named.value_or(missing), ports, system);
    }
    if (ports.ftdiPorts.empty()) {
        // No FTDI port although a bridge is on the bus without a driver: the cable is fine as far
        // as the bus goes, and loading the driver is the cure, not checking the plug.
        const bool bridgeWithoutDriver = std::any_of(ports.bridges.begin(), ports.bridges.end(),
                                                     [](const UsbBridge& b) { return b.driver.empty(); });
        if (system == System::Linux && bridgeWithoutDriver) {
            return {Cause::NoKernelDriver, "мост FTDI подключён, но без драйвера ядра ftdi_sio, и порта у него нет",
                    "загрузите драйвер: sudo modprobe ftdi_sio, или выберите подключение «Библиотека FTDI» (в ork-cli: --port d2xx)", {}};
        }
        return NothingAttached("нет ни одного последовательного порта FTDI", system, true);
    }
    if (ports.ftdiPorts.size() > 1) {
        std::vector<std::string> names;
        for (const SerialPortFacts& port : ports.ftdiPorts) names.push_back(PortName(port));
        return SeveralDevices(names);
    }
    return PortFinding(ports.ftdiPorts.front(), ports, system);
}

// A device held by another program still counts as listed, so the automatic choice can settle on
// the library and the check then reports DeviceHeld.
bool D2xxLists(const LibraryFacts& library) {
    return library.state == LibraryState::Loaded && library.listed && !library.devices.empty();
}

// The backend the exchange would go through; for auto, as it chooses: the first of its
// candidates that lists a device, else the first.
Route RouteOf(const link::Connection& connection, const LibraryFacts& library, const PortFacts& ports, System system) {
    switch (connection.kind) {
        case link::ConnectionKind::Demo: return Route::Demo;
        case link::ConnectionKind::D2xx: return Route::D2xx;
        case link::ConnectionKind::Serial: return Route::Serial;
        case link::ConnectionKind::Auto: break;
    }
    const bool serialLists = !ports.ftdiPorts.empty();
    // The two systems try the candidates in opposite order. On Windows a library without devices
    // and one FTDI port give Serial; if neither lists anything, D2xx stays. On Linux one FTDI port
    // gives Serial even if the library lists a device too, and if neither lists anything, Serial
    // stays. RouteText tells the user this order, so the two must change together.
    if (system == System::Windows) return D2xxLists(library) || !serialLists ? Route::D2xx : Route::Serial;
    return serialLists || !D2xxLists(library) ? Route::Serial : Route::D2xx;
}

// Takes the status before the advice, unlike CheckLine's own order, so that a plain line needs
// just the step and the finding.
CheckLine Line(std::string step, std::string finding, Status status = Status::Ok, std::string advice = {}) {
    return {std::move(step), std::move(finding), std::move(advice), status};
}

// A line about an element: a problem when the route goes through it, else a note.
CheckLine ElementLine(std::string step, const Finding& finding, bool onRoute, std::string fine) {
    // A note takes the place of the `fine` text, which would claim that no other program has the
    // port open.
    if (finding.cause == Cause::None && !finding.note.empty()) return Line(std::move(step), finding.note, Status::Note);
    if (finding.cause == Cause::None) return Line(std::move(step), std::move(fine));
    // Off the route the fault is still told but without its cure, so that the user does not repair
    // something the exchange will not use.
    return Line(std::move(step), finding.what, onRoute ? Status::Problem : Status::Note, onRoute ? finding.cure : "");
}

std::string WhereLooked(const std::string& name, System system) {
    // A name with a slash or backslash is a path, and the loader does not search for those:
    // listing the searched folders would mislead.
    if (name.find_first_of("/\\") != std::string::npos) return "нет такого файла";
    return system == System::Windows ? "искали в папке программы, в системных папках Windows и в PATH"
                                     : "искали там, где система ищет библиотеки: LD_LIBRARY_PATH, /etc/ld.so.conf";
}

void LibraryLines(std::vector<CheckLine>& lines, const LibraryFacts& library, const Finding& d2xx, Route route,
                  System system) {
    const bool onRoute = route == Route::D2xx;
    const std::string step = "Библиотека FTDI (" + library.name + ")";
    if (library.state != LibraryState::Loaded) {
        std::string finding = library.state == LibraryState::NotFound ? "не найдена (" + WhereLooked(library.name, system) + ")"
                                                                       : "не загружается: " + library.refusal;
        // Said only when the exchange goes through a port; with the demo gauge no port is used
        // either.
        if (!onRoute && route != Route::Demo) finding += "; для подключения через порт она не нужна";
        lines.push_back(Line(step, finding, onRoute ? Status::Problem : Status::Note, onRoute ? d2xx.cure : ""));
        return;
    }
    std::string finding = "загружена из " + (library.location.empty() ? library.name : library.location);
    finding += library.version ? ", версия " + LibraryVersionText(*library.version) : ", версию не сообщает";
    lines.push_back(Line(step, finding));

    std::vector<std::string> devices;
    for (const LibraryDevice& d : library.devices) {
        devices.push_back(DeviceName(d.description, d.serialNumber) + (d.heldElsewhere ? ", занято другой программой" : ""));
    }
    const std::string listed = !library.listed        ? "список не составлен"
                               : devices.empty()      ? "ни одного"
                                                      : Joined(devices, "; ");
    // The library has loaded by now, so a cause left in d2xx is about the list or its devices and
    // belongs on this line.
    const bool problem = onRoute && d2xx.cause != Cause::None;
    lines.push_back(Line("Устройства FTDI в библиотеке", listed,
                         problem ? Status::Problem : (devices.empty() ? Status::Note : Status::Ok), problem ? d2xx.cure : ""));
}

void BridgeLines(std::vector<CheckLine>& lines, const PortFacts& ports, const Finding& decisive, Route route) {
    if (ports.bridges.empty()) {
        // An empty bus is a problem only when it explains the verdict. If, say, a named port is
        // missing, the decisive cause is PortMissing and this line stays a note.
        const bool problem = route != Route::Demo && decisive.cause == Cause::NothingAttached;
        lines.push_back(Line("Мосты FTDI на шине USB", "ни одного", problem ? Status::Problem : Status::Note,
                             problem ? kCheckCable : ""));
        return;
    }
    for (const UsbBridge& bridge : ports.bridges) {
        const std::string step = "Мост FTDI " + bridge.location + " " + DeviceName(bridge.product, bridge.serialNumber);
        // Marks the bridges the cause is about. With KernelDriverHolds these are the ones that
        // have a driver, with NoKernelDriver the ones that have none; a second bridge in the other
        // state stays in order.
        const bool problem = (route == Route::D2xx && decisive.cause == Cause::KernelDriverHolds && !bridge.driver.empty()) ||
                             (route == Route::Serial && decisive.cause == Cause::NoKernelDriver && bridge.driver.empty());
        std::string finding = bridge.driver.empty() ? "без драйвера ядра, порта нет" : "драйвер ядра " + bridge.driver;
        if (!bridge.port.empty()) finding += ", порт " + bridge.port;
        lines.push_back(Line(step, finding, problem ? Status::Problem : Status::Ok, problem ? decisive.cure : ""));
    }
}

void PortLines(std::vector<CheckLine>& lines, const link::Connection& connection, const PortFacts& ports,
               const Finding& serial, Route route, System system) {
    const bool named = !connection.argument.empty() && connection.kind == link::ConnectionKind::Serial;
    const bool onRoute = route == Route::Serial;
    if (ports.ftdiPorts.empty()) {
        // A connection that names its port does not need an FTDI port, so their absence is then
        // just a note.
        const bool problem = onRoute && !named;
        lines.push_back(Line("Последовательные порты FTDI", "ни одного", problem ? Status::Problem : Status::Note,
                             problem ? serial.cure : ""));
    }
    // Several ports are a fault only when the exchange would have to choose among them itself.
    const bool several = ports.ftdiPorts.size() > 1 && onRoute && !named;
    for (const SerialPortFacts& port : ports.ftdiPorts) {
        // With a named port only that one can show a problem; a fault of any other port is shown
        // as a note.
        const bool thisOne = !named || (ports.named && ports.named->name == port.name);
        const Finding finding = PortFinding(port, ports, system);
        CheckLine line = ElementLine("Порт " + PortName(port), finding, onRoute && thisOne, "открывается, другие программы его не держат");
        // Overrides what the port's own finding said of status and advice: while the choice is
        // open, each port gets the advice to unplug or choose, even one that would open.
        if (several) {
            line.status = Status::Problem;
            line.advice = serial.cure;
        }
        lines.push_back(line);
    }
    // The named port gets a line of its own only if the loop above has not already shown it among
    // the FTDI ports.
    if (named && ports.named && std::none_of(ports.ftdiPorts.begin(), ports.ftdiPorts.end(),
                                             [&](const SerialPortFacts& p) { return p.name == ports.named->name; })) {
        lines.push_back(ElementLine("Порт " + PortName(*ports.named) + " (назван в подключении)",
                                    PortFinding(*ports.named, ports, system), onRoute,
                                    "открывается, другие программы его не держат"));
    }
}

// A connection as "Настройки › Подключение..." names it, for the window and ork-cli alike.
std::string ConnectionName(const link::Connection& connection) {
    switch (connection.kind) {
    case link::ConnectionKind::Auto: return "«Автоматически»";
    case link::ConnectionKind::D2xx:
        return connection.argument.empty() ? "«Библиотека FTDI»" : "«Библиотека FTDI " + connection.argument + "»";
    case link::ConnectionKind::Serial: return "«Порт " + connection.argument + "»";
    case link::ConnectionKind::Demo: return "«Демонстрационный прибор»";
    }
    // Reached only by a kind outside the four cases, since each of them returns.
    return link::ConnectionText(connection);
}

std::string RouteText(const link::Connection& connection, System system) {
    if (connection.kind != link::ConnectionKind::Auto) return {};
    return system == System::Windows ? "сначала библиотека FTDI, затем порты FTDI; "
                                     : "сначала порты FTDI, затем библиотека FTDI; ";
}

}  // namespace

// Fixed when the program is built: whatever is not Windows is treated as Linux. The functions
// above take the system as a parameter instead, so either system's answers can be had on both.
System ThisSystem() {
#ifdef _WIN32
    return System::Windows;
#else
    return System::Linux;
#endif
}

// The argument names a library only for a D2xx connection; for a serial one it is a port. The
// default library is looked at for the other kinds too, because the report has a line on it
// whatever the route.
std::string LibraryOf(const link::Connection& connection) {
    if (connection.kind == link::ConnectionKind::D2xx && !connection.argument.empty()) return connection.argument;
    return link::DefaultD2xxLibrary();
}

// A Note gets no ending, and neither does a Problem without advice: just the step and its finding.
std::string CheckLine::Text() const {
    std::string text = step + ": " + finding;
    if (status == Status::Ok) text += " — в порядке";
    if (status == Status::Problem && !advice.empty()) text += " — " + advice;
    return text;
}

std::string CheckReport::Text() const {
    std::string text;
    for (const CheckLine& line : lines) text += line.Text() + "\n";
    return text;
}

CheckReport CheckConnection(const ChosenConnection& chosen, const LibraryFacts& library, const PortFacts& ports,
                            System system) {
    const link::Connection& connection = chosen.connection;
    const Route route = RouteOf(connection, library, ports, system);
    const Finding d2xx = D2xxFinding(library, ports, system);
    // Any kind but Serial is replaced by an empty connection, so that the port is looked for
    // automatically. Otherwise the argument of a D2xx connection, which is a library's name, would
    // be taken for a port and reported missing.
    const Finding serial = SerialFinding(connection.kind == link::ConnectionKind::Serial ? connection : link::Connection{},
                                         ports, system);
    // The demo route gets the empty finding: its cause is None, so the report ends in order
    // whatever the library and the ports look like.
    const Finding decisive = route == Route::D2xx ? d2xx : route == Route::Serial ? serial : Finding{};

    CheckReport report;
    LibraryLines(report.lines, library, d2xx, route, system);
    if (system == System::Linux) BridgeLines(report.lines, ports, decisive, route);
    PortLines(report.lines, connection, ports, serial, route, system);

    const std::string step = "Подключение " + ConnectionName(connection) + " (" + chosen.origin + ")";
    if (route == Route::Demo) {
        report.lines.push_back(Line(step, "встроенный демонстрационный прибор; настоящий прибор не используется"));
    } else if (decisive.cause == Cause::None) {
        report.lines.push_back(Line(step, RouteText(connection, system) + decisive.uses));
    } else {
        // Only points to the closing line, which carries the cause and the cure, so that they are
        // not told twice in a row.
        report.lines.push_back(Line(step, RouteText(connection, system) + "прибор через него не найти", Status::Problem,
                                    "причина и что делать — в итоге"));
    }
    report.cause = decisive.cause;
    if (decisive.cause == Cause::None) {
        report.lines.push_back(Line("Итог", "всё в порядке", Status::Note));
    } else {
        report.what = Capitalized(decisive.what);
        report.cure = decisive.cure;
        report.lines.push_back(Line("Итог", report.what, Status::Problem, report.cure));
    }
    return report;
}

// Adds what a real read showed to a finished report. An answer outweighs any cause found before,
// as the gauge was evidently reached; a failure becomes the cause only if the check had found
// none.
void AddReadOutcome(CheckReport& report, const ReadOutcome& read) {
    // The old verdict must go first, or the report would have two. Only the last line is looked
    // at, so nothing may be added after "Итог" before this call.
    if (!report.lines.empty() && report.lines.back().step == "Итог") report.lines.pop_back();
    const std::string step = "Чтение файла 0";
    if (read.answered) {
        report.lines.push_back(Line(step, "прибор ответил (" + std::to_string(read.bytes) + " байт)"));
        report.cause = Cause::None;
        report.what.clear();
        report.cure.clear();
        report.lines.push_back(Line("Итог", "всё в порядке: прибор отвечает", Status::Note));
        return;
    }
    std::string failure = read.failure;
    // Keeps the report at one line per step. Every turn replaces one line break with a space, so
    // the loop ends when none is left.
    for (std::size_t at; (at = failure.find('\n')) != std::string::npos;) failure.replace(at, 1, " ");
    if (!read.reason.empty()) failure += " (" + read.reason + ")";
    const std::string what = "прибор не ответил на чтение файла 0: " + failure;
    // Advises the opposite of the setting the read was made with: a request with the leading zero
    // suggests an older gauge, one without it a gauge of v4.2 or newer.
    const std::string cure =
        read.leadingZero
            ? "включите прибор; прибору старше v4.2 снимите отметку «Прибор v.4.2 и новее» (в ork-cli: --no-v42)"
            : "включите прибор; прибору v4.2 и новее поставьте отметку «Прибор v.4.2 и новее» (в ork-cli: без --no-v42)";
    report.lines.push_back(Line(step, "прибор не ответил: " + failure, Status::Problem, report.ok() ? cure : "причина — в итоге"));
    // An earlier cause stays, since it likely explains the silence too, and the closing line then
    // repeats its text and cure. The step line above asks ok() before the cause is set here; after
    // it, that line would lose its advice.
    if (report.ok()) {
        report.cause = Cause::NoAnswer;
        report.what = Capitalized(what);
        report.cure = cure;
    }
    report.lines.push_back(Line("Итог", report.what, Status::Problem, report.cure));
}

// Only a serial connection hands its argument to the port probe; for the other kinds the name is
// empty, as their argument is no port.
CheckReport RunCheck(const ChosenConnection& chosen, LibraryProbe& library, PortProbe& ports, System system) {
    const LibraryFacts libraryFacts = library.Examine(LibraryOf(chosen.connection));
    const bool named = chosen.connection.kind == link::ConnectionKind::Serial;
    const PortFacts portFacts = ports.Examine(named ? chosen.connection.argument : std::string());
    return CheckConnection(chosen, libraryFacts, portFacts, system);
}

// Cuts each hint from the space before its bracket to the next ")", so "порт (в ork-cli: --port
// auto) либо" becomes "порт либо". A hint must therefore contain no ")" of its own, and the texts
// above must open it exactly as kHint is spelled.
std::string WithoutCommandLineHints(std::string_view text) {
    static constexpr std::string_view kHint = " (в ork-cli:";
    std::string shown;
    for (std::size_t at = text.find(kHint); at != std::string_view::npos; at = text.find(kHint)) {
        const std::size_t end = text.find(')', at);
        // A hint that is never closed stays in the text: the loop stops and the rest is added as
        // it is.
        if (end == std::string_view::npos) break;
        shown += text.substr(0, at);
        text.remove_prefix(end + 1);
    }
    shown += text;
    return shown;
}

}  // namespace ork::check
