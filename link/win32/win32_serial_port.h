// The serial port as Windows presents the gauge's USB bridge (the COM port that the FTDI
// driver makes), through the system's communications functions. Without a port name, the
// devices are the COM ports whose USB vendor is FTDI, from the system's device list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/device_port.h"

namespace ork::link {

// `portName` empty: the FTDI bridge's ports; otherwise that one port ("COM3", "\\.\COM12").
std::unique_ptr<DevicePort> MakeWin32SerialPort(const std::string& portName);

// A COM port of the system: from its device list, or only from the system's list of serial
// ports (a virtual port, a port of a driver that registers no device).
struct ComPort {
    std::wstring name;         // "COM3"
    std::wstring description;  // the device's name in the device list, empty when it has none
    bool ftdi = false;         // the device's USB vendor is FTDI
};
// Every COM port, in the order of their numbers.
std::vector<ComPort> ComPorts();

// The COM ports of FTDI bridges.
std::vector<ComPort> FtdiComPorts();

// "COM12" opens only in the device namespace form.
std::wstring ComDevicePath(const std::wstring& name);

}  // namespace ork::link
