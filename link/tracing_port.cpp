/*
 * Passes each call to the wrapped port first and then hands the sink one line with the call, its
 * arguments, the status and, for some calls, a count. The inner status goes back to the caller
 * unchanged, so a traced port behaves as the bare one does.
 */
#include "link/tracing_port.h"

namespace ork::link {

namespace {

std::string Number(std::uint64_t value) { return std::to_string(value); }

}  // namespace

std::string HexBytes(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        // The space goes before each byte but the first, so an empty span gives empty text.
        if (!text.empty()) text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// Status 0 for "Open(0)" gives "Open(0) = 0"; a detail follows after a comma, as in
// "CreateDeviceInfoList() = 0, count 2".
PortStatus TracingPort::Trace(std::string call, PortStatus status, std::string_view detail) {
    call += " = " + Number(status);
    if (!detail.empty()) call.append(", ").append(detail);
    sink_(call);
    return status;
}

PortStatus TracingPort::CreateDeviceInfoList(std::uint32_t& deviceCount) {
    // Called in its own statement because the detail reads `deviceCount`, which must be filled by
    // then; the order of a call's arguments is not fixed.
    const PortStatus status = inner_.CreateDeviceInfoList(deviceCount);
    return Trace("CreateDeviceInfoList()", status, "count " + Number(deviceCount));
}

PortStatus TracingPort::Open(int deviceIndex) {
    return Trace("Open(" + std::to_string(deviceIndex) + ")", inner_.Open(deviceIndex));
}

PortStatus TracingPort::SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) {
    return Trace("SetDataCharacteristics(" + Number(wordLength) + ", " + Number(stopBits) + ", " + Number(parity) + ")",
                 inner_.SetDataCharacteristics(wordLength, stopBits, parity));
}

PortStatus TracingPort::SetBaudRate(std::uint32_t baudRate) {
    return Trace("SetBaudRate(" + Number(baudRate) + ")", inner_.SetBaudRate(baudRate));
}

PortStatus TracingPort::SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) {
    return Trace("SetTimeouts(" + Number(readMs) + ", " + Number(writeMs) + ")", inner_.SetTimeouts(readMs, writeMs));
}

PortStatus TracingPort::Write(std::span<const std::uint8_t> bytes, std::uint32_t& written) {
    const PortStatus status = inner_.Write(bytes, written);
    return Trace("Write(" + HexBytes(bytes) + ")", status, "written " + Number(written));
}

PortStatus TracingPort::Read(std::span<std::uint8_t> buffer, std::uint32_t& received) {
    const PortStatus status = inner_.Read(buffer, received);
    // Traces the room offered and the count received, not the bytes themselves.
    return Trace("Read(" + Number(buffer.size()) + ")", status, "received " + Number(received));
}

PortStatus TracingPort::Purge(std::uint32_t mask) { return Trace("Purge(" + Number(mask) + ")", inner_.Purge(mask)); }

PortStatus TracingPort::Close() { return Trace("Close()", inner_.Close()); }

}  // namespace ork::link
