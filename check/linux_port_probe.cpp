/*
 * Finds out from sysfs, /proc, the device nodes and the group file which USB serial ports there
 * are, who holds them and whether the user may open them, without opening a port. Examine leads:
 * Bridges finds the FTDI devices, Port gathers the facts of one node, and Holders joins open
 * descriptors with the locks from LockHolders. System paths go through Below, which puts them
 * under root_. Rights and ownership are judged for identity_, not asked of the system by trying.
 */
#include "check/linux_port_probe.h"

#include <grp.h>
#include <sys/sysmacros.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace ork::check {

namespace fs = std::filesystem;

namespace {

// Compared as text, because sysfs writes idVendor as four hexadecimal digits without a prefix.
constexpr const char* kFtdiVendor = "0403";
constexpr const char* kRuleName = "70-ork-gauge.rules";
// The gauge simulator keeps its pseudo-terminal's device end open: it is the gauge's own end
// of the line, not a program in the way.
constexpr const char* kGaugeSimulator = "ork-gauge-sim";

// A file that is missing or unreadable gives an empty text, the same as an empty one, so callers
// need no error path.
std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// Reads one link without following it further; anything that cannot be read as a link gives an
// empty text, which matches no port path or driver name.
std::string LinkTarget(const fs::path& link) {
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    return error ? std::string() : target.string();
}

bool Contains(const std::vector<unsigned>& values, unsigned value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The group file's entry of `gid`: its name and whether it lists `user`.
std::pair<std::string, bool> GroupEntry(const fs::path& groupFile, unsigned gid, const std::string& user) {
    std::ifstream in(groupFile);
    for (std::string line; std::getline(in, line);) {
        // A line is name:password:number:members. "dialout:x:20:op1,op2" gives the name in field
        // 0, the number 20 in field 2 and the members in field 3; fields a short line lacks stay
        // empty.
        std::array<std::string, 4> fields;
        std::istringstream parts(line);
        for (std::string& field : fields) std::getline(parts, field, ':');
        if (fields[2] != std::to_string(gid)) continue;
        std::istringstream members(fields[3]);
        bool listed = false;
        for (std::string member; std::getline(members, member, ',');) listed = listed || member == user;
        return {fields[0], listed};
    }
    // A group without an entry is shown by its number.
    return {std::to_string(gid), false};
}

// The first class that fits decides, as in the kernel, and a later one cannot make up for it: with
// mode 0060 the owner is refused even when in the node's group.
bool ModeAllowsReadWrite(const struct stat& node, unsigned uid, const std::vector<unsigned>& gids) {
    const auto rw = [&node](mode_t read, mode_t write) { return (node.st_mode & read) != 0 && (node.st_mode & write) != 0; };
    if (node.st_uid == uid) return rw(S_IRUSR, S_IWUSR);
    if (Contains(gids, node.st_gid)) return rw(S_IRGRP, S_IWGRP);
    return rw(S_IROTH, S_IWOTH);
}

// Goes from the highest byte down, so 02 00 00 00 gives 2. The caller must see to it that at +
// width lies within the bytes.
std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = value << 8 | bytes[at + i];
    return value;
}

}  // namespace

LinuxIdentity LinuxIdentity::OfThisProcess() {
    LinuxIdentity identity;
    identity.uid = getuid();
    // Asked with size 0, getgroups only tells the count; the second call fills the list. If the
    // two counts differ, the supplementary groups are left out.
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0 && getgroups(count, groups.data()) == count) identity.gids.assign(groups.begin(), groups.end());
    // The system need not include the primary group in getgroups, so it is added here. A duplicate
    // does no harm, as the list is only searched.
    identity.gids.push_back(getgid());
    if (const passwd* entry = getpwuid(identity.uid)) identity.name = entry->pw_name;
    return identity;
}

// Decodes the raw access ACL of a node: a 4-byte version, then 8-byte entries of tag, permissions
// and id, so 44 bytes hold five entries. An ACL it cannot make out gives nullopt, which lets the
// caller fall back on the mode bits.
std::optional<bool> AclAllowsReadWrite(std::span<const std::uint8_t> acl, unsigned fileOwner, unsigned fileGroup,
                                       unsigned uid, const std::vector<unsigned>& gids) {
    constexpr std::uint32_t kVersion = 2;
    constexpr std::size_t kHeader = 4, kEntry = 8;
    enum : std::uint32_t { UserObj = 0x01, User = 0x02, GroupObj = 0x04, Group = 0x08, Mask = 0x10, Other = 0x20 };
    constexpr std::uint32_t kReadWrite = 0x6;
    // This size check also keeps the reads in the loop below within the span.
    if (acl.size() < kHeader || (acl.size() - kHeader) % kEntry != 0 || LittleEndian(acl, 0, 4) != kVersion) {
        return std::nullopt;
    }
    // The mask starts with all three bits set, so an ACL without a mask entry is not narrowed.
    std::uint32_t mask = 0x7, other = 0;
    std::optional<std::uint32_t> owner, named;
    bool groupMatched = false, groupGrants = false;
    for (std::size_t at = kHeader; at < acl.size(); at += kEntry) {
        const std::uint32_t tag = LittleEndian(acl, at, 2), perm = LittleEndian(acl, at + 2, 2), id = LittleEndian(acl, at + 4, 4);
        switch (tag) {
            case UserObj: owner = perm; break;
            case User: if (id == uid) named = perm; break;
            case GroupObj:
            case Group:
                if (Contains(gids, tag == GroupObj ? fileGroup : id)) {
                    groupMatched = true;
                    // One entry must grant both reading and writing; two groups that grant one
                    // each do not add up.
                    groupGrants = groupGrants || (perm & kReadWrite) == kReadWrite;
                }
                break;
            case Mask: mask = perm; break;
            case Other: other = perm; break;
            default: return std::nullopt;
        }
    }
    // The order is the rule: owner, named user, groups, others, and the first that applies
    // decides. The mask narrows named users and groups but not the owner: a named user with 6
    // under a mask of 4 is left with 4, and is refused. A matching group that does not grant
    // access never falls through to the others' rights.
    if (uid == fileOwner) return owner && (*owner & kReadWrite) == kReadWrite;
    if (named) return (*named & mask & kReadWrite) == kReadWrite;
    if (groupMatched) return groupGrants && (mask & kReadWrite) == kReadWrite;
    return (other & kReadWrite) == kReadWrite;
}

fs::path LinuxPortProbe::Below(const std::string& absolute) const {
    // The leading slash has to go, because joining an absolute path would discard root_. With a
    // root of "/tmp/t", "/dev/ttyUSB0" becomes "/tmp/t/dev/ttyUSB0".
    return root_ / fs::path(absolute).relative_path();
}

std::vector<UsbBridge> LinuxPortProbe::Bridges() const {
    std::vector<UsbBridge> bridges;
    std::error_code error;
    for (const fs::directory_entry& device : fs::directory_iterator(Below("/sys/bus/usb/devices"), error)) {
        if (FirstLine(device.path() / "idVendor") != kFtdiVendor) continue;
        const std::string name = device.path().filename().string();
        std::vector<UsbBridge> interfaces;
        for (const fs::directory_entry& inside : fs::directory_iterator(device.path(), error)) {
            // Interfaces lie in the device's folder under its own name and a colon: "1-2:1.0"
            // within "1-2". A chip with several interfaces gives one bridge for each.
            if (!inside.path().filename().string().starts_with(name + ":")) continue;
            // The driver's name is the last part of what the "driver" link points to, such as
            // "ftdi_sio"; an interface no driver has taken gives an empty name.
            UsbBridge bridge{name, FirstLine(device.path() / "product"), FirstLine(device.path() / "serial"),
                             fs::path(LinkTarget(inside.path() / "driver")).filename().string(), {}};
            for (const fs::directory_entry& port : fs::directory_iterator(inside.path(), error)) {
                if (port.path().filename().string().starts_with("ttyUSB")) bridge.port = "/dev/" + port.path().filename().string();
            }
            interfaces.push_back(std::move(bridge));
        }
        // A bridge whose interfaces are not (yet) there is still a bridge on the bus.
        if (interfaces.empty()) interfaces.push_back({name, FirstLine(device.path() / "product"), FirstLine(device.path() / "serial"), {}, {}});
        bridges.insert(bridges.end(), interfaces.begin(), interfaces.end());
    }
    // Directory order is not fixed, so sorting keeps the result the same from run to run. The
    // order is that of text: "1-10" comes before "1-2".
    std::sort(bridges.begin(), bridges.end(), [](const UsbBridge& a, const UsbBridge& b) {
        return std::tie(a.location, a.port) < std::tie(b.location, b.port);
    });
    return bridges;
}

std::optional<unsigned> LinuxPortProbe::OwnerOf(int pid) const {
    std::ifstream in(Below("/proc") / std::to_string(pid) / "status");
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("Uid:")) continue;
        std::istringstream fields(line.substr(4));
        // The first number after "Uid:" is the real user id; the others on the line are not
        // needed.
        unsigned uid = 0;
        if (fields >> uid) return uid;
    }
    return std::nullopt;
}

// Gathers the processes that claim the port, from lock files and from the kernel's lock table. The
// numbers are only claims: Holders checks that a process it has not already found exists.
std::vector<int> LinuxPortProbe::LockHolders(const std::string& path, const struct stat& node) const {
    std::vector<int> pids;
    const auto add = [&pids](long pid) {
        // Numbers of zero or below are dropped, such as the -1 the kernel shows for a lock owned
        // by an open file description. The upper bound keeps the cast to int in range.
        if (pid > 0 && pid < (1L << 30) && std::find(pids.begin(), pids.end(), pid) == pids.end()) {
            pids.push_back(static_cast<int>(pid));
        }
    };
    // Lock files of the serial port programs' custom: the holder's number, as text, first.
    // Named by the device below /dev, its slashes made underscores: "LCK..pts_3".
    std::string device = path.starts_with("/dev/") ? path.substr(5) : fs::path(path).filename().string();
    std::replace(device.begin(), device.end(), '/', '_');
    const std::string lockName = "LCK.." + device;
    // One folder is often a link to the other, so the same lock file may be read twice; add keeps
    // each number once.
    for (const char* folder : {"/run/lock", "/var/lock"}) {
        std::ifstream in(Below(folder) / lockName);
        long pid = 0;
        if (in >> pid) add(pid);
    }
    // "1: FLOCK  ADVISORY  WRITE 4242 00:05:123 0 EOF": the holder, then the node as
    // major:minor:inode of the file system it lives on.
    char id[64];
    // The text must match the kernel's form exactly: major and minor in two-digit hexadecimal, the
    // inode in decimal. It takes st_dev, the file system holding the node, and not st_rdev, the
    // device the node stands for.
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(node.st_dev), minor(node.st_dev),
                  static_cast<unsigned long long>(node.st_ino));
    std::ifstream locks(Below("/proc/locks"));
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, where;
        long pid = 0;
        // A process still waiting for a lock has "->" as its second field, which shifts the rest:
        // reading the number then meets "WRITE" and fails, so waiters are not counted.
        if (fields >> number >> kind >> mode >> access >> pid >> where && where == id) add(pid);
    }
    return pids;
}

std::vector<PortHolder> LinuxPortProbe::Holders(const std::string& path, const struct stat& node) const {
    std::vector<PortHolder> holders;
    const auto program = [this](int pid) { return FirstLine(Below("/proc") / std::to_string(pid) / "comm"); };
    std::error_code error;
    for (const fs::directory_entry& process : fs::directory_iterator(Below("/proc"), error)) {
        const std::string pid = process.path().filename().string();
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        // Another user's descriptors are closed to us: such a process shows only by its lock.
        std::error_code closed;
        for (const fs::directory_entry& descriptor : fs::directory_iterator(process.path() / "fd", closed)) {
            if (LinkTarget(descriptor.path()) != path) continue;
            holders.push_back({std::stoi(pid), program(std::stoi(pid))});
            // One descriptor on the port is enough, and stopping here lists the process once
            // however often it has the port open.
            break;
        }
    }
    for (const int pid : LockHolders(path, node)) {
        const auto held = std::find_if(holders.begin(), holders.end(), [pid](const PortHolder& h) { return h.pid == pid; });
        if (held != holders.end()) {
            held->locks = true;
        } else if (fs::exists(Below("/proc") / std::to_string(pid), error)) {  // a lock left by no process holds nothing
            // Found by its lock alone, as happens when its descriptors cannot be read. Whether it
            // belongs to another user is settled in the loop below, for both kinds of holder.
            holders.push_back({pid, program(pid), false, true});
        }
    }
    for (PortHolder& holder : holders) {
        const auto owner = OwnerOf(holder.pid);
        // When the owner cannot be read, for instance because the process has just ended, it is
        // not counted as another user's.
        holder.otherUser = owner && *owner != identity_.uid;
    }
    // The kernel cuts "comm" to 15 characters. The simulator's name has 13 and so compares whole;
    // a name longer than 15 would never match.
    std::erase_if(holders, [](const PortHolder& h) { return h.program == kGaugeSimulator; });
    std::sort(holders.begin(), holders.end(), [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
    return holders;
}

SerialPortFacts LinuxPortProbe::Port(const std::string& path, std::string description) const {
    SerialPortFacts port;
    port.name = path;
    port.description = std::move(description);
    const fs::path node = Below(path);
    struct stat status {};
    // Any failure of stat counts as a missing port, and the remaining facts keep their defaults.
    if (::stat(node.c_str(), &status) != 0) {
        port.exists = false;
        return port;
    }
    // Room for the version and 63 entries. With a longer ACL, or none, getxattr gives no positive
    // size and the mode bits decide.
    std::array<std::uint8_t, 512> acl{};
    const ssize_t aclSize = ::getxattr(node.c_str(), "system.posix_acl_access", acl.data(), acl.size());
    std::optional<bool> allowed;
    if (aclSize > 0) {
        allowed = AclAllowsReadWrite(std::span(acl.data(), static_cast<std::size_t>(aclSize)), status.st_uid,
                                     status.st_gid, identity_.uid, identity_.gids);
    }
    // Root passes whatever the node says. The ACL goes before the mode, because on a node with an
    // ACL the mode's group bits show the mask and not the group's own rights.
    port.mayOpen = identity_.uid == 0 || allowed.value_or(ModeAllowsReadWrite(status, identity_.uid, identity_.gids));
    const auto [group, listsUser] = GroupEntry(Below("/etc/group"), status.st_gid, identity_.name);
    port.group = group;
    port.groupListsUser = listsUser;
    // Kept apart from the group file's word: a user just added to the group is listed there, but a
    // running session gets the group only at the next login.
    port.sessionHasGroup = Contains(identity_.gids, status.st_gid);
    port.holders = Holders(path, status);
    return port;
}

bool LinuxPortProbe::AccessRuleInstalled() const {
    for (const char* folder : {"/etc/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"}) {
        std::error_code error;
        // Tells only that the rule file is there; a port plugged in before it was installed may
        // still have its old rights.
        if (fs::exists(Below(folder) / kRuleName, error)) return true;
    }
    return false;
}

PortFacts LinuxPortProbe::Examine(const std::string& namedPort) {
    PortFacts facts;
    facts.bridges = Bridges();
    for (const UsbBridge& bridge : facts.bridges) {
        // A bridge without a port stays in facts.bridges only, which is how one that lacks its
        // driver remains visible.
        if (!bridge.port.empty()) facts.ftdiPorts.push_back(Port(bridge.port, bridge.product));
    }
    // The USB serial ports of other makers' bridges and modems: a gauge behind another
    // bridge is read through them too.
    std::error_code error;
    std::vector<std::string> others;
    for (const fs::directory_entry& tty : fs::directory_iterator(Below("/sys/class/tty"), error)) {
        const std::string name = tty.path().filename().string();
        if (!name.starts_with("ttyUSB") && !name.starts_with("ttyACM")) continue;
        const std::string path = "/dev/" + name;
        // FTDI ports were examined above and must not be listed twice.
        if (std::ranges::none_of(facts.ftdiPorts, [&](const SerialPortFacts& p) { return p.name == path; })) others.push_back(path);
    }
    std::ranges::sort(others);
    for (const std::string& path : others) {
        // These ports get a name only; their rights and holders are not looked up unless the port
        // is the named one.
        SerialPortFacts other;
        other.name = path;
        facts.otherPorts.push_back(std::move(other));
    }
    if (!namedPort.empty()) {
        // A bare name is taken as one below /dev: "ttyUSB0" becomes "/dev/ttyUSB0".
        const std::string path = namedPort.starts_with('/') ? namedPort : "/dev/" + namedPort;
        std::string description;
        for (const UsbBridge& bridge : facts.bridges) {
            if (bridge.port == path) description = bridge.product;
        }
        // The named port is examined whether or not it was found above, so one that is gone is
        // reported as not existing. Its description stays empty unless an FTDI bridge has that
        // port.
        facts.named = Port(path, description);
    }
    facts.accessRuleInstalled = AccessRuleInstalled();
    facts.userName = identity_.name;
    return facts;
}

}  // namespace ork::check
