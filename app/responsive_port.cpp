#include "app/responsive_port.h"

#include <QEventLoop>
#include <future>

namespace ork::app {

using link::PortStatus;

ResponsivePort::ResponsivePort(link::DevicePort& inner) : inner_(inner) {
    thread_.setObjectName("ork link");
    onThread_.moveToThread(&thread_);
    thread_.start();
}

ResponsivePort::~ResponsivePort() {
    thread_.quit();
    thread_.wait();
}

PortStatus ResponsivePort::Run(const std::function<PortStatus(link::DevicePort&)>& call) {
    if (beforeCall) beforeCall();
    QEventLoop loop;
    std::promise<PortStatus> result;
    std::future<PortStatus> done = result.get_future();
    QMetaObject::invokeMethod(&onThread_, [&] {
        const PortStatus status = call(inner_);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        result.set_value(status);  // last: the window's thread may leave as soon as it is set
    });
    loop.exec();
    // The loop also ends when the application quits; the call is still waited for, within
    // its own time limit.
    return done.get();
}

PortStatus ResponsivePort::CreateDeviceInfoList(std::uint32_t& deviceCount) {
    return Run([&](link::DevicePort& port) { return port.CreateDeviceInfoList(deviceCount); });
}
PortStatus ResponsivePort::Open(int deviceIndex) {
    return Run([&](link::DevicePort& port) { return port.Open(deviceIndex); });
}
PortStatus ResponsivePort::SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) {
    return Run([&](link::DevicePort& port) { return port.SetDataCharacteristics(wordLength, stopBits, parity); });
}
PortStatus ResponsivePort::SetBaudRate(std::uint32_t baudRate) {
    return Run([&](link::DevicePort& port) { return port.SetBaudRate(baudRate); });
}
PortStatus ResponsivePort::SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) {
    return Run([&](link::DevicePort& port) { return port.SetTimeouts(readMs, writeMs); });
}
PortStatus ResponsivePort::Write(std::span<const std::uint8_t> bytes, std::uint32_t& written) {
    return Run([&](link::DevicePort& port) { return port.Write(bytes, written); });
}
PortStatus ResponsivePort::Read(std::span<std::uint8_t> buffer, std::uint32_t& received) {
    return Run([&](link::DevicePort& port) { return port.Read(buffer, received); });
}
PortStatus ResponsivePort::Purge(std::uint32_t mask) {
    return Run([&](link::DevicePort& port) { return port.Purge(mask); });
}
PortStatus ResponsivePort::Close() {
    return Run([&](link::DevicePort& port) { return port.Close(); });
}

}  // namespace ork::app
