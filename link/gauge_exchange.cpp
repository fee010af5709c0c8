#include "link/gauge_exchange.h"

#include <algorithm>

#include "link/link_error.h"

namespace ork::link {

namespace {

void AddRedLine(ReportView& view, std::string_view text) {
    view.SetColor(TextColor::Red);
    view.Add(text);
    view.SetColor(TextColor::WindowText);
}

class Exchange {
public:
    Exchange(DevicePort& port, ReportView& view) : port_(port), view_(view) {}

    // However the exchange ends, an open device is closed; on a failure its result does not
    // matter any more.
    ~Exchange() {
        if (open_) port_.Close();
    }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    [[noreturn]] void Fail(LinkError error) {
        AddRedLine(view_, LinkErrorMessage(error));
        throw CommandAborted(error);
    }

    ExchangeResult Run(const ExchangeRequest& request, ReceiveBuffer& buffer) {
        std::uint32_t deviceCount = 0;
        if (port_.CreateDeviceInfoList(deviceCount) != kPortOk) Fail(LinkError::DeviceList);
        if (deviceCount == 0) Fail(LinkError::NoDevice);
        if (deviceCount > 1) Fail(LinkError::SeveralDevices);

        if (port_.Open(0) != kPortOk) Fail(LinkError::Open);
        open_ = true;
        if (port_.SetDataCharacteristics(kWordLength8, kStopBits1, kParityNone) != kPortOk) Fail(LinkError::LineFormat);
        if (port_.SetBaudRate(kBaudRate) != kPortOk) Fail(LinkError::BaudRate);
        if (port_.SetTimeouts(ReadTimeLimitMs(request.readLength), kWriteTimeLimitMs) != kPortOk) {
            Fail(LinkError::LineFormat);
        }

        // The request goes out from the first byte of the receive buffer.
        std::uint32_t written = 0;
        if (request.leadingZero) {
            buffer[0] = kLeadingZero;
            port_.Write(std::span(buffer).first(1), written);  // older gauges ignore it; so do we
        }
        buffer[0] = request.commandByte;
        written = 0;
        if (port_.Write(std::span(buffer).first(1), written) != kPortOk || written != 1) Fail(LinkError::Write);

        ExchangeResult result;
        if (port_.Read(std::span(buffer).first(request.readLength), result.received) != kPortOk ||
            result.received != request.readLength) {
            Fail(LinkError::Read);
        }
        if (request.leadingZero) result.answeredTwice = TakeSecondAnswer(request.readLength, buffer);

        if (port_.Purge(kPurgeReceive | kPurgeTransmit) != kPortOk) AddRedLine(view_, kPurgeFailedMessage);
        open_ = false;
        if (port_.Close() != kPortOk) Fail(LinkError::Close);
        return result;
    }

private:
    // A gauge older than v4.2 takes the leading zero byte for a request of file 0 and answers
    // it (256 bytes) before the request: what was read then is that answer and the start of
    // the one asked for, whose last 256 bytes are still coming. A gauge that answered once
    // sends nothing more, which costs one short wait.
    bool TakeSecondAnswer(std::uint32_t readLength, ReceiveBuffer& buffer) {
        std::array<std::uint8_t, gauge::kMemoryFileSize> rest{};
        std::uint32_t got = 0;
        if (port_.SetTimeouts(SecondAnswerWaitMs(), kWriteTimeLimitMs) != kPortOk) Fail(LinkError::LineFormat);
        if (port_.Read(std::span(rest).first(1), got) != kPortOk) Fail(LinkError::Read);
        if (got == 0) return false;
        std::uint32_t more = 0;
        if (port_.SetTimeouts(ReadTimeLimitMs(gauge::kMemoryFileSize), kWriteTimeLimitMs) != kPortOk) {
            Fail(LinkError::LineFormat);
        }
        if (port_.Read(std::span(rest).subspan(1), more) != kPortOk || more != rest.size() - 1) Fail(LinkError::Read);
        const auto answer = std::span(buffer).first(readLength);
        std::copy(answer.begin() + gauge::kMemoryFileSize, answer.end(), answer.begin());
        std::copy(rest.begin(), rest.end(), answer.end() - gauge::kMemoryFileSize);
        return true;
    }

    DevicePort& port_;
    ReportView& view_;
    bool open_ = false;
};

}  // namespace

std::uint8_t ComposeCommandByte(bool allFiles, int fileNumber, bool erase) {
    const auto request = allFiles ? kAllFilesRequest : static_cast<std::uint8_t>(fileNumber);
    return erase ? static_cast<std::uint8_t>(request | kEraseBits) : request;
}

std::uint32_t WireTimeMs(std::uint32_t length) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(length) * 10 * 1000 + kBaudRate - 1) / kBaudRate);
}

std::uint32_t ReadTimeLimitMs(std::uint32_t readLength) { return 2 * WireTimeMs(readLength) + 2000; }

std::uint32_t SecondAnswerWaitMs() { return WireTimeMs(gauge::kMemoryFileSize); }

ExchangeResult RunExchange(DevicePort& port, ReportView& view, const ExchangeRequest& request, ReceiveBuffer& buffer) {
    return Exchange(port, view).Run(request, buffer);
}

}  // namespace ork::link
