// A stand-in for the USB bridge's vendor library: the same entry points, backed by the demo
// gauge, so that the vendor-library backend is tested through the real loader. Tests reach
// its gauge through OrkStandInGauge to inject faults.
#include <cstdint>

#include "link/demo_port.h"

#ifdef _WIN32
#define STANDIN_EXPORT extern "C" __declspec(dllexport)
#else
#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif
#if defined(_WIN32) && !defined(_WIN64)
#define STANDIN_CALL __stdcall
#else
#define STANDIN_CALL
#endif

namespace {

using ork::link::DemoPort;

DemoPort& Gauge() {
    static DemoPort gauge{ork::link::DemoGaugeModel()};
    return gauge;
}

// The handle is the gauge's address; any other value is refused as the library refuses it.
bool Valid(void* handle) { return handle == &Gauge(); }

constexpr std::uint32_t kInvalidHandle = 1;

}  // namespace

STANDIN_EXPORT DemoPort* OrkStandInGauge() { return &Gauge(); }

STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_CreateDeviceInfoList(std::uint32_t* count) {
    return Gauge().CreateDeviceInfoList(*count);
}

STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_Open(int deviceNumber, void** handle) {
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
    if (!Valid(handle)) return kInvalidHandle;
    return Gauge().Write(std::span(static_cast<const std::uint8_t*>(buffer), length), *written);
}

STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_Read(void* handle, void* buffer, std::uint32_t length,
                                                  std::uint32_t* received) {
    if (!Valid(handle)) return kInvalidHandle;
    return Gauge().Read(std::span(static_cast<std::uint8_t*>(buffer), length), *received);
}

STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_Purge(void* handle, std::uint32_t mask) {
    return Valid(handle) ? Gauge().Purge(mask) : kInvalidHandle;
}

STANDIN_EXPORT std::uint32_t STANDIN_CALL FT_Close(void* handle) {
    return Valid(handle) ? Gauge().Close() : kInvalidHandle;
}
