// A port that passes every call on to another port: the connection's choices and the
// window's link thread start from it and change only what they add.
#pragma once

#include <functional>

#include "link/device_port.h"

namespace ork::link {

class ForwardingPort : public DevicePort {
public:
    PortStatus CreateDeviceInfoList(std::uint32_t& deviceCount) override {
        return Pass([&](DevicePort& port) { return port.CreateDeviceInfoList(deviceCount); });
    }
    PortStatus Open(int deviceIndex) override {
        return Pass([&](DevicePort& port) { return port.Open(deviceIndex); });
    }
    PortStatus SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override {
        return Pass([&](DevicePort& port) { return port.SetDataCharacteristics(wordLength, stopBits, parity); });
    }
    PortStatus SetBaudRate(std::uint32_t baudRate) override {
        return Pass([&](DevicePort& port) { return port.SetBaudRate(baudRate); });
    }
    PortStatus SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        return Pass([&](DevicePort& port) { return port.SetTimeouts(readMs, writeMs); });
    }
    PortStatus Write(std::span<const std::uint8_t> bytes, std::uint32_t& written) override {
        written = 0;
        return Pass([&](DevicePort& port) { return port.Write(bytes, written); });
    }
    PortStatus Read(std::span<std::uint8_t> buffer, std::uint32_t& received) override {
        received = 0;
        return Pass([&](DevicePort& port) { return port.Read(buffer, received); });
    }
    PortStatus Purge(std::uint32_t mask) override {
        return Pass([&](DevicePort& port) { return port.Purge(mask); });
    }
    PortStatus Close() override {
        return Pass([&](DevicePort& port) { return port.Close(); });
    }

protected:
    using Call = std::function<PortStatus(DevicePort&)>;

    // The port the calls go to; nullptr when there is none yet (the call then fails).
    virtual DevicePort* Target() = 0;
    // Makes one call on the target; a port that runs calls elsewhere does it here.
    virtual PortStatus Pass(const Call& call) {
        DevicePort* target = Target();
        return target != nullptr ? call(*target) : kPortInvalidHandle;
    }
};

}  // namespace ork::link
