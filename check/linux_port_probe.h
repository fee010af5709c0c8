// The FTDI bridges and their serial ports as Linux shows them: the USB devices under sysfs,
// the device nodes, the group file, the processes under /proc, the udev rules installed. The
// folders are read below a root, so that a test gives a tree of its own.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "check/system_facts.h"

namespace ork::check {

// Who asks: the user, and the groups this login has.
struct LinuxIdentity {
    unsigned uid = 0;
    std::vector<unsigned> gids;
    std::string name;

    static LinuxIdentity OfThisProcess();
};

class LinuxPortProbe final : public PortProbe {
public:
    explicit LinuxPortProbe(std::filesystem::path root = "/", LinuxIdentity identity = LinuxIdentity::OfThisProcess())
        : root_(std::move(root)), identity_(std::move(identity)) {}

    PortFacts Examine(const std::string& namedPort) override;

private:
    std::filesystem::path Below(const std::string& absolute) const;
    std::vector<UsbBridge> Bridges() const;
    SerialPortFacts Port(const std::string& path, std::string description) const;
    std::vector<PortHolder> Holders(const std::string& path, const struct stat& node) const;
    // The processes that hold the port's lock: a lock file's (LCK..ttyUSB0) or a lock on the
    // node itself, which the system lists for everyone's processes.
    std::vector<int> LockHolders(const std::string& path, const struct stat& node) const;
    std::optional<unsigned> OwnerOf(int pid) const;
    bool AccessRuleInstalled() const;

    std::filesystem::path root_;
    LinuxIdentity identity_;
};

// Whether a file's access list (the bytes of its "system.posix_acl_access" attribute) lets
// `uid` with the groups `gids` read and write it; nullopt when the bytes are no access list.
std::optional<bool> AclAllowsReadWrite(std::span<const std::uint8_t> acl, unsigned fileOwner, unsigned fileGroup,
                                       unsigned uid, const std::vector<unsigned>& gids);

}  // namespace ork::check
