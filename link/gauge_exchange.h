// One exchange with the gauge: find the one attached gauge, open and set up the link, send
// the request byte, receive the memory image, purge and close. Every failure adds its red
// line to the report view, closes the device when it is open and aborts the command.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// How long the exchange listens for more after the answer: the time a one-file answer takes
// on the wire. Listening ends at the first silence this long.
std::uint32_t SecondAnswerWaitMs();
// However the line goes on after the answer, listening ends this long after the answer's
// last byte (an older gauge's second answer needs a fraction of it), and never later than
// the read's own time limit after the request: a humming line must not hold the read.
inline constexpr std::uint32_t kMostListeningMs = 100;
// Bytes kept of what follows a complete answer.
inline constexpr std::size_t kMostUnexpectedBytes = 64 * 1024;

// Where the exchange reads the time; empty is the steady clock. Tests give a line's own.
using Clock = std::function<std::chrono::steady_clock::time_point()>;

// Every byte the gauge sent in one exchange, in order, and where the answer asked for lies
// in it. Filled as the bytes arrive, so that the caller still has them when the exchange
// fails half-way.
struct ExchangeResult {
    std::vector<std::uint8_t> received;
    std::uint32_t readLength = 0;
    // The whole answer arrived and the exchange ended well; otherwise `received` holds what
    // arrived before it broke.
    bool complete = false;
    // The gauge answered the leading zero byte as a request for file 0 before it answered
    // the request: a gauge older than v4.2 with the switch on. The answer is the second one.
    bool answeredTwice = false;

    std::size_t AnswerAt() const { return answeredTwice ? gauge::kMemoryFileSize : 0; }
    // The answer asked for, as it arrived first (only of a complete exchange).
    std::span<const std::uint8_t> Answer() const { return std::span(received).subspan(AnswerAt(), readLength); }
    // Bytes beyond the answer's length that are no older gauge's first answer: they came
    // before, within or after it, so the data may be shifted.
    std::size_t UnexpectedBytes() const {
        return complete && !answeredTwice ? received.size() - readLength : 0;
    }
};

// Whether `extra` bytes more than asked for are exactly an older gauge's double answer: its
// answer to the zero byte (file 0) and then the one asked for. A read of all files then
// begins with file 0 twice; a one-file read with two blocks that carry the same firmware
// record, settings and overflow bits, which the gauge keeps once for all files.
bool IsDoubleAnswer(std::span<const std::uint8_t> received, std::uint32_t readLength);

// Runs the exchange, filling `result`. On a failure it throws CommandAborted, and `result`
// holds what had arrived.
void RunExchange(DevicePort& port, ReportView& view, const ExchangeRequest& request, ExchangeResult& result,
                 const Clock& clock = {});

// The red line after the report of an answer that came with bytes nobody asked for.
std::string UnexpectedBytesMessage(std::size_t count);

// The red line after the report of a gauge that answered twice.
inline constexpr std::string_view kAnsweredTwiceMessage =
    "Прибор ответил дважды: он старше v4.2, снимите отметку «Прибор v.4.2 и новее» в меню «Настройки»";

}  // namespace ork::link
