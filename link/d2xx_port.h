// The USB bridge's vendor library (D2XX), loaded when the first exchange needs it, so the
// program starts and runs its other backends where the library is not installed.
#pragma once

#include <memory>
#include <string>

#include "link/device_port.h"

namespace ork::link {

// The library's file name as the system looks it up.
std::string DefaultD2xxLibrary();

class D2xxPort final : public DevicePort {
public:
    explicit D2xxPort(std::string libraryPath = DefaultD2xxLibrary());
    ~D2xxPort() override;

    PortStatus CreateDeviceInfoList(std::uint32_t& deviceCount) override;
    PortStatus Open(int deviceIndex) override;
    PortStatus SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override;
    PortStatus SetBaudRate(std::uint32_t baudRate) override;
    PortStatus SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override;
    PortStatus Write(std::span<const std::uint8_t> bytes, std::uint32_t& written) override;
    PortStatus Read(std::span<std::uint8_t> buffer, std::uint32_t& received) override;
    PortStatus Purge(std::uint32_t mask) override;
    PortStatus Close() override;
    std::string Diagnostic() const override;

private:
    struct Library;
    bool EnsureLoaded();

    std::string libraryPath_;
    std::unique_ptr<Library> library_;
    void* handle_ = nullptr;
};

}  // namespace ork::link
