// The window's way to the gauge: every call of the link runs on a thread of its own while
// the window's event loop goes on, so that the window stays painted and shows the wait line
// at once however long the gauge takes. The commands still see one call after the other.
#pragma once

#include <QObject>
#include <QThread>
#include <functional>

#include "link/device_port.h"

namespace ork::app {

class ResponsivePort final : public link::DevicePort {
public:
    explicit ResponsivePort(link::DevicePort& inner);
    ~ResponsivePort() override;

    // Runs on the window's thread before each call goes to the link thread.
    std::function<void()> beforeCall;

    link::PortStatus CreateDeviceInfoList(std::uint32_t& deviceCount) override;
    link::PortStatus Open(int deviceIndex) override;
    link::PortStatus SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override;
    link::PortStatus SetBaudRate(std::uint32_t baudRate) override;
    link::PortStatus SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override;
    link::PortStatus Write(std::span<const std::uint8_t> bytes, std::uint32_t& written) override;
    link::PortStatus Read(std::span<std::uint8_t> buffer, std::uint32_t& received) override;
    link::PortStatus Purge(std::uint32_t mask) override;
    link::PortStatus Close() override;
    std::string Diagnostic() const override { return inner_.Diagnostic(); }

private:
    // Runs `call` on the link thread; the window's events are handled until it returns.
    link::PortStatus Run(const std::function<link::PortStatus(link::DevicePort&)>& call);

    link::DevicePort& inner_;
    QThread thread_;
    QObject onThread_;  // lives on the link thread: what runs there is queued to it
};

}  // namespace ork::app
