// The demo gauge: a gauge model behind the port interface, with faults that tests inject.
// It never waits: a read that would wait for bytes that never come returns what there is,
// as a read that ran out of time does.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>

#include "link/device_port.h"
#include "link/gauge_model.h"

namespace ork::link {

enum class PortCall { CreateDeviceInfoList, Open, SetDataCharacteristics, SetBaudRate, SetTimeouts, Write, Read, Purge, Close };

struct DemoFaults {
    std::set<PortCall> failing{};    // these calls fail (and do nothing else)
    std::uint32_t deviceCount = 1;   // devices the list reports
    bool writeNothing = false;       // a write succeeds with 0 bytes written
    bool zeroByteWriteFails = false; // a write of the lone byte 0x00 fails (and sends nothing)
    std::optional<std::size_t> answerLimit{};  // each answer is cut to this many bytes (0: silent)
    std::size_t noiseBefore = 0;               // stray bytes sent before each answer
    std::size_t trailingBytes = 0;             // stray bytes sent after each answer
    bool repeatAnswer = false;                 // each answer is sent twice
    std::chrono::milliseconds readDelay{0};    // a read waits this long first, as on a slow wire
    // The line's own time (see LineClock), which passes only when a read waits:
    std::chrono::milliseconds answerTakes{0};  // from a request until its answer has arrived
    std::optional<std::chrono::milliseconds> humEvery{};  // from the first answer on, a stray byte this often
    std::string diagnostic{};                  // why a failing call failed, as a backend tells it
};

class DemoPort final : public DevicePort {
public:
    explicit DemoPort(GaugeModel model) : model_(std::move(model)) {}

    DemoFaults& faults() { return faults_; }
    const GaugeModel& model() const { return model_; }
    bool isOpen() const { return open_; }
    // The time of the line: a read that waits for bytes that do not come waits out its time
    // limit on it, without sleeping. For the exchange's clock in tests of time limits.
    std::chrono::steady_clock::time_point LineTime() const { return std::chrono::steady_clock::time_point(now_); }

    PortStatus CreateDeviceInfoList(std::uint32_t& deviceCount) override;
    PortStatus Open(int deviceIndex) override;
    PortStatus SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override;
    PortStatus SetBaudRate(std::uint32_t baudRate) override;
    PortStatus SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override;
    PortStatus Write(std::span<const std::uint8_t> bytes, std::uint32_t& written) override;
    PortStatus Read(std::span<std::uint8_t> buffer, std::uint32_t& received) override;
    PortStatus Purge(std::uint32_t mask) override;
    PortStatus Close() override;
    std::string Diagnostic() const override { return failed_ ? faults_.diagnostic : std::string(); }

private:
    bool Fails(PortCall call) {
        failed_ = faults_.failing.contains(call);
        return failed_;
    }

    GaugeModel model_;
    DemoFaults faults_;
    bool open_ = false;
    bool failed_ = false;
    std::deque<std::uint8_t> pending_;  // answer bytes not read yet
    std::chrono::milliseconds readLimit_{0};
    std::chrono::milliseconds now_{0};
    bool answerOnItsWay_ = false;
    std::optional<std::chrono::milliseconds> nextHum_{};
};

// The demo gauge with the demo memory image.
GaugeModel DemoGaugeModel(bool v42 = true);

}  // namespace ork::link
