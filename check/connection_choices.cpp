/*
 * Turns the facts of the probes into the list of connections an operator picks from, and places a
 * stored or typed connection in it. ConnectionChoices builds the list and ChoiceOf finds an entry
 * in it; both compare through Normal, so two spellings of one connection count as the same.
 * TypedPort stands apart: it makes a hand-typed port name into the stored form.
 */
#include "check/connection_choices.h"

#include <algorithm>

#include "link/connection.h"

namespace ork::check {

namespace {

std::string Listed(const std::vector<LibraryDevice>& devices) {
    if (devices.empty()) return "устройств не видит";
    std::string text;
    for (const LibraryDevice& d : devices) {
        if (!text.empty()) text += "; ";
        text += "«" + (d.description.empty() ? std::string("без названия") : d.description) + "»";
        if (!d.serialNumber.empty()) text += ", серийный номер " + d.serialNumber;
    }
    return text;
}

// The same connection however it was written ("COM3", "serial:COM3").
std::string Normal(const std::string& connection) {
    // Empty text stands for the default connection. Text that does not parse comes back unchanged,
    // so it still equals itself in a comparison.
    const auto parsed = link::ParseConnection(connection.empty() ? std::string(link::kDefaultConnection) : connection);
    return parsed ? link::ConnectionText(*parsed) : connection;
}

}  // namespace

std::vector<ConnectionChoice> ConnectionChoices(const LibraryFacts& library, const PortFacts& ports, System system,
                                                const std::string& current) {
    std::vector<ConnectionChoice> choices;
    // The automatic choice has to stay first: ChoiceOf answers 0 when it finds no match.
    choices.push_back({std::string(link::kDefaultConnection),
                       system == System::Windows ? "Автоматически: сначала библиотека FTDI, затем порты FTDI"
                                                 : "Автоматически: сначала порты FTDI, затем библиотека FTDI"});
    if (library.state == LibraryState::Loaded) {
        choices.push_back({"d2xx", "Библиотека FTDI " + library.name + ": " + Listed(library.devices)});
    }
    // Every serial port the system has, the FTDI bridges' first and marked: the gauge's
    // bridge is one of them, but another maker's bridge or a virtual port reaches it too.
    for (const auto& [list, mark] : {std::pair(&ports.ftdiPorts, " (FTDI)"), std::pair(&ports.otherPorts, "")}) {
        for (const SerialPortFacts& port : *list) {
            std::string text = "Порт " + port.name;
            if (!port.description.empty()) text += " «" + port.description + "»";
            choices.push_back({"serial:" + port.name, text + mark});
        }
    }
    // A chosen port that has gone, say "serial:COM9" with its adapter unplugged, still gets an
    // entry, so the selection is not lost. The demo gauge is excepted because it is added just
    // below.
    const std::string now = Normal(current);
    if (std::none_of(choices.begin(), choices.end(), [&](const ConnectionChoice& c) { return Normal(c.connection) == now; }) &&
        now != link::kDemoConnection) {
        choices.push_back({now, "Выбрано сейчас: " + now + " (на этом компьютере не найдено)"});
    }
    choices.push_back({std::string(link::kDemoConnection), "Демонстрационный прибор (без настоящего прибора)"});
    return choices;
}

std::optional<std::string> TypedPort(std::string_view typed) {
    while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t')) typed.remove_prefix(1);
    while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) typed.remove_suffix(1);
    std::string name(typed);
    if (name.starts_with("tty")) name = "/dev/" + name;
    // A COM port as the system writes it, whatever case it was typed in.
    if (name.size() > 3 && name.find_first_not_of("0123456789", 3) == std::string::npos) {
        // Clearing bit 0x20 makes an ASCII letter upper case: 'c' (0x63) becomes 'C' (0x43), and
        // "com7" becomes "COM7". Whether the result names a port is left to ParseConnection.
        for (std::size_t i = 0; i < 3; ++i) name[i] = static_cast<char>(name[i] & ~0x20);
    }
    const auto parsed = link::ParseConnection(name);
    if (!parsed || parsed->kind != link::ConnectionKind::Serial || parsed->argument.empty()) return std::nullopt;
    // "/dev/" alone has five characters, so a path needs at least six to name a device.
    if (name.starts_with('/') && (name.size() < 6 || name.find_first_of(" \t") != std::string::npos)) return std::nullopt;
    return link::ConnectionText(*parsed);
}

std::size_t ChoiceOf(const std::vector<ConnectionChoice>& choices, const std::string& current) {
    const std::string now = Normal(current);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (Normal(choices[i].connection) == now) return i;
    }
    return 0;
}

}  // namespace ork::check
