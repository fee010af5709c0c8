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

PortStatus ResponsivePort::Pass(const Call& call) {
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

}  // namespace ork::app
