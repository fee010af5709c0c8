// The exchange with the gauge goes through this one interface, shaped like the calls of the
// USB bridge's vendor library: every backend (the vendor library, the serial port, the demo
// gauge) plugs in here, and so does the tracing decorator.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ork::link {

// 0 is success; the read command does not tell failures apart.
using PortStatus = std::uint32_t;
inline constexpr PortStatus kPortOk = 0;
// Failure values of our own backends, numbered as the vendor library numbers its own.
inline constexpr PortStatus kPortInvalidHandle = 1;
inline constexpr PortStatus kPortDeviceNotFound = 2;
inline constexpr PortStatus kPortDeviceNotOpened = 3;
inline constexpr PortStatus kPortIoError = 4;
inline constexpr PortStatus kPortInvalidParameter = 6;
inline constexpr PortStatus kPortOtherError = 18;

inline constexpr std::uint32_t kPurgeReceive = 1;
inline constexpr std::uint32_t kPurgeTransmit = 2;

class DevicePort {
public:
    virtual ~DevicePort() = default;

    virtual PortStatus CreateDeviceInfoList(std::uint32_t& deviceCount) = 0;
    virtual PortStatus Open(int deviceIndex) = 0;
    // wordLength 8 is eight data bits; stopBits 0 one stop bit; parity 0 none.
    virtual PortStatus SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) = 0;
    virtual PortStatus SetBaudRate(std::uint32_t baudRate) = 0;
    // How long a read or a write may wait for its bytes, in milliseconds; a read that runs
    // out of time returns success with fewer bytes than asked for.
    virtual PortStatus SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) = 0;
    virtual PortStatus Write(std::span<const std::uint8_t> bytes, std::uint32_t& written) = 0;
    virtual PortStatus Read(std::span<std::uint8_t> buffer, std::uint32_t& received) = 0;
    virtual PortStatus Purge(std::uint32_t mask) = 0;
    virtual PortStatus Close() = 0;

    // Why the last failing call failed, in words for a support person (English, may be
    // empty): a library that did not load, a port without access.
    virtual std::string Diagnostic() const { return {}; }
    // When the last device list counted no device: why, in words an operator can act on
    // (the driver is missing, nothing is plugged in); may be empty.
    virtual std::string NoDeviceReason() const { return {}; }
};

}  // namespace ork::link
