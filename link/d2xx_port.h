// The USB bridge's vendor library (D2XX), loaded when the first exchange needs it, so the
// program starts and runs its other backends where the library is not installed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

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
    std::string NoDeviceReason() const override;

private:
    struct Library;
    bool EnsureLoaded();

    std::string libraryPath_;
    std::unique_ptr<Library> library_;
    void* handle_ = nullptr;
    std::string openFailure_;  // why the last open failed
};

// The reasons the vendor-library backend gives, for the tests that look for them.
inline constexpr std::string_view kDriverMissingReason =
    "Драйвер FTDI не установлен: нет его библиотеки ftd2xx (установите драйвер FTDI, он её ставит)";
inline constexpr std::string_view kNothingAttachedReason =
    "Прибор не подключён: не найдено ни одного устройства FTDI (проверьте кабель и включите прибор)";
inline constexpr std::string_view kDeviceHeldReason =
    "Устройство FTDI занято другой программой: закройте её и попробуйте ещё раз";

}  // namespace ork::link
