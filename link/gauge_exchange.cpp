/*
 * Carries out one request and its answer over a DevicePort, blocking until it is done. RunExchange
 * makes an Exchange object whose Run takes the steps in order; a step that fails goes through
 * Fail, whose exception unwinds the object, and its destructor closes the device if open_ is still
 * set. After the answer, ListenForMore gathers what else arrives, and IsDoubleAnswer decides
 * whether that makes it an older gauge's double answer. The result is filled by reference, so the
 * bytes outlive the exception.
 */
#include "link/gauge_exchange.h"

#include <algorithm>

#include "link/link_error.h"

namespace ork::link {

namespace {

class Exchange {
public:
    Exchange(DevicePort& port, ReportView& view, const Clock& clock) : port_(port), view_(view), clock_(clock) {}

    // However the exchange ends, an open device is closed; on a failure its result does not
    // matter any more.
    ~Exchange() {
        if (open_) port_.Close();
    }
    // A copy would share the port and close it a second time.
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    [[noreturn]] void Fail(LinkError error) {
        view_.AddRedLine(LinkErrorMessage(error));
        throw CommandAborted(error);
    }

    void Run(const ExchangeRequest& request, ExchangeResult& result) {
        result = ExchangeResult{};
        result.readLength = request.readLength;
        std::uint32_t deviceCount = 0;
        if (port_.CreateDeviceInfoList(deviceCount) != kPortOk) Fail(LinkError::DeviceList);
        if (deviceCount == 0) Fail(LinkError::NoDevice);
        if (deviceCount > 1) Fail(LinkError::SeveralDevices);

        if (port_.Open(0) != kPortOk) Fail(LinkError::Open);
        // Set right after Open succeeds, so that a failure in any later step still closes the
        // device.
        open_ = true;
        if (port_.SetDataCharacteristics(kWordLength8, kStopBits1, kParityNone) != kPortOk) Fail(LinkError::LineFormat);
        if (port_.SetBaudRate(kBaudRate) != kPortOk) Fail(LinkError::BaudRate);
        if (port_.SetTimeouts(ReadTimeLimitMs(request.readLength), kWriteTimeLimitMs) != kPortOk) {
            Fail(LinkError::LineFormat);
        }

        std::uint8_t requestByte = kLeadingZero;
        std::uint32_t written = 0;
        if (request.leadingZero) port_.Write(std::span(&requestByte, 1), written);  // older gauges ignore it; so do we
        requestByte = request.commandByte;
        // Cleared again so that the count left by the zero byte cannot pass for that of the
        // request.
        written = 0;
        // Taken before the request is written, so the limit also covers the time of the write.
        const TimePoint limit = Now() + std::chrono::milliseconds(ReadTimeLimitMs(request.readLength));
        if (port_.Write(std::span(&requestByte, 1), written) != kPortOk || written != 1) Fail(LinkError::Write);

        std::vector<std::uint8_t>& received = result.received;
        received.resize(request.readLength);
        std::uint32_t got = 0;
        const PortStatus read = port_.Read(received, got);
        // Shrunk before the check, so that after a failed read the result holds just the bytes
        // that arrived, without the zeros of the first resize. The minimum keeps a larger count
        // from the port from growing the buffer.
        received.resize(std::min<std::size_t>(got, request.readLength));
        if (read != kPortOk || got != request.readLength) Fail(LinkError::Read);
        ListenForMore(received, std::min(Now() + std::chrono::milliseconds(kMostListeningMs), limit));
        result.answeredTwice = request.leadingZero && IsDoubleAnswer(received, request.readLength);

        if (port_.Purge(kPurgeReceive | kPurgeTransmit) != kPortOk) view_.AddRedLine(kPurgeFailedMessage);
        // Cleared before Close, so that a failing Close is not repeated by the destructor.
        open_ = false;
        if (port_.Close() != kPortOk) Fail(LinkError::Close);
        result.complete = true;
    }

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    TimePoint Now() const { return clock_ ? clock_() : std::chrono::steady_clock::now(); }

    // Whatever follows the answer is taken in until the line falls silent or the time is up:
    // a gauge older than v4.2 answering twice, or stray bytes. Nothing of it fails the read; a
    // failing read here only ends the listening, since the answer is whole. What is still on
    // the line then goes with the purge.
    void ListenForMore(std::vector<std::uint8_t>& received, TimePoint until) {
        std::vector<std::uint8_t> chunk(gauge::kAllFilesSize);
        const std::size_t most = received.size() + kMostUnexpectedBytes;
        std::uint32_t waitSet = 0;
        while (received.size() < most) {
            // Rounded up, so that a last fraction of a millisecond still counts as 1 and the wait
            // set below is at least 1.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Now()).count();
            if (left <= 0) return;
            // The wait is 23 ms unless less is left. If stray bytes keep coming without filling
            // the buffer, 100 ms are spent in waits of 23, 23, 23, 23 and 8 ms.
            const auto wait = std::min<std::uint32_t>(SecondAnswerWaitMs(), static_cast<std::uint32_t>(left));
            if (wait != waitSet && port_.SetTimeouts(wait, kWriteTimeLimitMs) != kPortOk) return;
            waitSet = wait;
            std::uint32_t got = 0;
            const auto room = std::span(chunk).first(std::min(chunk.size(), most - received.size()));
            if (port_.Read(room, got) != kPortOk || got == 0) return;
            const auto taken = room.first(std::min<std::size_t>(got, room.size()));
            received.insert(received.end(), taken.begin(), taken.end());
        }
    }

    DevicePort& port_;
    ReportView& view_;
    const Clock& clock_;
    bool open_ = false;
};

}  // namespace

std::uint8_t ComposeCommandByte(bool allFiles, int fileNumber, bool erase) {
    const auto request = allFiles ? kAllFilesRequest : static_cast<std::uint8_t>(fileNumber);
    // File 3 gives 0x03, or 0xA3 with erase; all files give 0x0F or 0xAF. The number is not
    // checked here, and 15 would ask for all files.
    return erase ? static_cast<std::uint8_t>(request | kEraseBits) : request;
}

std::uint32_t WireTimeMs(std::uint32_t length) {
    // The product is made in 64 bits because it would overflow 32 bits above 429,496 bytes. Adding
    // kBaudRate - 1 rounds up: 256 bytes take 22.2 ms and give 23.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(length) * 10 * 1000 + kBaudRate - 1) / kBaudRate);
}

// 256 bytes give 2 * 23 + 2000 = 2046 ms, and 2560 bytes give 2 * 223 + 2000 = 2446 ms.
std::uint32_t ReadTimeLimitMs(std::uint32_t readLength) { return 2 * WireTimeMs(readLength) + 2000; }

std::uint32_t SecondAnswerWaitMs() { return WireTimeMs(gauge::kMemoryFileSize); }

bool IsDoubleAnswer(std::span<const std::uint8_t> received, std::uint32_t readLength) {
    constexpr std::size_t kBlock = gauge::kMemoryFileSize;
    // Only 512 bytes for one file or 2816 for all can match. With a read length of at least one
    // block, this also ensures that both blocks below exist.
    if (received.size() != readLength + kBlock) return false;
    const auto first = received.first(kBlock);
    const auto second = received.subspan(kBlock, kBlock);
    const std::size_t sharedFrom = readLength == kBlock ? gauge::offset::kFirmwareName : 0;
    return std::ranges::equal(first.subspan(sharedFrom), second.subspan(sharedFrom));
}

void RunExchange(DevicePort& port, ReportView& view, const ExchangeRequest& request, ExchangeResult& result,
                 const Clock& clock) {
    // The temporary lives until the end of this statement, so on a failure the device is closed
    // before CommandAborted reaches the caller.
    Exchange(port, view, clock).Run(request, result);
}

std::string UnexpectedBytesMessage(std::size_t count) {
    std::string text = "Вместе с ответом прибора пришли лишние байты (";
    text += std::to_string(count);
    text += "): данные могут быть сдвинуты, проверьте их";
    return text;
}

}  // namespace ork::link
