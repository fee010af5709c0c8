// The Windows window's way to the gauge: each call of the link runs on a thread of its own
// while the window's messages go on being handled, so that the window stays painted however
// long the gauge takes. The commands still see one call after the other.
#pragma once

#include "link/forwarding_port.h"

namespace ork::win32 {

class ThreadedPort final : public link::ForwardingPort {
public:
    explicit ThreadedPort(link::DevicePort& inner) : inner_(inner) {}
    std::string Diagnostic() const override { return inner_.Diagnostic(); }
    std::string NoDeviceReason() const override { return inner_.NoDeviceReason(); }

private:
    DevicePort* Target() override { return &inner_; }
    link::PortStatus Pass(const Call& call) override;

    link::DevicePort& inner_;
};

}  // namespace ork::win32
