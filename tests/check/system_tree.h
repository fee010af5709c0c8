// A small Linux system as the connection check reads it: sysfs's USB devices, device nodes,
// the group file, processes under /proc and the installed udev rules, below a folder of a test.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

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

    // A process `program` with `device` open.
    SystemTree& Holder(int pid, const std::string& program, const std::string& device) {
        const auto process = Path("proc/" + std::to_string(pid));
        std::filesystem::create_directories(process / "fd");
        Write(process / "comm", program + "\n");
        std::filesystem::create_symlink("/dev/null", process / "fd" / "0");
        std::filesystem::create_symlink(device, process / "fd" / "3");
        return *this;
    }

    SystemTree& AccessRule() {
        std::filesystem::create_directories(Path("usr/lib/udev/rules.d"));
        Write(Path("usr/lib/udev/rules.d/70-ork-gauge.rules"), "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"0403\", TAG+=\"uaccess\"\n");
        return *this;
    }

private:
    std::filesystem::path Path(const std::string& relative) const { return std::filesystem::path(root()) / relative; }
    static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

    TemporaryFolder folder_;
};

}  // namespace ork::testing
