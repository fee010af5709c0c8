// Which backend an exchange goes through, chosen by a connection string:
//   auto            the vendor library first on Windows, the serial ports first elsewhere
//   d2xx[:LIBRARY]  the vendor library (by default the system's ftd2xx library)
//   serial[:PORT]   the serial port (by default the one port of an FTDI bridge); a device
//                   path or a COM port's name alone ("/dev/ttyUSB0", "COM3") means the same
//   demo            the built-in demo gauge
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/device_port.h"
#include "link/forwarding_port.h"

namespace ork::link {

enum class ConnectionKind { Auto, D2xx, Serial, Demo };

struct Connection {
    ConnectionKind kind = ConnectionKind::Auto;
    std::string argument;  // the library path or the port name; may be empty

    bool operator==(const Connection&) const = default;
};

// The connection kinds as they are written: parsing and every help text read this table.
struct ConnectionKindSpec {
    ConnectionKind kind;
    std::string_view name;      // "d2xx"
    std::string_view argument;  // "LIBRARY" when the kind takes one after a colon; empty otherwise
};
std::span<const ConnectionKindSpec> ConnectionKinds();

inline constexpr std::string_view kDefaultConnection = "auto";
inline constexpr std::string_view kDemoConnection = "demo";

std::optional<Connection> ParseConnection(std::string_view text);
// The connection as it is written ("serial:/dev/ttyUSB0"), which ParseConnection reads back.
std::string ConnectionText(const Connection& connection);

// "auto, d2xx[:LIBRARY], serial[:PORT] (or the port alone) or demo", for help texts.
std::string ConnectionSyntax();

// Makes the serial backend for a port name (empty: the FTDI bridge's port). Supplied by the
// programs that build with Qt; without it, "serial" is a port that finds no device.
using SerialPortFactory = std::function<std::unique_ptr<DevicePort>(const std::string& portName)>;

struct PortOptions {
    SerialPortFactory serial;
    bool demoV42 = true;  // whether the demo gauge waits for the leading zero byte
};

std::unique_ptr<DevicePort> MakePort(const Connection& connection, const PortOptions& options);

// The port of the connection chosen last: the settings may choose another after the window
// has been made; it takes effect at the next exchange.
class SwitchablePort final : public ForwardingPort {
public:
    SwitchablePort(Connection connection, PortOptions options)
        : connection_(std::move(connection)), options_(std::move(options)) {}

    void SetConnection(const Connection& connection);
    const Connection& connection() const { return connection_; }
    std::string Diagnostic() const override { return inner_ ? inner_->Diagnostic() : std::string(); }
    std::string NoDeviceReason() const override { return inner_ ? inner_->NoDeviceReason() : std::string(); }

private:
    DevicePort* Target() override;

    Connection connection_;
    PortOptions options_;
    std::unique_ptr<DevicePort> inner_;
};

// Tries its candidates in order when the devices are counted and keeps, for the rest of the
// exchange, the first that lists a device; when none does, the first that could count.
class AutoPort final : public ForwardingPort {
public:
    explicit AutoPort(std::vector<std::unique_ptr<DevicePort>> candidates) : candidates_(std::move(candidates)) {}

    PortStatus CreateDeviceInfoList(std::uint32_t& deviceCount) override;
    std::string Diagnostic() const override;
    // The first candidate's reason: the backend tried first is the one the system has (on
    // Windows a missing vendor library means a missing driver, which brings the ports too).
    std::string NoDeviceReason() const override;

private:
    DevicePort* Target() override { return chosen_; }

    std::vector<std::unique_ptr<DevicePort>> candidates_;
    DevicePort* chosen_ = nullptr;
};

}  // namespace ork::link
