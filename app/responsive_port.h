// The window's way to the gauge: every call of the link runs on a thread of its own while
// the window's event loop goes on, so that the window stays painted and shows the wait line
// at once however long the gauge takes. The commands still see one call after the other.
#pragma once

#include <QObject>
#include <QThread>

#include "link/forwarding_port.h"

namespace ork::app {

class ResponsivePort final : public link::ForwardingPort {
public:
    explicit ResponsivePort(link::DevicePort& inner);
    ~ResponsivePort() override;

    std::string Diagnostic() const override { return inner_.Diagnostic(); }
    std::string NoDeviceReason() const override { return inner_.NoDeviceReason(); }

private:
    link::DevicePort* Target() override { return &inner_; }
    // Runs `call` on the link thread; the window's events are handled until it returns.
    link::PortStatus Pass(const Call& call) override;

    link::DevicePort& inner_;
    QThread thread_;
    QObject onThread_;  // lives on the link thread: what runs there is queued to it
};

}  // namespace ork::app
