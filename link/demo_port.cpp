/*
 * Plays a gauge on a port without hardware, mixing in faults on request. Write feeds its bytes one
 * at a time to the gauge model and queues the answers in pending_; Read takes them from the front
 * of that queue. Line time is the counter now_, which moves on only inside Read. Apart from the
 * device list and Open, the calls return kPortInvalidHandle until Open has succeeded.
 */
#include "link/demo_port.h"

#include <algorithm>
#include <thread>

#include "link/demo_image.h"

namespace ork::link {

namespace {

constexpr std::uint8_t kStrayByte = 0x5A;

}  // namespace

PortStatus DemoPort::CreateDeviceInfoList(std::uint32_t& deviceCount) {
    if (Fails(PortCall::CreateDeviceInfoList)) return kPortOtherError;
    deviceCount = faults_.deviceCount;
    return kPortOk;
}

PortStatus DemoPort::Open(int deviceIndex) {
    if (Fails(PortCall::Open)) return kPortDeviceNotOpened;
    if (deviceIndex < 0 || static_cast<std::uint32_t>(deviceIndex) >= faults_.deviceCount) return kPortDeviceNotFound;
    if (open_) return kPortDeviceNotOpened;
    open_ = true;
    return kPortOk;
}

PortStatus DemoPort::SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) {
    if (!open_) return kPortInvalidHandle;
    if (Fails(PortCall::SetDataCharacteristics)) return kPortOtherError;
    return wordLength == 8 && stopBits == 0 && parity == 0 ? kPortOk : kPortInvalidParameter;
}

PortStatus DemoPort::SetBaudRate(std::uint32_t baudRate) {
    if (!open_) return kPortInvalidHandle;
    if (Fails(PortCall::SetBaudRate)) return kPortOtherError;
    return baudRate == 115200 ? kPortOk : kPortInvalidParameter;
}

PortStatus DemoPort::SetTimeouts(std::uint32_t readMs, std::uint32_t) {
    if (!open_) return kPortInvalidHandle;
    if (Fails(PortCall::SetTimeouts)) return kPortOtherError;
    readLimit_ = std::chrono::milliseconds(readMs);
    return kPortOk;
}

PortStatus DemoPort::Write(std::span<const std::uint8_t> bytes, std::uint32_t& written) {
    written = 0;
    if (!open_) return kPortInvalidHandle;
    if (Fails(PortCall::Write)) return kPortIoError;
    // Only a write of exactly one zero byte fails here; a longer write that holds a zero still
    // reaches the model.
    if (faults_.zeroByteWriteFails && bytes.size() == 1 && bytes[0] == 0x00) return kPortIoError;
    if (faults_.writeNothing) return kPortOk;
    for (const std::uint8_t byte : bytes) {
        std::vector<std::uint8_t> answer = model_.Receive(byte);
        if (answer.empty()) continue;
        // The cut comes before the copying, so a repeated answer is cut both times. With
        // noiseBefore 2, a 256-byte answer, repeatAnswer and trailingBytes 3, the queue grows by 2
        // + 256 + 256 + 3 = 517 bytes.
        if (faults_.answerLimit && answer.size() > *faults_.answerLimit) answer.resize(*faults_.answerLimit);
        pending_.insert(pending_.end(), faults_.noiseBefore, kStrayByte);
        pending_.insert(pending_.end(), answer.begin(), answer.end());
        if (faults_.repeatAnswer) pending_.insert(pending_.end(), answer.begin(), answer.end());
        pending_.insert(pending_.end(), faults_.trailingBytes, kStrayByte);
        answerOnItsWay_ = true;
    }
    written = static_cast<std::uint32_t>(bytes.size());
    return kPortOk;
}

PortStatus DemoPort::Read(std::span<std::uint8_t> buffer, std::uint32_t& received) {
    received = 0;
    if (!open_) return kPortInvalidHandle;
    if (Fails(PortCall::Read)) return kPortIoError;
    if (faults_.readDelay.count() > 0) std::this_thread::sleep_for(faults_.readDelay);
    if (answerOnItsWay_) {
        // The answer time is charged once, to the first read after the request, however many
        // answers were queued since the last read.
        answerOnItsWay_ = false;
        now_ += faults_.answerTakes;
        if (faults_.humEvery && !nextHum_) nextHum_ = now_ + *faults_.humEvery;
    }
    if (pending_.size() < buffer.size()) {
        // Short of bytes, the read waits out its limit, or until a humming line fills it.
        const auto until = now_ + readLimit_;
        // With now_ at 0, a limit of 10 ms, a hum due at 4 ms and every 4 ms after, and an empty
        // queue, a read of four bytes gets strays at 4 and 8 ms; the next is due at 12, so it ends
        // at 10 ms with two bytes.
        while (nextHum_ && *nextHum_ <= until && pending_.size() < buffer.size()) {
            pending_.push_back(kStrayByte);
            now_ = *nextHum_;
            *nextHum_ += *faults_.humEvery;
        }
        if (pending_.size() < buffer.size()) now_ = until;
    }
    const std::size_t count = std::min(buffer.size(), pending_.size());
    std::copy_n(pending_.begin(), count, buffer.begin());
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    received = static_cast<std::uint32_t>(count);
    return kPortOk;
}

PortStatus DemoPort::Purge(std::uint32_t mask) {
    if (!open_) return kPortInvalidHandle;
    if (Fails(PortCall::Purge)) return kPortOtherError;
    // Only the receive bit has work to do: Write hands its bytes straight to the model, so nothing
    // waits to be sent.
    if (mask & kPurgeReceive) pending_.clear();
    return kPortOk;
}

PortStatus DemoPort::Close() {
    if (!open_) return kPortInvalidHandle;
    if (Fails(PortCall::Close)) return kPortOtherError;
    open_ = false;
    pending_.clear();
    return kPortOk;
}

GaugeModel DemoGaugeModel(bool v42) { return GaugeModel(DemoMemoryImage(), v42); }

}  // namespace ork::link
