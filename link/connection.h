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
#include <string>
#include <string_view>
#include <vector>

#include "link/device_port.h"

namespace ork::link {

enum class ConnectionKind { Auto, D2xx, Serial, Demo };

struct Connection {
    ConnectionKind kind = ConnectionKind::Auto;
    std::string argument;  // the library path or the port name; may be empty

    bool operator==(const Connection&) const = default;
};

inline constexpr std::string_view kDefaultConnection = "auto";

std::optional<Connection> ParseConnection(std::string_view text);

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
class SwitchablePort final : public DevicePort {
public:
    SwitchablePort(Connection connection, PortOptions options)
        : connection_(std::move(connection)), options_(std::move(options)) {}

    void SetConnection(const Connection& connection);

    PortStatus CreateDeviceInfoList(std::uint32_t& deviceCount) override;
    PortStatus Open(int deviceIndex) override { return Inner().Open(deviceIndex); }
    PortStatus SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override {
        return Inner().SetDataCharacteristics(wordLength, stopBits, parity);
    }
    PortStatus SetBaudRate(std::uint32_t baudRate) override { return Inner().SetBaudRate(baudRate); }
    PortStatus SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override { return Inner().SetTimeouts(readMs, writeMs); }
    PortStatus Write(std::span<const std::uint8_t> bytes, std::uint32_t& written) override { return Inner().Write(bytes, written); }
    PortStatus Read(std::span<std::uint8_t> buffer, std::uint32_t& received) override { return Inner().Read(buffer, received); }
    PortStatus Purge(std::uint32_t mask) override { return Inner().Purge(mask); }
    PortStatus Close() override { return Inner().Close(); }
    std::string Diagnostic() const override { return inner_ ? inner_->Diagnostic() : std::string(); }

private:
    DevicePort& Inner();

    Connection connection_;
    PortOptions options_;
    std::unique_ptr<DevicePort> inner_;
};

// Tries its candidates in order when the devices are counted and keeps, for the rest of the
// exchange, the first that lists a device; when none does, the first that could count.
class AutoPort final : public DevicePort {
public:
    explicit AutoPort(std::vector<std::unique_ptr<DevicePort>> candidates) : candidates_(std::move(candidates)) {}

    PortStatus CreateDeviceInfoList(std::uint32_t& deviceCount) override;
    PortStatus Open(int deviceIndex) override { return chosen_ ? chosen_->Open(deviceIndex) : kPortDeviceNotFound; }
    PortStatus SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override {
        return chosen_ ? chosen_->SetDataCharacteristics(wordLength, stopBits, parity) : kPortInvalidHandle;
    }
    PortStatus SetBaudRate(std::uint32_t baudRate) override {
        return chosen_ ? chosen_->SetBaudRate(baudRate) : kPortInvalidHandle;
    }
    PortStatus SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        return chosen_ ? chosen_->SetTimeouts(readMs, writeMs) : kPortInvalidHandle;
    }
    PortStatus Write(std::span<const std::uint8_t> bytes, std::uint32_t& written) override {
        written = 0;
        return chosen_ ? chosen_->Write(bytes, written) : kPortInvalidHandle;
    }
    PortStatus Read(std::span<std::uint8_t> buffer, std::uint32_t& received) override {
        received = 0;
        return chosen_ ? chosen_->Read(buffer, received) : kPortInvalidHandle;
    }
    PortStatus Purge(std::uint32_t mask) override { return chosen_ ? chosen_->Purge(mask) : kPortInvalidHandle; }
    PortStatus Close() override { return chosen_ ? chosen_->Close() : kPortInvalidHandle; }
    std::string Diagnostic() const override;

private:
    std::vector<std::unique_ptr<DevicePort>> candidates_;
    DevicePort* chosen_ = nullptr;
};

}  // namespace ork::link
