// The exchange with the gauge: every failure's line, colour and device state, and the bytes
// on the wire.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "link/gauge_exchange.h"
#include "link/forwarding_port.h"
#include "link/link_error.h"
#include "tests/link/fake_host.h"

namespace ork::link {
namespace {

using Lines = std::vector<std::string>;

struct FailureCase {
    const char* name;
    void (*inject)(DemoFaults&);
    std::optional<LinkError> error;  // none: the command goes on
    Lines redLines;
    bool leftOpen;            // the device is still open afterwards
    const char* lastCall;     // the last call made to the port
};

const std::string kSeveralDevices = "Найдено более одного подключённого прибора.";
const std::string kSeveralDevicesHint = "Отключите все кроме одного и попробуйте ещё раз";

TEST(Exchange, EachFailureHasItsRedLineAndLeavesNoDeviceOpen) {
    const FailureCase cases[] = {
        {"device list", [](DemoFaults& f) { f.failing = {PortCall::CreateDeviceInfoList}; }, LinkError::DeviceList,
         {"Ошибка определения подключённых устройств"}, false, "CreateDeviceInfoList() = 18, count 0"},
        {"no device", [](DemoFaults& f) { f.deviceCount = 0; }, LinkError::NoDevice,
         {"Не найдено ни одного подключённого прибора"}, false, "CreateDeviceInfoList() = 0, count 0"},
        {"two devices", [](DemoFaults& f) { f.deviceCount = 2; }, LinkError::SeveralDevices, {kSeveralDevices, kSeveralDevicesHint}, false,
         "CreateDeviceInfoList() = 0, count 2"},
        {"open", [](DemoFaults& f) { f.failing = {PortCall::Open}; }, LinkError::Open, {"Ошибка открытия порта!"},
         false, "Open(0) = 3"},
        {"line format", [](DemoFaults& f) { f.failing = {PortCall::SetDataCharacteristics}; }, LinkError::LineFormat,
         {"Ошибка установки параметров запроса"}, false, "Close() = 0"},
        {"time limits", [](DemoFaults& f) { f.failing = {PortCall::SetTimeouts}; }, LinkError::LineFormat,
         {"Ошибка установки параметров запроса"}, false, "Close() = 0"},
        {"baud rate", [](DemoFaults& f) { f.failing = {PortCall::SetBaudRate}; }, LinkError::BaudRate,
         {"Ошибка установки скорости обмена"}, false, "Close() = 0"},
        {"write fails", [](DemoFaults& f) { f.failing = {PortCall::Write}; }, LinkError::Write,
         {"Ошибка записи в порт"}, false, "Close() = 0"},
        {"nothing written", [](DemoFaults& f) { f.writeNothing = true; }, LinkError::Write, {"Ошибка записи в порт"},
         false, "Close() = 0"},
        {"read fails", [](DemoFaults& f) { f.failing = {PortCall::Read}; }, LinkError::Read, {"Ошибка чтения порта"},
         false, "Close() = 0"},
        // Its result is not looked at: the request byte follows, and a v4.2 gauge that never
        // got the zero byte does not answer.
        {"leading zero byte's write fails", [](DemoFaults& f) { f.zeroByteWriteFails = true; }, LinkError::Read,
         {"Ошибка чтения порта"}, false, "Close() = 0"},
        {"short answer", [](DemoFaults& f) { f.answerLimit = 255; }, LinkError::Read, {"Ошибка чтения порта"}, false,
         "Close() = 0"},
        {"no answer", [](DemoFaults& f) { f.answerLimit = 0; }, LinkError::Read, {"Ошибка чтения порта"}, false,
         "Close() = 0"},
        {"close", [](DemoFaults& f) { f.failing = {PortCall::Close}; }, LinkError::Close, {"Ошибка закрытия порта"},
         true, "Close() = 18"},
        {"purge fails", [](DemoFaults& f) { f.failing = {PortCall::Purge}; }, std::nullopt,
         {"Ошибка очистки буфера порта"}, false, "Close() = 0"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRig rig;
        rig.host.fileNumberText = "7";
        rig.ledger.totalLines = 99;  // from an earlier read-out
        c.inject(rig.gauge.faults());
        std::optional<LinkError> error;
        try {
            rig.commands.Read();
        } catch (const CommandAborted& aborted) {
            error = aborted.error();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(rig.host.view.RedLinesAdded(), c.redLines);
        EXPECT_EQ(rig.host.view.color(), TextColor::WindowText) << "the colour is set back";
        EXPECT_EQ(rig.gauge.isOpen(), c.leftOpen);
        EXPECT_EQ(rig.calls.back(), c.lastCall);
        EXPECT_EQ(std::count(rig.calls.begin(), rig.calls.end(), "Close() = 0") +
                      std::count(rig.calls.begin(), rig.calls.end(), "Close() = 18"),
                  std::string(c.lastCall).rfind("Close", 0) == 0 ? 1 : 0)
            << "closed once when it was open, never otherwise";
        if (c.error) {
            const Lines expected = [&] {
                Lines lines{"Пожалуйста, подождите..."};
                lines.insert(lines.end(), c.redLines.begin(), c.redLines.end());
                return lines;
            }();
            EXPECT_EQ(rig.host.Lines(), expected) << "no count line and no read-out";
            EXPECT_TRUE(rig.host.effects.empty());
            EXPECT_EQ(rig.ledger.totalLines, 99);
            EXPECT_EQ(rig.ledger.headerLines, 0);
            EXPECT_EQ(rig.ledger.firstFile, 7);
        } else {
            EXPECT_EQ(rig.host.effects.size(), 1u) << "the read-out follows a failed purge";
            EXPECT_EQ(rig.host.Lines().front(), std::string(45, '_')) << "the header cleared the status lines";
        }
    }
}

TEST(Exchange, CallsInOrderWithTheirArguments) {
    CommandRig rig;
    rig.host.fileNumberText = "3";
    rig.commands.Read();
    EXPECT_EQ(rig.calls, (Lines{"CreateDeviceInfoList() = 0, count 1", "Open(0) = 0",
                                "SetDataCharacteristics(8, 0, 0) = 0", "SetBaudRate(115200) = 0",
                                "SetTimeouts(2046, 2000) = 0", "Write(00) = 0, written 1", "Write(03) = 0, written 1",
                                "Read(256) = 0, received 256",
                                // a one-file answer's time of silence ends the listening for more
                                "SetTimeouts(23, 2000) = 0", "Read(2560) = 0, received 0", "Purge(3) = 0", "Close() = 0"}));
    EXPECT_EQ(rig.host.view.Line(0), std::string(45, '_'));
}

TEST(Exchange, RequestBytesOnTheWire) {
    const struct {
        const char* name;
        void (*command)(ReadCommands&);
        bool v42;
        Lines writes;
        const char* read;
        long answers;  // exchanges: an erase reads first
    } cases[] = {
        {"one file", [](ReadCommands& c) { c.Read(); }, true, {"Write(00)", "Write(03)"}, "Read(256)", 1},
        {"one file, old gauge", [](ReadCommands& c) { c.Read(); }, false, {"Write(03)"}, "Read(256)", 1},
        {"all files", [](ReadCommands& c) { c.ReadAll(); }, true, {"Write(00)", "Write(0F)"}, "Read(2560)", 1},
        {"all files, old gauge", [](ReadCommands& c) { c.ReadAll(); }, false, {"Write(0F)"}, "Read(2560)", 1},
        {"erase one", [](ReadCommands& c) { c.EraseFile(); }, true, {"Write(00)", "Write(03)", "Write(00)", "Write(A3)"}, "Read(256)", 2},
        {"erase one, old gauge", [](ReadCommands& c) { c.EraseFile(); }, false, {"Write(03)", "Write(A3)"}, "Read(256)", 2},
        {"erase all", [](ReadCommands& c) { c.EraseAll(); }, true, {"Write(00)", "Write(0F)", "Write(00)", "Write(AF)"}, "Read(2560)", 2},
        {"erase all, old gauge", [](ReadCommands& c) { c.EraseAll(); }, false, {"Write(0F)", "Write(AF)"}, "Read(2560)", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRig rig;
        rig.gauge = DemoPort(DemoGaugeModel(c.v42));
        rig.host.v42 = c.v42;
        rig.host.fileNumberText = "3";
        rig.host.messages.answers = {MessageAnswer::Yes};
        c.command(rig.commands);
        EXPECT_EQ(rig.Writes(), c.writes);
        EXPECT_EQ(std::count_if(rig.calls.begin(), rig.calls.end(),
                                [&](const std::string& call) {
                                    const std::string length = std::string(c.read).substr(5, std::string(c.read).size() - 6);
                                    return call == std::string(c.read) + " = 0, received " + length;
                                }),
                  c.answers);
        EXPECT_FALSE(rig.commands.eraseRequested());
    }
}

// The v4.2 switch against gauges of either kind. An older gauge with the switch on answers
// the zero byte with file 0 first: the program shows the answer it asked for, and says the
// switch does not fit; every other pairing answers once and says nothing.
TEST(Exchange, TheSwitchAndTheGaugeDisagree) {
    const struct {
        const char* name;
        void (*command)(ReadCommands&);
        int file;  // the file whose section the report shows first
        bool erase;
    } commands[] = {
        {"read file 3", [](ReadCommands& c) { c.Read(); }, 3, false},
        {"read all", [](ReadCommands& c) { c.ReadAll(); }, 0, false},
        {"erase file 3", [](ReadCommands& c) { c.EraseFile(); }, 3, true},
        {"erase all", [](ReadCommands& c) { c.EraseAll(); }, 0, true},
    };
    const std::string demo(reinterpret_cast<const char*>(DemoGaugeModel().memory().data()), 2560);
    for (const auto& c : commands) {
        for (const bool gaugeV42 : {true, false}) {
            for (const bool switchOn : {true, false}) {
                if (gaugeV42 && !switchOn) continue;  // such a gauge never answers: a read error
                SCOPED_TRACE(std::string(c.name) + (gaugeV42 ? ", v4.2 gauge" : ", older gauge") +
                             (switchOn ? ", switch on" : ", switch off"));
                CommandRig rig;
                rig.gauge = DemoPort(DemoGaugeModel(gaugeV42));
                rig.host.v42 = switchOn;
                rig.host.fileNumberText = "3";
                rig.host.messages.answers = {MessageAnswer::Yes};
                c.command(rig.commands);
                const auto lines = rig.host.Lines();
                EXPECT_EQ(lines.at(static_cast<std::size_t>(rig.ledger.headerLines)), " Номер файла памяти : " + std::to_string(c.file));
                EXPECT_EQ(rig.ledger.resultLines[3], 20) << "file 3's own section (file 0's has 18 lines)";
                const bool twice = !gaugeV42 && switchOn;
                EXPECT_EQ(lines.back() == kAnsweredTwiceMessage, twice);
                EXPECT_EQ(rig.host.view.RedLines().size(), twice ? 1u : 0u);
                EXPECT_EQ(rig.ledger.totalLines, static_cast<int>(lines.size()) - (twice ? 1 : 0));
                // An erase erased what was shown, and nothing else.
                const auto memory = rig.gauge.model().memory();
                EXPECT_EQ(memory[3 * 256] == 0xFF, c.erase) << "file 3 erased";
                EXPECT_EQ(memory[0] == 0xFF, c.erase && c.file == 0) << "file 0 erased only by erase all";
            }
        }
    }
}

TEST(Exchange, ReadTimeLimitIsTwiceTheWireTimePlusTwoSeconds) {
    EXPECT_EQ(ReadTimeLimitMs(256), 2 * 23 + 2000u);    // 22.2 ms on the wire, rounded up
    EXPECT_EQ(ReadTimeLimitMs(2560), 2 * 223 + 2000u);  // 222.2 ms
    EXPECT_EQ(ComposeCommandByte(false, 9, false), 0x09);
    EXPECT_EQ(ComposeCommandByte(false, 0, true), 0xA0);
    EXPECT_EQ(ComposeCommandByte(true, 5, false), 0x0F);
    EXPECT_EQ(ComposeCommandByte(true, 5, true), 0xAF);
}

}  // namespace
}  // namespace ork::link

namespace ork::link {
namespace {

// A view that fails as it takes a line (a full disk behind a log, a widget gone).
struct FailingView final : ReportView {
    void Clear() override {}
    void Add(std::string_view) override { throw std::runtime_error("the view failed"); }
    int Count() const override { return 0; }
    std::string Line(int) const override { return {}; }
    void SetColor(TextColor) override {}
};

TEST(Exchange, AnExceptionWhileTheDeviceIsOpenStillClosesIt) {
    DemoPort port(DemoGaugeModel());
    port.faults().failing = {PortCall::Purge};  // its red line goes to the failing view
    FailingView view;
    ExchangeRequest request;
    ExchangeResult result;
    EXPECT_THROW(RunExchange(port, view, request, result), std::runtime_error);
    EXPECT_FALSE(port.isOpen());
}

}  // namespace
}  // namespace ork::link

namespace ork::link {
namespace {

// An older gauge's double answer is exactly one block more than asked for, whose first block
// is file 0: all files begin with file 0 twice; a one-file answer's two blocks carry the same
// firmware record, settings and overflow bits. Nothing else is one.
TEST(Exchange, ADoubleAnswerIsRecognisedExactly) {
    const GaugeModel model = DemoGaugeModel();
    const auto demo = model.memory();
    const auto bytes = [](std::initializer_list<std::span<const std::uint8_t>> parts) {
        std::vector<std::uint8_t> all;
        for (const auto part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const std::vector<std::uint8_t> stray256(256, 0x5A);
    const auto file = [&](int n) { return demo.subspan(static_cast<std::size_t>(n) * 256, 256); };
    const struct {
        const char* name;
        std::vector<std::uint8_t> received;
        std::uint32_t readLength;
        bool doubled;
    } cases[] = {
        {"all files after file 0", bytes({file(0), demo}), 2560, true},
        {"all files after 256 stray bytes", bytes({stray256, demo}), 2560, false},
        {"all files and 256 stray bytes", bytes({demo, stray256}), 2560, false},
        {"all files and their first block again", bytes({demo, file(0)}), 2560, false},
        {"all files twice", bytes({demo, demo}), 2560, false},
        {"all files and 255 bytes", bytes({file(0), demo.first(2559)}), 2560, false},
        {"file 3 after file 0", bytes({file(0), file(3)}), 256, true},
        {"file 3 and 256 stray bytes", bytes({file(3), stray256}), 256, false},
        {"file 3 after 256 stray bytes", bytes({stray256, file(3)}), 256, false},
        {"file 3 and 257 bytes", bytes({file(0), file(3), demo.first(1)}), 256, false},
        {"file 3 alone", bytes({file(3)}), 256, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDoubleAnswer(c.received, c.readLength), c.doubled) << c.name;
    }
}

// Stray bytes, a repeated answer, noise before it: the read goes on with the answer as it
// arrived first (which noise before it shifts), says how many bytes nobody asked for came,
// and keeps them; the switch off, a repeated block is never taken for a double answer.
TEST(Exchange, BytesNobodyAskedForNeverFailTheRead) {
    const struct {
        const char* name;
        void (*inject)(DemoFaults&);
        bool v42;
        bool oneFile;
        std::size_t before, after;
        bool shifted;
    } cases[] = {
        {"one trailing byte", [](DemoFaults& f) { f.trailingBytes = 1; }, true, false, 0, 1, false},
        {"a trailing block", [](DemoFaults& f) { f.trailingBytes = 256; }, true, false, 0, 256, false},
        {"the answer twice", [](DemoFaults& f) { f.repeatAnswer = true; }, true, false, 0, 2560, false},
        {"the answer twice, switch off", [](DemoFaults& f) { f.repeatAnswer = true; }, false, false, 0, 2560, false},
        // Its repeat looks like an older gauge's first answer, which only the zero byte brings.
        {"one file's answer twice, switch off", [](DemoFaults& f) { f.repeatAnswer = true; }, false, true, 0, 256, false},
        {"noise before", [](DemoFaults& f) { f.noiseBefore = 10; }, true, false, 0, 10, true},
        // What follows the answer is kept up to 64 KiB, more than the line can carry in the
        // time the exchange listens.
        {"64 KiB after it", [](DemoFaults& f) { f.trailingBytes = 65536; }, true, false, 0, 65536, false},
        {"a byte more than 64 KiB", [](DemoFaults& f) { f.trailingBytes = 65537; }, true, false, 0, 65536, false},
    };
    const GaugeModel model = DemoGaugeModel();
    const auto demo = model.memory();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRig rig;
        rig.gauge = DemoPort(DemoGaugeModel(c.v42));
        rig.host.v42 = c.v42;
        rig.host.selectAll = !c.oneFile;
        rig.host.fileNumberText = "3";
        c.inject(rig.gauge.faults());
        rig.KeepEveryRead();
        const std::vector<gauge::ReadOut>& kept = rig.kept;
        rig.commands.Read();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].before.size(), c.before);
        EXPECT_EQ(kept[0].after.size(), c.after);
        EXPECT_EQ(std::ranges::equal(kept[0].image, c.oneFile ? demo.subspan(3 * 256, 256) : demo), !c.shifted);
        EXPECT_EQ(rig.host.view.RedLines(), std::vector<std::string>{UnexpectedBytesMessage(c.after)});
        EXPECT_EQ(rig.host.Lines().back(), UnexpectedBytesMessage(c.after)) << "after the report";
        EXPECT_EQ(rig.host.effects.size(), 1u);
    }
}

}  // namespace
}  // namespace ork::link

namespace ork::link {
namespace {

// An older gauge with the switch on, call by call: the answer asked for is read under the
// read's time limit, then what follows under the listening limit until the line is silent;
// the report is the second answer, the first kept before it.
TEST(Exchange, AnOlderGaugesSecondAnswerIsTakenInUntilTheLineIsSilent) {
    CommandRig rig;
    rig.gauge = DemoPort(DemoGaugeModel(false));
    rig.KeepEveryRead();
    const std::vector<gauge::ReadOut>& kept = rig.kept;
    rig.commands.ReadAll();
    EXPECT_EQ(rig.calls, (Lines{"CreateDeviceInfoList() = 0, count 1", "Open(0) = 0", "SetDataCharacteristics(8, 0, 0) = 0",
                                "SetBaudRate(115200) = 0", "SetTimeouts(2446, 2000) = 0", "Write(00) = 0, written 1",
                                "Write(0F) = 0, written 1", "Read(2560) = 0, received 2560", "SetTimeouts(23, 2000) = 0",
                                "Read(2560) = 0, received 256", "Read(2560) = 0, received 0", "Purge(3) = 0",
                                "Close() = 0"}));
    const GaugeModel model = DemoGaugeModel();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(std::ranges::equal(kept[0].image, model.memory()));
    EXPECT_TRUE(std::ranges::equal(kept[0].before, model.memory().first(256))) << "file 0, the answer to the zero byte";
    EXPECT_TRUE(kept[0].after.empty());
    EXPECT_EQ(rig.host.view.RedLines(), Lines{std::string(kAnsweredTwiceMessage)});
}

}  // namespace
}  // namespace ork::link

namespace ork::link {
namespace {

// A line that never falls silent after the answer (a humming bridge, a byte every few
// milliseconds) holds the read no longer than the listening limit after the answer, and
// never past the read's own time limit; what it heard is kept as bytes nobody asked for.
TEST(Exchange, AHummingLineHoldsTheReadNoLongerThanItsLimits) {
    using std::chrono::milliseconds;
    const struct {
        const char* name;
        bool allFiles;
        milliseconds answerTakes;
        milliseconds humEvery;
        std::size_t heard;   // stray bytes taken in
        milliseconds ended;  // the line's time when the exchange closed
    } cases[] = {
        {"one file, a byte every 4 ms", false, milliseconds(0), milliseconds(4), 25, milliseconds(100)},
        {"all files, a byte every 20 ms (hum of the mains)", true, milliseconds(0), milliseconds(20), 5, milliseconds(100)},
        {"one file answered 6 ms before its limit", false, milliseconds(2040), milliseconds(1), 6, milliseconds(2046)},
        {"all files answered 46 ms before their limit", true, milliseconds(2400), milliseconds(2), 23, milliseconds(2446)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRig rig;
        rig.host.fileNumberText = "2";
        rig.host.selectAll = c.allFiles;
        rig.gauge.faults().answerTakes = c.answerTakes;
        rig.gauge.faults().humEvery = c.humEvery;
        rig.KeepEveryRead();
        const std::vector<gauge::ReadOut>& kept = rig.kept;
        rig.commands.Read();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(kept[0].complete);
        EXPECT_EQ(kept[0].after.size(), c.heard);
        EXPECT_EQ(rig.gauge.LineTime().time_since_epoch(), c.ended);
        EXPECT_EQ(rig.calls.back(), "Close() = 0");
        EXPECT_EQ(rig.host.view.RedLines(), Lines{UnexpectedBytesMessage(c.heard)});
    }
}

// A gauge that is gone by the erase's own exchange: the list counts no device from the
// second exchange on, or the answer breaks.
enum class SecondExchange { Unplugged, AnswerCut, RequestNotWritten };

class GoneAfterTheFirstExchange final : public ForwardingPort {
public:
    GoneAfterTheFirstExchange(DemoPort& gauge, SecondExchange how) : gauge_(gauge), how_(how) {}

private:
    DevicePort* Target() override { return &gauge_; }
    PortStatus CreateDeviceInfoList(std::uint32_t& deviceCount) override {
        if (++exchanges_ == 2) {
            switch (how_) {
                case SecondExchange::Unplugged: gauge_.faults().deviceCount = 0; break;
                case SecondExchange::AnswerCut: gauge_.faults().answerLimit = 1000; break;
                case SecondExchange::RequestNotWritten: gauge_.faults().failing = {PortCall::Write}; break;
            }
        }
        return ForwardingPort::CreateDeviceInfoList(deviceCount);
    }
    DemoPort& gauge_;
    SecondExchange how_;
    int exchanges_ = 0;
};

// After an erase that failed, the red lines say the gauge may have erased only when the
// request may have reached it.
TEST(EraseCommands, OnlyARequestThatMayHaveReachedTheGaugeMayHaveErasedIt) {
    const std::string mayHaveErased = "Прибор мог уже стереть свою память; данные, прочитанные перед стиранием, сохранены в архиве";
    const struct {
        const char* name;
        SecondExchange how;
        LinkError error;
        bool saysMayHaveErased;
    } cases[] = {{"gauge unplugged before the erase", SecondExchange::Unplugged, LinkError::NoDevice, false},
                 // A write that failed may have sent its byte all the same.
                 {"erase's request failed in the writing", SecondExchange::RequestNotWritten, LinkError::Write, true},
                 {"erase's answer cut", SecondExchange::AnswerCut, LinkError::Read, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DemoPort gauge(DemoGaugeModel());
        GoneAfterTheFirstExchange port(gauge, c.how);
        FakeHost host;
        host.messages.answers = {MessageAnswer::Yes};
        gauge::ReportLedger ledger;
        ReadCommands commands(host, port, ledger);
        commands.keep = [](const gauge::ReadOut&) -> std::optional<std::string> { return std::nullopt; };
        std::optional<LinkError> error;
        try {
            commands.EraseAll();
        } catch (const CommandAborted& aborted) {
            error = aborted.error();
        }
        EXPECT_EQ(error, c.error);
        const auto red = host.view.RedLines();
        EXPECT_EQ(std::find(red.begin(), red.end(), mayHaveErased) != red.end(), c.saysMayHaveErased);
    }
}

}  // namespace
}  // namespace ork::link
