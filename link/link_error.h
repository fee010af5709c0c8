#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "link/device_port.h"

namespace ork::link {

// The ways an exchange with the gauge ends early, in the order of its steps.
enum class LinkError {
    DeviceList = 1,      // the device list could not be made
    NoDevice = 2,        // no gauge attached
    SeveralDevices = 3,  // more than one attached
    Open = 4,
    LineFormat = 5,      // data bits, stop bits, parity or time limits not accepted
    BaudRate = 6,
    Write = 7,
    Read = 8,            // a failed read, or fewer bytes than asked for in time
    Close = 9,
};

// The red line the report view shows for an error (UTF-8; the one for several devices holds a line break).
std::string_view LinkErrorMessage(LinkError error);

// Why an exchange ended with `error`, as the port knows it (may be empty): for no device the
// cause an operator can act on, for the rest the failing call's reason.
inline std::string FailureReason(LinkError error, const DevicePort& port) {
    return error == LinkError::NoDevice ? port.NoDeviceReason() : port.Diagnostic();
}

inline constexpr std::string_view kPurgeFailedMessage = "Ошибка очистки буфера порта";

// How a command ends silently once its failure is in the report view: the window shows
// nothing more, ork-cli turns it into its exit status.
class CommandAborted : public std::exception {
public:
    explicit CommandAborted(LinkError error) : error_(error) {}
    LinkError error() const { return error_; }
    const char* what() const noexcept override { return "command aborted"; }

private:
    LinkError error_;
};

}  // namespace ork::link
