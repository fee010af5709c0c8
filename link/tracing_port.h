// The one place that traces the traffic with the gauge: a port that passes every call on
// and tells a sink what was called, with what, and what came back.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "link/device_port.h"

namespace ork::link {

class TracingPort final : public DevicePort {
public:
    using Sink = std::function<void(std::string_view line)>;

    TracingPort(DevicePort& inner, Sink sink) : inner_(inner), sink_(std::move(sink)) {}

    PortStatus CreateDeviceInfoList(std::uint32_t& deviceCount) override;
    PortStatus Open(int deviceIndex) override;
    PortStatus SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override;
    PortStatus SetBaudRate(std::uint32_t baudRate) override;
    PortStatus SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override;
    PortStatus Write(std::span<const std::uint8_t> bytes, std::uint32_t& written) override;
    PortStatus Read(std::span<std::uint8_t> buffer, std::uint32_t& received) override;
    PortStatus Purge(std::uint32_t mask) override;
    PortStatus Close() override;
    std::string Diagnostic() const override { return inner_.Diagnostic(); }
    std::string NoDeviceReason() const override { return inner_.NoDeviceReason(); }

private:
    PortStatus Trace(std::string call, PortStatus status, std::string_view detail = {});

    DevicePort& inner_;
    Sink sink_;
};

// "0F A0" for the bytes 0x0F, 0xA0.
std::string HexBytes(std::span<const std::uint8_t> bytes);

}  // namespace ork::link
