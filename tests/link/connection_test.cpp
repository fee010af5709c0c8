/*
 * Checks two steps on the way from a connection string to an open port. ParseConnection turns the
 * string into a kind and a path, or into nothing when the string names no connection. AutoPort
 * takes a list of ports, looks for one that counts a device and sends Open to the one it settled
 * on. The Demo helper builds those ports from the demo gauge, each with its own number of devices
 * and, where a case asks for it, a count that fails.
 */
#include "link/connection.h"

#include <gtest/gtest.h>

#include "link/demo_port.h"

namespace ork::link {
namespace {

// Kinds are matched in lower case only, so "AUTO" is refused, while a COM name passes in either
// case if digits follow. A colon promises a path: "serial:" without one is refused, and "demo"
// takes none.
TEST(Connection, ParsesTheConnectionStrings) {
    const struct {
        const char* text;
        std::optional<Connection> parsed;
    } cases[] = {
        {"auto", Connection{ConnectionKind::Auto, ""}},
        {"demo", Connection{ConnectionKind::Demo, ""}},
        {"d2xx", Connection{ConnectionKind::D2xx, ""}},
        {"d2xx:/opt/ftdi/libftd2xx.so", Connection{ConnectionKind::D2xx, "/opt/ftdi/libftd2xx.so"}},
        {"serial", Connection{ConnectionKind::Serial, ""}},
        {"serial:/dev/ttyUSB0", Connection{ConnectionKind::Serial, "/dev/ttyUSB0"}},
        {"serial:COM3", Connection{ConnectionKind::Serial, "COM3"}},
        {"/dev/ttyUSB0", Connection{ConnectionKind::Serial, "/dev/ttyUSB0"}},
        {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0",
         Connection{ConnectionKind::Serial, "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0"}},
        {"COM3", Connection{ConnectionKind::Serial, "COM3"}},
        {"com12", Connection{ConnectionKind::Serial, "com12"}},
        {"\\\\.\\COM10", Connection{ConnectionKind::Serial, "\\\\.\\COM10"}},
        {"COM", std::nullopt},
        {"COMX", std::nullopt},
        {"dev/ttyUSB0", std::nullopt},
        {"serial:", std::nullopt},
        {"demo:x", std::nullopt},
        {"usb", std::nullopt},
        {"", std::nullopt},
        {"AUTO", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseConnection(c.text), c.parsed) << c.text;
}

std::unique_ptr<DevicePort> Demo(std::uint32_t devices, bool listFails = false) {
    auto port = std::make_unique<DemoPort>(DemoGaugeModel());
    port->faults().deviceCount = devices;
    if (listFails) port->faults().failing = {PortCall::CreateDeviceInfoList};
    return port;
}

TEST(AutoPort, TakesTheFirstCandidateThatListsADevice) {
    const struct {
        const char* name;
        bool firstFails;
        std::uint32_t first;
        bool secondFails;
        std::uint32_t second;
        PortStatus status;
        std::uint32_t count;
        std::size_t chosen;  // which candidate the exchange goes on with
    } cases[] = {
        {"first has one", false, 1, false, 1, kPortOk, 1, 0},
        {"only the second has one", false, 0, false, 1, kPortOk, 1, 1},
        {"first cannot count", true, 0, false, 2, kPortOk, 2, 1},
        {"none has any", false, 0, false, 0, kPortOk, 0, 0},
        {"none has any and the first cannot count", true, 0, false, 0, kPortOk, 0, 1},
        {"none can count", true, 0, true, 0, kPortOtherError, 0, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<DevicePort>> candidates;
        candidates.push_back(Demo(c.first, c.firstFails));
        candidates.push_back(Demo(c.second, c.secondFails));
        // Taken before the move: afterwards the candidates belong to the AutoPort, but the objects
        // stay where they are, so these pointers still reach them. The casts hold because Demo
        // makes nothing but DemoPort.
        std::vector<DemoPort*> ports = {static_cast<DemoPort*>(candidates[0].get()),
                                        static_cast<DemoPort*>(candidates[1].get())};
        AutoPort port(std::move(candidates));
        // Differs from every expected count, so the call must write it, even when no port can
        // count.
        std::uint32_t count = 99;
        EXPECT_EQ(port.CreateDeviceInfoList(count), c.status);
        EXPECT_EQ(count, c.count);
        // With no device there is nothing to open, so the chosen column goes unread in such cases,
        // the 9 included.
        if (c.count == 0) continue;
        EXPECT_EQ(port.Open(0), kPortOk);
        EXPECT_TRUE(ports[c.chosen]->isOpen());
        EXPECT_FALSE(ports[1 - c.chosen]->isOpen());
    }
}

}  // namespace
}  // namespace ork::link
