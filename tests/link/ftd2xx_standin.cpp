// A stand-in for the USB bridge's vendor library: the same entry points, backed by the demo
// gauge, so that the vendor-library backend is tested through the real loader. Tests reach
// its gauge through OrkStandInGauge to inject faults; a test that runs a program sets
// ORK_STANDIN_DEVICES (how many devices the list counts) and ORK_STANDIN_HELD=1 (another
// program has the device open) instead.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "link/demo_port.h"

#ifdef _WIN32
// C linkage keeps C++ name mangling off these functions, so a loader can look them up under their
// plain names.
#define STANDIN_EXPORT extern "C" __declspec(dllexport)
#else
// Default visibility keeps the symbol exported even when the build hides symbols by default.
#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif
#if defined(_WIN32) && !defined(_WIN64)
// On 32-bit Windows the called function pops its own arguments under __stdcall, so both sides must
// agree on the convention or the stack is corrupted. OrkStandInGauge does not carry it.
#define STANDIN_CALL __stdcall
#else
#define STANDIN_CALL
#endif

namespace {

using ork::link::DemoPort;

// Built on the first call and kept while the library stays loaded. Every entry point and the tests
// share this one object, and its address doubles as the device handle.
DemoPort& Gauge() {
    static DemoPort gauge{ork::link::DemoGaugeModel()};
    return gauge;
}

// The handle is the gauge's address; any other value is refused as the library refuses it.
bool Valid(void* handle) { return handle == &Gauge(); }

// Statuses returned to the caller; 0 means success.
constexpr std::uint32_t kInvalidHandle = 1;
constexpr std::uint32_t kDeviceNotFound = 2;
constexpr std::uint32_t kDeviceNotOpened = 3;
constexpr std::uint32_t kFlagOpened = 1;
constexpr std::uint32_t kVersion = 0x00030215;  // 3.2.15

// Reads the environment anew on each call. A variable that is set but empty still counts as set;
// only an absent one gives nullopt.
std::optional<std::string> Setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// The environment overrides the count in the gauge's faults. Text that does not begin with a
// number becomes 0 devices, through atoi.
std::uint32_t DeviceCount() {
    if (const auto count = Setting("ORK_STANDIN_DEVICES")) return static_cast<std::uint32_t>(std::atoi(count->c_str()));
    return Gauge().faults().deviceCount;
}

bool Held() { return Setting("ORK_STANDIN_HELD").value_or("") == "1"; }

// Copies at most size - 1 characters, so a 16-byte buffer holds 15. The last byte is written
// separately because strncpy adds no terminator when the text fills its limit. The size must be at
// least 1.
void CopyText(char* target, std::size_t size, const std::string& text) {
    std::strncpy(target, text.c_str(), size - 1);
    target[size - 1] = '\0';
}

}  // namespace

STANDIN_EXPORT DemoPort* OrkStandInGauge() { return &Gauge(); }

STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_GetLibraryVersion(std::uint32_t* version) {
    *version = kVersion;
    return 0;
}

STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_CreateDeviceInfoList(std::uint32_t* count) {
    // The gauge is asked first so that a failure set on it comes through; only a successful count
    // is replaced by DeviceCount.
    const std::uint32_t status = Gauge().CreateDeviceInfoList(*count);
    if (status == 0) *count = DeviceCount();
    return status;
}

// Serial numbers 10000001, 10000002...; the buffers are 16 and 64 bytes, as the library's are.
STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_GetDeviceInfoDetail(std::uint32_t index, std::uint32_t* flags,
                                                                 std::uint32_t* type, std::uint32_t* id,
                                                                 std::uint32_t* location, char* serialNumber,
                                                                 char* description, void** handle) {
    // Indexes start at 0. With two devices, index 1 gets serial 10000002 and location 0x12, while
    // index 2 is refused with the output arguments untouched.
    if (index >= DeviceCount()) return kDeviceNotFound;
    *flags = index == 0 && Held() ? kFlagOpened : 0;
    *type = 5;  // an FT232R
    *id = 0x04036001;
    *location = 0x11 + index;
    CopyText(serialNumber, 16, std::to_string(10000001 + index));
    CopyText(description, 64, "FT232R USB UART");
    *handle = nullptr;
    return 0;
}

STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_Open(int deviceNumber, void** handle) {
    // Only device 0 can be held. The refusal comes before the gauge is called, so its own state
    // does not change.
    if (deviceNumber == 0 && Held()) {
        *handle = nullptr;
        return kDeviceNotOpened;
    }
    // A failed open leaves a null handle, which Valid then refuses in every later call.
    const std::uint32_t status = Gauge().Open(deviceNumber);
    *handle = status == 0 ? &Gauge() : nullptr;
    return status;
}

STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_SetDataCharacteristics(void* handle, std::uint8_t wordLength,
                                                                    std::uint8_t stopBits, std::uint8_t parity) {
    return Valid(handle) ? Gauge().SetDataCharacteristics(wordLength, stopBits, parity) : kInvalidHandle;
}

STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_SetBaudRate(void* handle, std::uint32_t baudRate) {
    return Valid(handle) ? Gauge().SetBaudRate(baudRate) : kInvalidHandle;
}

STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_SetTimeouts(void* handle, std::uint32_t readMs, std::uint32_t writeMs) {
    return Valid(handle) ? Gauge().SetTimeouts(readMs, writeMs) : kInvalidHandle;
}

STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_Write(void* handle, void* buffer, std::uint32_t length,
                                                   std::uint32_t* written) {
    // With a wrong handle the buffer is not touched and the written count keeps its old value.
    if (!Valid(handle)) return kInvalidHandle;
    return Gauge().Write(std::span(static_cast<const std::uint8_t*>(buffer), length), *written);
}

STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_Read(void* handle, void* buffer, std::uint32_t length,
                                                  std::uint32_t* received) {
    if (!Valid(handle)) return kInvalidHandle;
    // The span covers the caller's own buffer, so the gauge fills it directly and length is the
    // limit.
    return Gauge().Read(std::span(static_cast<std::uint8_t*>(buffer), length), *received);
}

STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_Purge(void* handle, std::uint32_t mask) {
    return Valid(handle) ? Gauge().Purge(mask) : kInvalidHandle;
}

// Valid compares addresses only, so calls made after closing still reach the gauge, and it decides
// their status.
STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_Close(void* handle) {
    return Valid(handle) ? Gauge().Close() : kInvalidHandle;
}
