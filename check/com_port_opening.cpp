#include "check/com_port_opening.h"

namespace ork::check {

void TakeComOpenFailure(SerialPortFacts& port, unsigned long error, const std::string& systemText) {
    switch (error) {
        case kErrorFileNotFound:
        case kErrorPathNotFound:
            port.exists = false;
            port.mayOpen = false;
            return;
        case kErrorAccessDenied:
        case kErrorSharingViolation:
            // A COM port is opened by one program at a time: the system refuses the next.
            port.busy = true;
            return;
        default:
            port.busy = true;
            port.error = "ошибка системы " + std::to_string(error) + (systemText.empty() ? "" : " (" + systemText + ")");
            return;
    }
}

}  // namespace ork::check
