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
    PortFails,          // the port does not open, for a reason of the system's own (its words say which)
    ReloginNeeded,      // Linux: the user is in the port's group, this login not yet
    ReplugNeeded,       // Linux: the access rule is installed, the port has not got it yet
    NoAccess,           // Linux: neither the rule nor the group
    NoAnswer,           // all looked in order, but the gauge did not answer a read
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

// A text of the check as a window shows it: without its hints for ork-cli (" (в ork-cli:
// --port auto)"), which name no control of the window.
std::string WithoutCommandLineHints(std::string_view text);

struct CheckReport {
    std::vector<CheckLine> lines;  // the steps, the verdict last
    Cause cause = Cause::None;
    // The most likely cause ("Прибор не подключён: ...") and its cure; empty when all is well.
    std::string what;
    std::string cure;

    bool ok() const { return cause == Cause::None; }
    // The cause and its cure in one sentence an operator can act on.
    std::string Verdict() const { return ok() ? std::string() : what + " — " + cure; }
    std::string Text() const;  // the lines, each ended by a line break
};

CheckReport CheckConnection(const ChosenConnection& chosen, const LibraryFacts& library, const PortFacts& ports,
                            System system);

// Gathers the facts through the probes and checks them.
CheckReport RunCheck(const ChosenConnection& chosen, LibraryProbe& library, PortProbe& ports, System system = ThisSystem());

// What a one-file read through the connection came to (the check sends it only when asked).
struct ReadOutcome {
    bool answered = false;
    std::uint32_t bytes = 0;
    std::string failure;  // a failed exchange's red line
    std::string reason;   // why, as the port or the check says it (may be empty)
    bool leadingZero = true;  // the request went out as newer gauges take it
};

// Puts the read's line before the verdict and lets the read decide it: a gauge that answered
// is in order however the system looked; when it did not, a cause found before stands, and
// otherwise the silence is the cause.
void AddReadOutcome(CheckReport& report, const ReadOutcome& read);

// The library the connection would load.
std::string LibraryOf(const link::Connection& connection);

}  // namespace ork::check
