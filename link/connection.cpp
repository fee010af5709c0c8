/*
 * Turns a connection string into a kind and an argument, and a connection into the port that
 * serves it. The kinds table drives parsing, writing back and the help text, while MakePort has
 * its own switch, so a new kind needs both. SwitchablePort makes its port when one is first asked
 * for and drops it when the connection changes. AutoPort settles on one candidate each time
 * devices are counted, so the count has to come before the other calls of an exchange.
 */
#include "link/connection.h"

#include "link/d2xx_port.h"
#include "link/demo_port.h"

namespace ork::link {

namespace {

// A port for a backend this program was built without: it counts no device.
class AbsentPort final : public DevicePort {
public:
    explicit AbsentPort(std::string why) : why_(std::move(why)) {}
    // Counting succeeds with zero devices instead of failing, so AutoPort can hold this port as
    // its fallback and still go on to a later candidate that lists a device.
    PortStatus CreateDeviceInfoList(std::uint32_t& deviceCount) override {
        deviceCount = 0;
        return kPortOk;
    }
    PortStatus Open(int) override { return kPortDeviceNotFound; }
    PortStatus SetDataCharacteristics(std::uint8_t, std::uint8_t, std::uint8_t) override { return kPortInvalidHandle; }
    PortStatus SetBaudRate(std::uint32_t) override { return kPortInvalidHandle; }
    PortStatus SetTimeouts(std::uint32_t, std::uint32_t) override { return kPortInvalidHandle; }
    PortStatus Write(std::span<const std::uint8_t>, std::uint32_t& written) override {
        written = 0;
        return kPortInvalidHandle;
    }
    PortStatus Read(std::span<std::uint8_t>, std::uint32_t& received) override {
        received = 0;
        return kPortInvalidHandle;
    }
    PortStatus Purge(std::uint32_t) override { return kPortInvalidHandle; }
    PortStatus Close() override { return kPortInvalidHandle; }
    std::string Diagnostic() const override { return why_; }

private:
    std::string why_;
};

// An empty port name is handed on to the factory, which takes it to mean the FTDI bridge's port.
std::unique_ptr<DevicePort> MakeSerial(const std::string& portName, const PortOptions& options) {
    if (options.serial) return options.serial(portName);
    return std::make_unique<AbsentPort>("this program was built without the serial port backend");
}

}  // namespace

namespace {

// The order here is the order in the help text, and an empty third field means that the kind
// refuses an argument.
constexpr ConnectionKindSpec kKinds[] = {
    {ConnectionKind::Auto, "auto", ""},
    {ConnectionKind::D2xx, "d2xx", "LIBRARY"},
    {ConnectionKind::Serial, "serial", "PORT"},
    {ConnectionKind::Demo, "demo", ""},
};

// "COM3" or "com12": a Windows serial port's name.
bool IsComName(std::string_view text) {
    // Setting bit 0x20 makes an ASCII capital small. The minimum of four characters requires
    // something after the prefix, since "COM" alone would pass the digit test below.
    if (text.size() < 4 || (text[0] | 0x20) != 'c' || (text[1] | 0x20) != 'o' || (text[2] | 0x20) != 'm') return false;
    return text.substr(3).find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::optional<Connection> ParseConnection(std::string_view text) {
    // A device path or a COM port's name alone is the serial port of that name.
    if (text.starts_with('/') || text.starts_with("\\\\.\\") || IsComName(text)) {
        return Connection{ConnectionKind::Serial, std::string(text)};
    }
    // Only the first colon divides the text, so "d2xx:C:\ftd2xx.dll" keeps "C:\ftd2xx.dll" whole
    // as its argument. Without a colon, substr up to npos takes the entire text as the name.
    const auto colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    const std::string argument(colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1));
    const bool hasArgument = colon != std::string_view::npos;
    for (const ConnectionKindSpec& kind : kKinds) {
        if (kind.name != name) continue;
        const bool takesArgument = !kind.argument.empty();
        // A colon must be followed by an argument, and only for a kind that takes one: "serial"
        // passes, while "serial:" and "demo:x" match a name but end in nullopt.
        if (!hasArgument || (takesArgument && !argument.empty())) return Connection{kind.kind, argument};
    }
    return std::nullopt;
}

std::span<const ConnectionKindSpec> ConnectionKinds() { return kKinds; }

// Writes the full form whatever was typed: "COM3" parses as a serial connection and comes back as
// "serial:COM3".
std::string ConnectionText(const Connection& connection) {
    for (const ConnectionKindSpec& kind : kKinds) {
        if (kind.kind != connection.kind) continue;
        return connection.argument.empty() ? std::string(kind.name) : std::string(kind.name) + ":" + connection.argument;
    }
    return {};
}

std::string ConnectionSyntax() {
    std::string text;
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        if (i > 0) text += i + 1 == std::size(kKinds) ? " or " : ", ";
        text += kKinds[i].name;
        if (!kKinds[i].argument.empty()) text += "[:" + std::string(kKinds[i].argument) + "]";
        if (kKinds[i].kind == ConnectionKind::Serial) text += " (or the port alone)";
    }
    return text;
}

std::unique_ptr<DevicePort> MakePort(const Connection& connection, const PortOptions& options) {
    switch (connection.kind) {
        case ConnectionKind::Demo: return std::make_unique<DemoPort>(DemoGaugeModel(options.demoV42));
        case ConnectionKind::D2xx:
            return std::make_unique<D2xxPort>(connection.argument.empty() ? DefaultD2xxLibrary() : connection.argument);
        case ConnectionKind::Serial: return MakeSerial(connection.argument, options);
        // Auto leaves the switch to build the candidate list below; the other kinds return a
        // single port.
        case ConnectionKind::Auto: break;
    }
    // The order is the preference: AutoPort takes the first candidate that lists a device, and its
    // NoDeviceReason asks them in the same order.
    std::vector<std::unique_ptr<DevicePort>> candidates;
#ifdef _WIN32
    candidates.push_back(std::make_unique<D2xxPort>());
    candidates.push_back(MakeSerial({}, options));
#else
    candidates.push_back(MakeSerial({}, options));
    candidates.push_back(std::make_unique<D2xxPort>());
#endif
    return std::make_unique<AutoPort>(std::move(candidates));
}

void SwitchablePort::SetConnection(const Connection& connection) {
    // Choosing the same connection again keeps the existing port, with its loaded library and its
    // diagnostic.
    if (connection == connection_) return;
    connection_ = connection;
    inner_.reset();  // no exchange is open between commands
}

// The port is made on first use, and until then Diagnostic and NoDeviceReason are empty. The
// pointer is good only until SetConnection changes the connection.
DevicePort* SwitchablePort::Target() {
    if (!inner_) inner_ = MakePort(connection_, options_);
    return inner_.get();
}

PortStatus AutoPort::CreateDeviceInfoList(std::uint32_t& deviceCount) {
    deviceCount = 0;
    // The previous choice is forgotten before each count, so a gauge that now answers through
    // another backend is found there.
    chosen_ = nullptr;
    PortStatus firstStatus = kPortOtherError;
    for (const auto& candidate : candidates_) {
        std::uint32_t count = 0;
        const PortStatus status = candidate->CreateDeviceInfoList(count);
        if (status == kPortOk && count > 0) {
            chosen_ = candidate.get();
            deviceCount = count;
            return kPortOk;
        }
        // The first backend that could count is only a fallback: if it lists 0 devices and the
        // next one lists 1, the next one replaces it above.
        if (status == kPortOk && chosen_ == nullptr) chosen_ = candidate.get();
        if (firstStatus != kPortOk) firstStatus = status;
    }
    return chosen_ != nullptr ? kPortOk : firstStatus;
}

std::string AutoPort::NoDeviceReason() const {
    for (const auto& candidate : candidates_) {
        // This asks the candidates whatever was chosen, and passes over those that give no reason.
        if (std::string why = candidate->NoDeviceReason(); !why.empty()) return why;
    }
    return {};
}

std::string AutoPort::Diagnostic() const {
    // Once a backend is chosen, even one that listed no device, only its message is shown.
    // Otherwise the candidates' messages are joined with "; ".
    if (chosen_ != nullptr) return chosen_->Diagnostic();
    std::string text;
    for (const auto& candidate : candidates_) {
        const std::string why = candidate->Diagnostic();
        if (why.empty()) continue;
        if (!text.empty()) text += "; ";
        text += why;
    }
    return text;
}

}  // namespace ork::link
