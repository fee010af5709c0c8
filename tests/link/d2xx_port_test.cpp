// The vendor-library backend, loaded through the system's loader from a stand-in library.
#include <gtest/gtest.h>

#include "link/d2xx_port.h"
#include "link/demo_port.h"
#include "link/link_error.h"
#include "platform/shared_library.h"
#include "tests/link/fake_host.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace ork::link {
namespace {

using platform::SharedLibrary;

const std::string kStandIn = ORK_D2XX_STANDIN;

DemoPort& StandInGauge() {
    static SharedLibrary library;
    if (!library.loaded()) library.Load(kStandIn);
    auto gauge = library.Function<DemoPort* (*)()>("OrkStandInGauge");
    return *gauge();
}

struct D2xxRig {
    D2xxPort port{kStandIn};
    FakeHost host;
    gauge::ReportLedger ledger;
    // Built from the three members above it, which are initialised first because members follow
    // the order of their declaration.
    ReadCommands commands{host, port, ledger};
};

TEST(D2xxPort, ReadsAllFilesThroughTheLoadedLibrary) {
    // The gauge is shared by the tests of one process, so faults left by another test have to be
    // cleared first.
    StandInGauge().faults() = {};
    D2xxRig rig;
    rig.commands.ReadAll();
    EXPECT_FALSE(StandInGauge().isOpen()) << "closed after the exchange";
    EXPECT_EQ(rig.ledger.resultLines[5], 106);
    EXPECT_EQ(rig.ledger.firmwareChecksum, 0xB7E3);
    EXPECT_EQ(rig.host.view.Line(rig.ledger.totalLines - 1), "Всего строк " + std::to_string(rig.ledger.totalLines));
}

TEST(D2xxPort, FailuresOfTheLibraryReachTheCommand) {
    const struct {
        const char* name;
        DemoFaults faults;
        LinkError error;
    } cases[] = {
        {"no device", {.deviceCount = 0}, LinkError::NoDevice},
        {"open", {.failing = {PortCall::Open}}, LinkError::Open},
        {"short answer", {.answerLimit = 100}, LinkError::Read},
        {"close", {.failing = {PortCall::Close}}, LinkError::Close},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInGauge().faults() = c.faults;
        D2xxRig rig;
        rig.host.fileNumberText = "1";
        try {
            rig.commands.Read();
            ADD_FAILURE() << "the command went through";
        } catch (const CommandAborted& aborted) {
            EXPECT_EQ(aborted.error(), c.error);
        }
        // The faults go before the Close: in the "close" case the device is still open because
        // closing failed, and with the fault in place this Close would fail too. A device left
        // open would spoil the next case.
        StandInGauge().faults() = {};
        if (StandInGauge().isOpen()) StandInGauge().Close();
    }
}

#ifdef _WIN32
// The vendor's library is found by its own name, as LoadLibrary finds it: here the stand-in
// beside the test program.
TEST(D2xxPort, FindsTheLibraryByItsName) {
    StandInGauge().faults() = {};
    D2xxPort port;
    FakeHost host;
    gauge::ReportLedger ledger;
    ReadCommands commands(host, port, ledger);
    host.fileNumberText = "7";
    commands.Read();
    EXPECT_EQ(ledger.resultLines[7], 13);
}
#endif

TEST(D2xxPort, AMissingLibraryIsADeviceListFailure) {
    // Two ways of having no usable library: no file at the path, and a file that is some other
    // library. Both must end in the same error as a failed device list.
    for (const std::string& path : {std::string("/nonexistent/libftd2xx.so"), std::string(ORK_NOT_A_D2XX_LIBRARY)}) {
        D2xxPort port(path);
        FakeHost host;
        gauge::ReportLedger ledger;
        ReadCommands commands(host, port, ledger);
        // Spares the test a file number: with select-all the field is not judged.
        host.selectAll = true;
        try {
            commands.Read();
            ADD_FAILURE() << path;
        } catch (const CommandAborted& aborted) {
            EXPECT_EQ(aborted.error(), LinkError::DeviceList) << path;
        }
        EXPECT_FALSE(port.Diagnostic().empty()) << "it says why: " << path;
        EXPECT_EQ(port.NoDeviceReason(), kDriverMissingReason) << path;
    }
}

// Why no gauge was found, or why it did not open, in words an operator can act on.
TEST(D2xxPort, SaysWhyNoGaugeWasFoundOrOpened) {
    const struct {
        const char* name;
        std::string library;
        void (*inject)(DemoFaults&);
        LinkError error;
        std::string_view reason;
    } cases[] = {
        {"no library", "/nonexistent/libftd2xx.so", [](DemoFaults&) {}, LinkError::DeviceList, kDriverMissingReason},
        {"nothing attached", kStandIn, [](DemoFaults& f) { f.deviceCount = 0; }, LinkError::NoDevice, kNothingAttachedReason},
        {"held by another program", kStandIn, [](DemoFaults& f) { f.failing = {PortCall::Open}; }, LinkError::Open,
         kDeviceHeldReason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInGauge().faults() = {};
        c.inject(StandInGauge().faults());
        D2xxPort port(c.library);
        FakeHost host;
        gauge::ReportLedger ledger;
        ReadCommands commands(host, port, ledger);
        host.selectAll = true;
        // Stays empty if the command goes through; the ASSERT below then ends the test before the
        // empty value is read.
        std::optional<LinkError> error;
        try {
            commands.Read();
        } catch (const CommandAborted& aborted) {
            error = aborted.error();
        }
        ASSERT_EQ(error, c.error);
        // Without a library the port itself is asked for the reason; for a missing or held device
        // FailureReason works it out from the error and the port.
        if (c.error == LinkError::DeviceList) {
            EXPECT_EQ(port.NoDeviceReason(), c.reason);
        } else {
            EXPECT_EQ(FailureReason(*error, port), c.reason);
        }
    }
    StandInGauge().faults() = {};
}

}  // namespace
}  // namespace ork::link

namespace ork::link {
namespace {

// An exchange that ended with the device open must not leave the next one stuck: opening
// again closes the old handle first.
TEST(D2xxPort, OpeningAgainClosesTheHandleLeftOpen) {
    StandInGauge().faults() = {};
    D2xxPort port(kStandIn);
    std::uint32_t count = 0;
    ASSERT_EQ(port.CreateDeviceInfoList(count), kPortOk);
    ASSERT_EQ(port.Open(0), kPortOk);
    EXPECT_EQ(port.Open(0), kPortOk) << "the stand-in opens one handle at a time, as the bridge does";
    EXPECT_EQ(port.Close(), kPortOk);
    // One Close is enough after two Opens, so no handle from the first is left.
    EXPECT_FALSE(StandInGauge().isOpen());
}

#ifndef _WIN32
TEST(SharedLibrary, LoadingAgainLetsGoOfTheLibraryLoadedBefore) {
    const std::string path = ORK_NOT_A_D2XX_LIBRARY;
    {
        // The inner block ends the wrapper's life before the check. The loader counts each
        // successful load, so if the second Load did not release the first, one count would remain
        // and the library would stay mapped.
        SharedLibrary library;
        ASSERT_TRUE(library.Load(path));
        ASSERT_TRUE(library.Load(path));
    }
    // RTLD_NOLOAD loads nothing: it returns a handle only for a library that is already in the
    // process, so null means it is gone.
    EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "unloaded: nothing holds it any more";
}
#endif

}  // namespace
}  // namespace ork::link
