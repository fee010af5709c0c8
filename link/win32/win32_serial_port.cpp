/*
 * Drives a COM port through a Windows handle and finds the COM ports to offer.
 * CreateDeviceInfoList fills the list that Open indexes, and the settings, transfers and purges
 * work only between a successful Open and Close; otherwise they return kPortInvalidHandle. The
 * ports come from two sources, the device list and the registry's list of serial ports, merged by
 * name and sorted by number. Only the device list can mark a port as FTDI's.
 */
#include "link/win32/win32_serial_port.h"

#include <windows.h>
#include <setupapi.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/system_error.h"
#include "platform/utf8_paths.h"

namespace ork::link {

namespace {

using platform::WideFromUtf8;

// An operator's words on the system whose operators read Russian.
constexpr const char* kInUseHint = "порт занят другой программой: закройте её и попробуйте ещё раз";

// A property that is absent or does not fit the buffer gives empty text. The buffer starts zeroed
// and its last character is withheld from the call, so the text is terminated even if the stored
// value is not. From a property that holds several strings, such as the hardware identifiers, only
// the first is returned.
std::wstring RegistryText(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) {
    wchar_t text[1024] = {};
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr, reinterpret_cast<BYTE*>(text),
                                           sizeof(text) - sizeof(wchar_t), nullptr)) {
        return {};
    }
    return text;
}

class Win32SerialPort final : public DevicePort {
public:
    explicit Win32SerialPort(std::string portName) : explicitName_(std::move(portName)) {}
    // Gives the handle back if one is open; with none open, Close does nothing but return a
    // status, which is ignored here.
    ~Win32SerialPort() override { Close(); }

    PortStatus CreateDeviceInfoList(std::uint32_t& deviceCount) override {
        // Rebuilt on each call, so an index belongs to the latest listing only.
        devices_.clear();
        if (explicitName_.empty()) {
            for (const ComPort& port : FtdiComPorts()) devices_.push_back(port.name);
        } else {
            // A named port is listed without a look at whether it exists: the count is 1, and a
            // missing port shows only in Open.
            devices_.push_back(WideFromUtf8(explicitName_));
        }
        deviceCount = static_cast<std::uint32_t>(devices_.size());
        return kPortOk;
    }

    PortStatus Open(int deviceIndex) override {
        // Before the first listing the list is empty and every index is refused. The test comes
        // before Close, so a bad index leaves an open port as it was.
        if (deviceIndex < 0 || static_cast<std::size_t>(deviceIndex) >= devices_.size()) return kPortDeviceNotFound;
        // The port is opened without sharing, so our own earlier handle would block opening the
        // same port again.
        Close();
        const std::wstring& name = devices_[static_cast<std::size_t>(deviceIndex)];
        // Share mode 0 keeps other programs out while we hold the port. Without the overlapped
        // flag, reads and writes block until they finish or time out.
        port_ = CreateFileW(ComDevicePath(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (port_ == INVALID_HANDLE_VALUE) {
            // Taken at once, before the calls that build the message can change it.
            const DWORD error = GetLastError();
            diagnostic_ = platform::Utf8FromWide(name) + ": " +
                          (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? kInUseHint
                           : error == ERROR_FILE_NOT_FOUND ? "такого порта нет"
                                                           : "порт не открылся (ошибка системы " + std::to_string(error) +
                                                                 ": " + platform::SystemErrorText(error) + ")");
            return kPortDeviceNotOpened;
        }
        // The text of an earlier failure must not outlive a successful Open.
        diagnostic_.clear();
        // Each exchange starts afresh: nothing left over from an exchange that failed
        // half-way is taken for the new answer.
        PurgeComm(port_, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
        return kPortOk;
    }

    PortStatus SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override {
        if (port_ == INVALID_HANDLE_VALUE) return kPortInvalidHandle;
        if (wordLength < 5 || wordLength > 8 || stopBits > 2 || parity > 4) return kPortInvalidParameter;
        DCB line{};
        line.DCBlength = sizeof(line);
        // Starts from the port's present settings, so the baud rate survives and SetBaudRate may
        // come before or after this call.
        if (!GetCommState(port_, &line)) return kPortIoError;
        line.fBinary = TRUE;
        line.ByteSize = wordLength;
        line.StopBits = stopBits == 0 ? ONESTOPBIT : TWOSTOPBITS;
        line.Parity = parity;  // none, odd, even, mark, space: the same numbers as the vendor's
        line.fParity = parity != 0 ? TRUE : FALSE;
        // No flow control of either kind; the lines stay raised, as a terminal leaves them.
        line.fOutxCtsFlow = FALSE;
        line.fOutxDsrFlow = FALSE;
        // With this on, the driver would drop bytes that arrive while DSR is low.
        line.fDsrSensitivity = FALSE;
        // XON/XOFF would take the bytes 0x11 and 0x13 out of binary data as control characters.
        line.fOutX = FALSE;
        line.fInX = FALSE;
        line.fDtrControl = DTR_CONTROL_ENABLE;
        line.fRtsControl = RTS_CONTROL_ENABLE;
        return SetCommState(port_, &line) ? kPortOk : kPortInvalidParameter;
    }

    PortStatus SetBaudRate(std::uint32_t baudRate) override {
        if (port_ == INVALID_HANDLE_VALUE) return kPortInvalidHandle;
        DCB line{};
        line.DCBlength = sizeof(line);
        // The whole block is read and written back, so the word length, parity and line settings
        // stay as they are.
        if (!GetCommState(port_, &line)) return kPortIoError;
        line.BaudRate = baudRate;
        return SetCommState(port_, &line) ? kPortOk : kPortInvalidParameter;
    }

    // A read waits until the whole length has arrived or its time limit has passed, and then
    // succeeds with what it has, as the vendor library's does.
    PortStatus SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        if (port_ == INVALID_HANDLE_VALUE) return kPortInvalidHandle;
        // The interval and per-byte fields stay zero, so the limit does not grow with the length.
        // With `readMs` 500, a read of 20 bytes that gets only 7 returns after 500 ms with those
        // 7. A constant of 0 means no limit at all.
        COMMTIMEOUTS limits{};
        limits.ReadTotalTimeoutConstant = readMs;
        limits.WriteTotalTimeoutConstant = writeMs;
        return SetCommTimeouts(port_, &limits) ? kPortOk : kPortInvalidParameter;
    }

    PortStatus Write(std::span<const std::uint8_t> bytes, std::uint32_t& written) override {
        // Set before the handle is tested, so the caller finds 0 and not an old count when the
        // port is closed.
        written = 0;
        if (port_ == INVALID_HANDLE_VALUE) return kPortInvalidHandle;
        DWORD done = 0;
        const BOOL ok = WriteFile(port_, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
        written = done;
        return ok ? kPortOk : kPortIoError;
    }

    PortStatus Read(std::span<std::uint8_t> buffer, std::uint32_t& received) override {
        received = 0;
        if (port_ == INVALID_HANDLE_VALUE) return kPortInvalidHandle;
        DWORD done = 0;
        // Running out of time is not an error here: the call succeeds with fewer bytes, perhaps
        // none, so the caller must look at `received` as well as the status.
        const BOOL ok = ReadFile(port_, buffer.data(), static_cast<DWORD>(buffer.size()), &done, nullptr);
        received = done;
        return ok ? kPortOk : kPortIoError;
    }

    PortStatus Purge(std::uint32_t mask) override {
        if (port_ == INVALID_HANDLE_VALUE) return kPortInvalidHandle;
        // For each direction, the abort flag ends operations still waiting and the clear flag
        // empties the driver's buffer.
        DWORD what = 0;
        if (mask & kPurgeReceive) what |= PURGE_RXABORT | PURGE_RXCLEAR;
        if (mask & kPurgeTransmit) what |= PURGE_TXABORT | PURGE_TXCLEAR;
        return PurgeComm(port_, what) ? kPortOk : kPortIoError;
    }

    PortStatus Close() override {
        if (port_ == INVALID_HANDLE_VALUE) return kPortInvalidHandle;
        CloseHandle(port_);
        // Marks the port closed, so a second Close, or the destructor after Close, does not close
        // the handle again.
        port_ = INVALID_HANDLE_VALUE;
        return kPortOk;
    }

    std::string Diagnostic() const override { return diagnostic_; }
    std::string NoDeviceReason() const override {
        // A named port is always listed, so there is a reason to give only when the FTDI ports
        // were searched for.
        return explicitName_.empty() ? "Прибор не подключён: нет ни одного последовательного порта FTDI" : std::string();
    }

private:
    std::string explicitName_;
    std::vector<std::wstring> devices_;
    // INVALID_HANDLE_VALUE stands for "closed" throughout; any other value is a handle this object
    // owns.
    HANDLE port_ = INVALID_HANDLE_VALUE;
    std::string diagnostic_;
};

}  // namespace

// Only keeps the name; no device is touched before the first listing or Open.
std::unique_ptr<DevicePort> MakeWin32SerialPort(const std::string& portName) {
    return std::make_unique<Win32SerialPort>(portName);
}

namespace {

// "COM12" after "COM2": by the number, as the system numbers them.
unsigned long ComNumber(const std::wstring& name) {
    // Skips the three letters of "COM". The start is capped at the length because substr throws
    // when it lies past the end.
    const std::wstring_view digits = std::wstring_view(name).substr(std::min<std::size_t>(3, name.size()));
    unsigned long number = 0;
    for (const wchar_t c : digits) {
        // A name with anything but digits after the prefix gets the largest number and so sorts
        // last.
        if (c < L'0' || c > L'9') return ~0UL;
        number = number * 10 + static_cast<unsigned long>(c - L'0');
    }
    return number;
}

// The names in HARDWARE\DEVICEMAP\SERIALCOMM: every serial port a driver has made.
std::vector<std::wstring> RegisteredComNames() {
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        wchar_t value[256] = {};
        // The call overwrites both sizes with the lengths it found, so they are set anew for each
        // entry. This one counts characters and `dataSize` counts bytes; each leaves room for a
        // terminator in the zeroed buffer.
        DWORD valueSize = 255;
        wchar_t data[64] = {};
        DWORD dataSize = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        const LONG result = RegEnumValueW(key, i, value, &valueSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result == ERROR_SUCCESS && type == REG_SZ && std::wstring_view(data).starts_with(L"COM")) names.emplace_back(data);
    }
    RegCloseKey(key);
    return names;
}

}  // namespace

// The COM ports of the system's devices, FTDI's marked by the vendor (0403) in the hardware
// identifier, and the serial ports that only the system's list of them names.
std::vector<ComPort> ComPorts() {
    std::vector<ComPort> ports;
    // Takes devices of all classes that are present now, not just those classed as ports; the
    // PortName value below decides which are serial ports.
    HDEVINFO devices = SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
    if (devices != INVALID_HANDLE_VALUE) {
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof(device);
        for (DWORD i = 0; SetupDiEnumDeviceInfo(devices, i, &device); ++i) {
            // The device's own hardware key, where a port driver stores PortName. Devices without
            // such a key are passed over.
            HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
            if (key == INVALID_HANDLE_VALUE) continue;
            wchar_t name[64] = {};
            DWORD size = sizeof(name) - sizeof(wchar_t);
            // Printer ports have a PortName too, such as "LPT1", hence the test of the prefix.
            if (RegQueryValueExW(key, L"PortName", nullptr, nullptr, reinterpret_cast<BYTE*>(name), &size) == ERROR_SUCCESS &&
                std::wstring_view(name).starts_with(L"COM")) {
                std::wstring description = RegistryText(devices, device, SPDRP_FRIENDLYNAME);
                if (description.empty()) description = RegistryText(devices, device, SPDRP_DEVICEDESC);
                const bool ftdi = RegistryText(devices, device, SPDRP_HARDWAREID).find(L"VID_0403") != std::wstring::npos;
                ports.push_back({name, std::move(description), ftdi});
            }
            RegCloseKey(key);
        }
        SetupDiDestroyDeviceInfoList(devices);
    }
    for (std::wstring& name : RegisteredComNames()) {
        // Names are compared without regard to case, so a port found in both lists appears once,
        // with the description and mark from the device list.
        const bool listed = std::any_of(ports.begin(), ports.end(),
                                        [&](const ComPort& port) { return _wcsicmp(port.name.c_str(), name.c_str()) == 0; });
        if (!listed) ports.push_back({std::move(name), {}, false});
    }
    // Being stable, the sort leaves ports with equal numbers in the order found, those of the
    // device list first.
    std::stable_sort(ports.begin(), ports.end(), [](const ComPort& a, const ComPort& b) { return ComNumber(a.name) < ComNumber(b.name); });
    return ports;
}

std::vector<ComPort> FtdiComPorts() {
    std::vector<ComPort> ports = ComPorts();
    std::erase_if(ports, [](const ComPort& port) { return !port.ftdi; });
    return ports;
}

// Puts the prefix before every plain name, not only the high numbers, and leaves a name that
// already has it alone.
std::wstring ComDevicePath(const std::wstring& name) { return name.starts_with(L"\\\\.\\") ? name : L"\\\\.\\" + name; }

}  // namespace ork::link
