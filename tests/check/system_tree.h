// A small Linux system as the connection check reads it: sysfs's USB devices, device nodes,
// the group file, processes under /proc and the installed udev rules, below a folder of a test.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace ork::testing {

class SystemTree {
public:
    const std::string& root() const { return folder_.path(); }

    // An FTDI device at `location`; `driver` and `tty` empty: no kernel driver, no port.
    SystemTree& Bridge(const std::string& location, const std::string& serial, const std::string& driver,
                       const std::string& tty, const std::string& vendor = "0403") {
        const auto device = Path("sys/bus/usb/devices/" + location);
        const auto interface = device / (location + ":1.0");
        std::filesystem::create_directories(interface);
        Write(device / "idVendor", vendor + "\n");
        Write(device / "product", "FT232R USB UART\n");
        Write(device / "serial", serial + "\n");
        if (!driver.empty()) std::filesystem::create_directory_symlink("../../../../bus/usb/drivers/" + driver, interface / "driver");
        if (!tty.empty()) {
            std::filesystem::create_directories(interface / tty / "tty" / tty);
            Node("/dev/" + tty, 0660);
        }
        return *this;
    }

    // A terminal the kernel lists in its tty class ("ttyACM0").
    SystemTree& Tty(const std::string& name) {
        std::filesystem::create_directories(Path("sys/class/tty/" + name));
        return *this;
    }

    // A device node that belongs to this test's user and group, with `mode`.
    SystemTree& Node(const std::string& path, mode_t mode) {
        const auto node = Path(path.substr(1));
        std::filesystem::create_directories(node.parent_path());
        Write(node, "");
        ::chmod(node.c_str(), mode);
        return *this;
    }

    // The group file names this test's group `name` and lists `members` in it.
    SystemTree& Group(const std::string& name, const std::string& members) {
        std::filesystem::create_directories(Path("etc"));
        std::ofstream(Path("etc/group"), std::ios::app) << name << ":x:" << getgid() << ":" << members << "\n";
        return *this;
    }

    // A process `program` of this test's user with `device` open.
    SystemTree& Holder(int pid, const std::string& program, const std::string& device) {
        const auto process = Process(pid, program, getuid());
        std::filesystem::create_directories(process / "fd");
        std::filesystem::create_symlink("/dev/null", process / "fd" / "0");
        std::filesystem::create_symlink(device, process / "fd" / "3");
        return *this;
    }

    // A process of another user: its name and owner show, its open files do not.
    SystemTree& StrangersProcess(int pid, const std::string& program) {
        Process(pid, program, getuid() + 7);
        return *this;
    }

    // A lock file of the serial programs' custom for /dev/`tty`, held by `pid`.
    SystemTree& LockFile(int pid, const std::string& tty) {
        std::filesystem::create_directories(Path("run/lock"));
        Write(Path("run/lock/LCK.." + tty), "      " + std::to_string(pid) + "\n");
        return *this;
    }

    // A lock that `pid` holds on the device node `path`, as the system lists it.
    SystemTree& NodeLock(int pid, const std::string& path) {
        struct stat node {};
        ::stat(Path(path.substr(1)).c_str(), &node);
        char id[64];
        std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(node.st_dev), minor(node.st_dev),
                      static_cast<unsigned long long>(node.st_ino));
        std::filesystem::create_directories(Path("proc"));
        std::ofstream(Path("proc/locks"), std::ios::app) << "1: FLOCK  ADVISORY  WRITE " << pid << " " << id << " 0 EOF\n";
        return *this;
    }

    SystemTree& AccessRule() {
        std::filesystem::create_directories(Path("usr/lib/udev/rules.d"));
        Write(Path("usr/lib/udev/rules.d/70-ork-gauge.rules"), "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"0403\", TAG+=\"uaccess\"\n");
        return *this;
    }

private:
    std::filesystem::path Process(int pid, const std::string& program, unsigned uid) {
        const auto process = Path("proc/" + std::to_string(pid));
        std::filesystem::create_directories(process);
        Write(process / "comm", program + "\n");
        Write(process / "status", "Name:\t" + program + "\nUid:\t" + std::to_string(uid) + "\t" + std::to_string(uid) + "\t" +
                                      std::to_string(uid) + "\t" + std::to_string(uid) + "\n");
        return process;
    }
    std::filesystem::path Path(const std::string& relative) const { return std::filesystem::path(root()) / relative; }
    static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

    TemporaryFolder folder_;
};

}  // namespace ork::testing
