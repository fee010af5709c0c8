// The serial port as Windows presents the gauge's USB bridge (the COM port that the FTDI
// driver makes), through the system's communications functions. Without a port name, the
// devices are the COM ports whose USB vendor is FTDI, from the system's device list.
#pragma once

#include <memory>
#include <string>

#include "link/device_port.h"

namespace ork::link {

// `portName` empty: the FTDI bridge's ports; otherwise that one port ("COM3", "\\.\COM12").
std::unique_ptr<DevicePort> MakeWin32SerialPort(const std::string& portName);

}  // namespace ork::link
