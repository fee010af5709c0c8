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
    const auto parsed = link::ParseConnection(connection.empty() ? std::string(link::kDefaultConnection) : connection);
    return parsed ? link::ConnectionText(*parsed) : connection;
}

}  // namespace

std::vector<ConnectionChoice> ConnectionChoices(const LibraryFacts& library, const PortFacts& ports, System system,
                                                const std::string& current) {
    std::vector<ConnectionChoice> choices;
    choices.push_back({std::string(link::kDefaultConnection),
                       system == System::Windows ? "Автоматически: сначала библиотека FTDI, затем порты FTDI"
                                                 : "Автоматически: сначала порты FTDI, затем библиотека FTDI"});
    if (library.state == LibraryState::Loaded) {
        choices.push_back({"d2xx", "Библиотека FTDI " + library.name + ": " + Listed(library.devices)});
    }
    for (const SerialPortFacts& port : ports.ftdiPorts) {
        std::string text = "Порт " + port.name;
        if (!port.description.empty()) text += " «" + port.description + "»";
        choices.push_back({"serial:" + port.name, text});
    }
    const std::string now = Normal(current);
    if (std::none_of(choices.begin(), choices.end(), [&](const ConnectionChoice& c) { return Normal(c.connection) == now; }) &&
        now != link::kDemoConnection) {
        choices.push_back({now, "Выбрано сейчас: " + now + " (на этом компьютере не найдено)"});
    }
    choices.push_back({std::string(link::kDemoConnection), "Демонстрационный прибор (без настоящего прибора)"});
    return choices;
}

std::size_t ChoiceOf(const std::vector<ConnectionChoice>& choices, const std::string& current) {
    const std::string now = Normal(current);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (Normal(choices[i].connection) == now) return i;
    }
    return 0;
}

}  // namespace ork::check
