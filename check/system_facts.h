// What the system shows of the way to the gauge, gathered without sending a byte: the
// vendor library and the devices it lists, the USB bridges and their serial ports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ork::check {

enum class LibraryState { NotFound, Refused, Loaded };

struct LibraryDevice {
    std::string description;
    std::string serialNumber;
    bool heldElsewhere = false;  // another program has it open
};

struct LibraryFacts {
    std::string name;             // as it was looked up: "ftd2xx.dll", a path
    std::string location;         // the file that was loaded
    LibraryState state = LibraryState::NotFound;
    std::string refusal;          // why the system refused it, or which entry point it lacks
    std::optional<std::uint32_t> version;  // as the library gives it: 0x00030215 is 3.2.15
    bool listed = false;          // its device list could be made
    std::vector<LibraryDevice> devices;
};

// An FTDI device on the USB bus (Linux), with or without a serial port.
struct UsbBridge {
    std::string location;      // the bus position: "1-1.2"
    std::string product;
    std::string serialNumber;
    std::string driver;        // the kernel driver of its interface ("ftdi_sio"), empty when none
    std::string port;          // "/dev/ttyUSB0" when the kernel driver made one
};

struct PortHolder {
    int pid = 0;
    std::string program;
    bool otherUser = false;  // the process is another user's
    bool locks = false;      // it holds the port's lock (a lock file, a lock on the node): others are refused
};

struct SerialPortFacts {
    std::string name;          // "/dev/ttyUSB0", "COM3"
    std::string description;   // the device behind it, as the system names it
    bool exists = true;
    bool mayOpen = true;       // the user may read and write it
    bool busy = false;         // the system refuses to open it (Windows): another program has it, or `error`
    std::string error;         // why it does not open, when not for another program: the system's words
    std::vector<PortHolder> holders;  // the processes that have it open (Linux)
    // Linux, for a port the user may not open: the group it belongs to, whether the system's
    // group file lists the user in that group, and whether this login has it yet.
    std::string group;
    bool groupListsUser = false;
    bool sessionHasGroup = false;
};

struct PortFacts {
    std::vector<UsbBridge> bridges;           // Linux
    std::vector<SerialPortFacts> ftdiPorts;   // the serial ports of FTDI bridges
    // The other serial ports (a bridge of another maker, a virtual port), by name and
    // description only: nothing is asked of them.
    std::vector<SerialPortFacts> otherPorts;
    std::optional<SerialPortFacts> named;     // the port a connection names, whatever it is
    bool accessRuleInstalled = false;         // Linux: the program's udev rule
    std::string userName;
};

// Where the facts come from: the system itself, or a test's fixtures.
class LibraryProbe {
public:
    virtual ~LibraryProbe() = default;
    // The vendor library `name` (a bare name is looked up the system's way, or a path).
    virtual LibraryFacts Examine(const std::string& name) = 0;
};

class PortProbe {
public:
    virtual ~PortProbe() = default;
    // The FTDI bridges and their ports; `namedPort` (may be empty) is examined as well.
    virtual PortFacts Examine(const std::string& namedPort) = 0;
};

}  // namespace ork::check
