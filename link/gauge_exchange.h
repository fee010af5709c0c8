// One exchange with the gauge: find the one attached gauge, open and set up the link, send
// the request byte, receive the memory image, purge and close. Every failure adds its red
// line to the report view, closes the device when it is open and aborts the command.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "gauge/memory_file.h"
#include "link/device_port.h"
#include "ui/report_view.h"

namespace ork::link {

inline constexpr std::uint32_t kBaudRate = 115200;
inline constexpr std::uint8_t kWordLength8 = 8;
inline constexpr std::uint8_t kStopBits1 = 0;
inline constexpr std::uint8_t kParityNone = 0;
inline constexpr std::uint8_t kAllFilesRequest = 0x0F;
inline constexpr std::uint8_t kEraseBits = 0xA0;
inline constexpr std::uint8_t kLeadingZero = 0x00;  // newer gauges (v4.2 on) wait for it

using ReceiveBuffer = std::array<std::uint8_t, gauge::kAllFilesSize>;

// The request byte: the file number, or 15 for all files; the erase bits OR-ed in.
std::uint8_t ComposeCommandByte(bool allFiles, int fileNumber, bool erase);

// How long a read may wait: twice the answer's time on the wire at 115,200 baud (ten bits
// a byte), plus two seconds. A silent or unplugged gauge must not hang the program.
std::uint32_t ReadTimeLimitMs(std::uint32_t readLength);
// What `length` bytes take on the wire, rounded up to whole milliseconds.
std::uint32_t WireTimeMs(std::uint32_t length);
inline constexpr std::uint32_t kWriteTimeLimitMs = 2000;

struct ExchangeRequest {
    std::uint8_t commandByte = 0;
    std::uint32_t readLength = gauge::kMemoryFileSize;  // 256 or 2560
    bool leadingZero = true;                             // the v4.2 switch
};

// How long the exchange listens for a second answer after the first: the time a one-file
// answer takes on the wire.
std::uint32_t SecondAnswerWaitMs();

struct ExchangeResult {
    std::uint32_t received = 0;  // equals the read length
    // The gauge answered the leading zero byte as a request for file 0 before it answered
    // the request: a gauge older than v4.2 with the switch on. The buffer holds the answer
    // to the request.
    bool answeredTwice = false;
};

// Runs the exchange into `buffer` (which the caller has zeroed). On a failure it throws
// CommandAborted.
ExchangeResult RunExchange(DevicePort& port, ReportView& view, const ExchangeRequest& request, ReceiveBuffer& buffer);

// The red line after the report of a gauge that answered twice.
inline constexpr std::string_view kAnsweredTwiceMessage =
    "Прибор ответил дважды: он старше v4.2, снимите отметку «Прибор v.4.2 и новее» в меню «Настройки»";

}  // namespace ork::link
