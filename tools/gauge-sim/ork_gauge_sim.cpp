// ork-gauge-sim: a gauge on a pseudo-terminal, for testing the serial link end to end.
//
//   ork-gauge-sim [IMAGE] [--v42|--no-v42] [--pace] [--noise N] [--memory-out FILE]
//                 [--noise-before K] [--trailing K] [--repeat] [--cut K] [--die-after K]
//                 [--only-erase] [--hum MS]
//
// Opens a pseudo-terminal, prints the path of its device on the first line of stdout, and
// answers requests on it as a gauge does, from the demo memory image or from IMAGE (2560
// bytes), until it is stopped. --no-v42 plays a gauge older than v4.2, which takes no leading
// zero byte; --pace holds each answer to the real 115,200 baud (about 87 µs a byte);
// --noise N leaves N stray bytes waiting in the port before anyone opens it, as a gauge
// switched on while no program listened does. --memory-out writes the gauge's memory to
// FILE after each request, so that a test sees what an erase left.
//
// A flaky cable, a noisy bridge or a failing gauge, each answer: --noise-before K sends K
// stray bytes first, --trailing K sends K after it, --repeat sends it twice, --cut K sends
// only its first K bytes, --die-after K sends K bytes of it and ends the simulator.
// --only-erase keeps these to the answers of erase requests. A gauge erases after its
// answer, whether or not the answer arrived. --hum MS plays a line that never falls silent:
// from the first answer on, a stray byte every MS milliseconds.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <span>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "link/demo_image.h"
#include "link/gauge_exchange.h"
#include "link/gauge_model.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "ork-gauge-sim: %s\n", what.c_str());
    std::exit(what.rfind("usage", 0) == 0 ? 2 : 1);
}

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// Sends the answer at the wire's own pace: ten bits a byte at 115,200 baud.
bool WritePaced(int fd, const std::vector<std::uint8_t>& answer) {
    using Clock = std::chrono::steady_clock;
    constexpr std::size_t kChunk = 16;
    const auto start = Clock::now();
    for (std::size_t sent = 0; sent < answer.size();) {
        const std::size_t n = std::min(kChunk, answer.size() - sent);
        if (!WriteAll(fd, answer.data() + sent, n)) return false;
        sent += n;
        const auto due = start + std::chrono::microseconds(sent * 10 * 1000000 / ork::link::kBaudRate);
        std::this_thread::sleep_until(due);
    }
    return true;
}

std::vector<std::uint8_t> LoadImage(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) Fail("cannot open " + path);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() != ork::gauge::kAllFilesSize) Fail(path + ": a gauge's memory image holds 2560 bytes");
    return bytes;
}

struct Misbehaviour {
    std::size_t noiseBefore = 0;
    std::size_t trailing = 0;
    bool repeat = false;
    std::optional<std::size_t> cut;
    std::optional<std::size_t> dieAfter;
    bool onlyErase = false;
    int humMs = 0;  // 0: no hum
};

// The bytes that go on the wire for an answer.
std::vector<std::uint8_t> OnTheWire(const std::vector<std::uint8_t>& answer, const Misbehaviour& m) {
    constexpr std::uint8_t kStray = 0x5A;
    std::vector<std::uint8_t> wire(m.noiseBefore, kStray);
    const std::size_t kept = m.cut ? std::min(*m.cut, answer.size()) : answer.size();
    wire.insert(wire.end(), answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(kept));
    if (m.repeat) wire.insert(wire.end(), answer.begin(), answer.end());
    wire.insert(wire.end(), m.trailing, kStray);
    if (m.dieAfter && wire.size() > *m.dieAfter) wire.resize(*m.dieAfter);
    return wire;
}

void WriteMemory(const std::string& path, std::span<const std::uint8_t> memory) {
    if (path.empty()) return;
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(memory.data()), static_cast<std::streamsize>(memory.size()));
        if (!file) Fail("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) Fail("cannot write " + path);
}

std::size_t Count(const char* text) { return std::strtoul(text, nullptr, 10); }

}  // namespace

int main(int argc, char** argv) {
    std::string imagePath;
    bool v42 = true;
    bool pace = false;
    std::size_t noise = 0;
    std::string memoryOut;
    Misbehaviour misbehaviour;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool valued = i + 1 < argc;
        if (arg == "--v42") v42 = true;
        else if (arg == "--no-v42") v42 = false;
        else if (arg == "--pace") pace = true;
        else if (arg == "--noise" && valued) noise = Count(argv[++i]);
        else if (arg == "--memory-out" && valued) memoryOut = argv[++i];
        else if (arg == "--noise-before" && valued) misbehaviour.noiseBefore = Count(argv[++i]);
        else if (arg == "--trailing" && valued) misbehaviour.trailing = Count(argv[++i]);
        else if (arg == "--repeat") misbehaviour.repeat = true;
        else if (arg == "--cut" && valued) misbehaviour.cut = Count(argv[++i]);
        else if (arg == "--die-after" && valued) misbehaviour.dieAfter = Count(argv[++i]);
        else if (arg == "--only-erase") misbehaviour.onlyErase = true;
        else if (arg == "--hum" && valued) misbehaviour.humMs = static_cast<int>(Count(argv[++i]));
        else if (arg.rfind("--", 0) != 0 && imagePath.empty()) imagePath = arg;
        else Fail("usage: ork-gauge-sim [IMAGE] [--v42|--no-v42] [--pace] [--noise N] [--memory-out FILE] "
                  "[--noise-before K] [--trailing K] [--repeat] [--cut K] [--die-after K] [--only-erase] [--hum MS]");
    }
    std::vector<std::uint8_t> memory;
    if (imagePath.empty()) {
        const auto demo = ork::link::DemoMemoryImage();
        memory.assign(demo.begin(), demo.end());
    } else {
        memory = LoadImage(imagePath);
    }
    ork::link::GaugeModel gauge(memory, v42);

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) Fail(std::string("no pseudo-terminal: ") + std::strerror(errno));
    const char* device = ptsname(master);
    if (device == nullptr) Fail("no pseudo-terminal name");
    // Keep the device end open ourselves, raw, so that it lives between the client's
    // exchanges and nothing it is sent is echoed or translated.
    const int keeper = ::open(device, O_RDWR | O_NOCTTY);
    if (keeper < 0) Fail(std::string("cannot open ") + device);
    termios raw{};
    tcgetattr(keeper, &raw);
    cfmakeraw(&raw);
    tcsetattr(keeper, TCSANOW, &raw);

    const std::vector<std::uint8_t> stray(noise, 0x5A);
    if (!WriteAll(master, stray.data(), stray.size())) Fail("cannot leave the stray bytes");

    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("%s\n", device);
    std::fflush(stdout);

    bool humming = false;
    while (stopRequested == 0) {
        pollfd request{master, POLLIN, 0};
        const int ready = ::poll(&request, 1, humming ? misbehaviour.humMs : 200);
        if (ready == 0 && humming) {
            // One byte, and only where the line has room: nobody may be listening.
            pollfd room{master, POLLOUT, 0};
            if (::poll(&room, 1, 0) == 1) {
                constexpr std::uint8_t kHum = 0x5A;
                WriteAll(master, &kHum, 1);
            }
            continue;
        }
        if (ready <= 0) continue;
        std::uint8_t bytes[64];
        const ssize_t n = ::read(master, bytes, sizeof bytes);
        if (n <= 0) continue;
        for (ssize_t i = 0; i < n; ++i) {
            const std::uint8_t byte = bytes[i];
            const std::vector<std::uint8_t> answer = gauge.Receive(byte);
            if (answer.empty()) continue;
            const bool erase = (byte & ork::link::kEraseBits) == ork::link::kEraseBits;
            const std::vector<std::uint8_t> wire =
                misbehaviour.onlyErase && !erase ? answer : OnTheWire(answer, misbehaviour);
            const bool sent = pace ? WritePaced(master, wire) : WriteAll(master, wire.data(), wire.size());
            if (!sent) Fail(std::string("cannot answer: ") + std::strerror(errno));
            WriteMemory(memoryOut, gauge.memory());
            humming = misbehaviour.humMs > 0;
            if (misbehaviour.dieAfter && (erase || !misbehaviour.onlyErase)) {
                // What was sent stays on the wire for the reader, as in a USB bridge's buffer;
                // ending at once would hang up the terminal and drop it there.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                std::_Exit(0);
            }
        }
    }
    ::close(keeper);
    ::close(master);
    return 0;
}
