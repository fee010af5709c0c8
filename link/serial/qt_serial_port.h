// The serial port as the operating system presents the gauge's USB bridge (/dev/ttyUSB* on
// Linux, COMn on Windows), through Qt. Without a port name, the devices are the ports whose
// USB vendor is FTDI.
#pragma once

#include <memory>
#include <string>

#include "link/device_port.h"

namespace ork::link {

inline constexpr unsigned kFtdiVendorId = 0x0403;

// `portName` empty: the FTDI bridge's ports; otherwise that one port (a name or a path).
std::unique_ptr<DevicePort> MakeQtSerialPort(const std::string& portName);

}  // namespace ork::link
