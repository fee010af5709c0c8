/*
 * Lists the COM ports once and sorts them into FTDI ports, which are tried by opening them, and
 * the others, which are only named. The port a connection names is tried as well, whichever sort
 * it is. Each trial ends before the next begins.
 */
#include "check/win32_port_probe.h"

#include <windows.h>

#include "check/com_port_opening.h"
#include "link/win32/win32_serial_port.h"
#include "platform/system_error.h"
#include "platform/utf8_paths.h"

namespace ork::check {

namespace {

SerialPortFacts Port(const std::wstring& name, const std::wstring& description) {
    SerialPortFacts port;
    port.name = platform::Utf8FromWide(name);
    port.description = platform::Utf8FromWide(description);
    // Share mode 0 is what Windows requires for a COM port, so the open fails while another
    // program holds it. The handle is closed at once, or this program would itself keep the port
    // busy.
    HANDLE handle = CreateFileW(link::ComDevicePath(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return port;
    }
    // The error code is read first, before another system call can replace it.
    const DWORD error = GetLastError();
    TakeComOpenFailure(port, error, platform::SystemErrorText(error));
    return port;
}

}  // namespace

PortFacts Win32PortProbe::Examine(const std::string& namedPort) {
    PortFacts facts;
    const std::vector<link::ComPort> ports = link::ComPorts();
    for (const link::ComPort& port : ports) {
        if (port.ftdi) {
            facts.ftdiPorts.push_back(Port(port.name, port.description));
        } else {
            SerialPortFacts other;
            other.name = platform::Utf8FromWide(port.name);
            other.description = platform::Utf8FromWide(port.description);
            facts.otherPorts.push_back(std::move(other));
        }
    }
    if (!namedPort.empty()) {
        const std::wstring name = platform::WideFromUtf8(namedPort);
        std::wstring description;
        for (const link::ComPort& port : ports) {
            // Case does not matter: "com3" finds "COM3". A port not in the list keeps an empty
            // description and is still tried below, so the facts carry the system's error.
            if (_wcsicmp(port.name.c_str(), name.c_str()) == 0) description = port.description;
        }
        facts.named = Port(name, description);
    }
    // Windows asks no more of the user: an installed driver gives every user its ports.
    facts.accessRuleInstalled = true;
    return facts;
}

}  // namespace ork::check
