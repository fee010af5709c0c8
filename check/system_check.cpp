/*
 * Ties the platform's probes to the check's logic. The port probe is picked at compile time, and
 * both probes are made anew in each call, so no facts are kept from one check to the next. The
 * failure reason takes its check as a function, which runs only when the error calls for it.
 */
#include "check/system_check.h"

#include "check/library_probe.h"
#ifdef _WIN32
#include "check/win32_port_probe.h"
#else
#include "check/linux_port_probe.h"
#endif

namespace ork::check {

std::unique_ptr<PortProbe> SystemPortProbe() {
#ifdef _WIN32
    return std::make_unique<Win32PortProbe>();
#else
    return std::make_unique<LinuxPortProbe>();
#endif
}

CheckReport CheckThisSystem(const ChosenConnection& chosen) {
    D2xxLibraryProbe library;
    const std::unique_ptr<PortProbe> ports = SystemPortProbe();
    return RunCheck(chosen, library, *ports);
}

std::vector<ConnectionChoice> ConnectionChoicesOfThisSystem(const std::string& current) {
    D2xxLibraryProbe library;
    const std::unique_ptr<PortProbe> ports = SystemPortProbe();
    const auto parsed = link::ParseConnection(current.empty() ? std::string(link::kDefaultConnection) : current);
    // The argument of another kind of connection is no library name, so only a D2XX one is passed
    // on; otherwise, as for text that does not parse, it is empty.
    const link::Connection d2xx{link::ConnectionKind::D2xx, parsed && parsed->kind == link::ConnectionKind::D2xx ? parsed->argument : ""};
    return ConnectionChoices(library.Examine(LibraryOf(d2xx)), ports->Examine({}), ThisSystem(), current);
}

std::string FailureReason(link::LinkError error, const link::DevicePort& port, const std::function<CheckReport()>& check) {
    const bool findingTheDevice = error == link::LinkError::DeviceList || error == link::LinkError::NoDevice ||
                                  error == link::LinkError::SeveralDevices || error == link::LinkError::Open;
    if (findingTheDevice && check) {
        // A report in order names no cause, so the port's own words below are used instead.
        if (const CheckReport report = check(); !report.ok()) return report.Verdict();
    }
    return link::FailureReason(error, port);
}

}  // namespace ork::check
