// The connection check: goes through what stands between the program and the gauge (the
// vendor library and its devices, the USB bridges, the serial ports, the connection chosen)
// and says, one line a step, what is in order and what is wrong and what to do, and at the
// end the most likely cause and its cure. It sends nothing to the gauge.
#pragma once

#include <string>
#include <vector>

#include "check/system_facts.h"
#include "link/connection.h"

namespace ork::check {

// The system whose ways the cures speak of.
enum class System { Linux, Windows };
System ThisSystem();

enum class Cause {
    None,
    DriverMissing,      // the vendor library is not installed
    LibraryRefused,     // it is there, but does not load
    DeviceListFailed,   // it could not list the devices
    NothingAttached,    // no gauge on the cable
    KernelDriverHolds,  // Linux: ftdi_sio has the device, which the vendor library then cannot open
    NoKernelDriver,     // Linux: a bridge without ftdi_sio, so without a serial port
    SeveralDevices,
    DeviceHeld,         // another program has the vendor library's device open
    PortMissing,        // the port the connection names is not there
    PortBusy,           // another program has the port
    ReloginNeeded,      // Linux: the user is in the port's group, this login not yet
    ReplugNeeded,       // Linux: the access rule is installed, the port has not got it yet
    NoAccess,           // Linux: neither the rule nor the group
};

// The connection to check and where it was chosen ("по умолчанию", "из ork.ini"...).
struct ChosenConnection {
    link::Connection connection;
    std::string origin;
};

struct CheckLine {
    enum class Status { Ok, Problem, Note };
    std::string step;     // "Библиотека FTDI (ftd2xx.dll)"
    std::string finding;  // what the step found
    std::string advice;   // what to do, for a problem
    Status status = Status::Ok;

    // "step: finding — в порядке", "step: finding — advice", or for a note "step: finding".
    std::string Text() const;
};

struct CheckReport {
    std::vector<CheckLine> lines;  // the steps, the verdict last
    Cause cause = Cause::None;
    // The most likely cause and its cure, one sentence an operator can act on.
    std::string verdict;

    bool ok() const { return cause == Cause::None; }
    std::string Text() const;  // the lines, each ended by a line break
};

CheckReport CheckConnection(const ChosenConnection& chosen, const LibraryFacts& library, const PortFacts& ports,
                            System system);

// Gathers the facts through the probes and checks them.
CheckReport RunCheck(const ChosenConnection& chosen, LibraryProbe& library, PortProbe& ports, System system = ThisSystem());

// The library the connection would load.
std::string LibraryOf(const link::Connection& connection);

}  // namespace ork::check
