/*
 * Drives the gauge through a serial port with QSerialPort, turning its buffered reads and writes
 * into blocking calls with time limits. CreateDeviceInfoList fills devices_, and Open picks from
 * that list by index, so the list has to be made first. port_ exists from a successful Open until
 * Close, and the calls between them test it and return kPortInvalidHandle without it. The waiting
 * functions need no event loop, but as port_ is a QObject created in Open, its calls belong on the
 * thread that ran Open.
 */
#include "link/serial/qt_serial_port.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QStringList>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace ork::link {

namespace {

constexpr const char* kInUseHint = "the port is in use by another program: close it (or end it) and try again";
constexpr const char* kAccessHint =
    "no access to the port: unplug the gauge and plug it in again (the installed package's udev rule gives the "
    "port to the user at the computer), or add your user to the dialout group (sudo usermod -aG dialout $USER, then "
    "log in again); from a build of the source, install packaging/linux/70-ork-gauge.rules first (see the README)";

class QtSerialPort final : public DevicePort {
public:
    explicit QtSerialPort(QString portName) : explicitName_(std::move(portName)) {}

    PortStatus CreateDeviceInfoList(std::uint32_t& deviceCount) override {
        devices_.clear();
        if (!explicitName_.isEmpty()) {
            // A given name is listed without looking for it, so the count is 1 even if no such
            // port exists; that shows only when Open fails.
            devices_.append(explicitName_);
        } else {
            for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
                // Ports without a USB vendor number are passed over. Two adapters with the
                // matching number give a count of 2, and the exchange then stops with
                // SeveralDevices.
                if (info.hasVendorIdentifier() && info.vendorIdentifier() == kFtdiVendorId) {
                    devices_.append(info.systemLocation());
                }
            }
        }
        deviceCount = static_cast<std::uint32_t>(devices_.size());
        return kPortOk;
    }

    PortStatus Open(int deviceIndex) override {
        if (deviceIndex < 0 || deviceIndex >= devices_.size()) return kPortDeviceNotFound;
        // A port still held from an earlier Open is destroyed here, which closes it before the new
        // one is opened.
        port_ = std::make_unique<QSerialPort>(devices_[deviceIndex]);
        if (port_->open(QIODevice::ReadWrite)) {
            // Each exchange starts afresh, as with the vendor library: nothing left over from
            // an exchange that failed half-way is taken for the new answer.
            port_->clear(QSerialPort::AllDirections);
            // Only Open writes this text, so clearing it here keeps an earlier failed Open from
            // being given as the reason for a later failure.
            diagnostic_.clear();
            return kPortOk;
        }
        diagnostic_ = devices_[deviceIndex].toStdString() + ": ";
        if (port_->error() == QSerialPort::PermissionError) {
            diagnostic_ += MayOpen(devices_[deviceIndex]) ? kInUseHint : kAccessHint;
        } else {
            diagnostic_ += port_->errorString().toStdString();
        }
        // Dropped only now because the error and its text above are read from it.
        port_.reset();
        return kPortDeviceNotOpened;
    }

    PortStatus SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override {
        if (!port_) return kPortInvalidHandle;
        // The range checks come first, so the casts below get only values that Qt's types know,
        // and the chain stops at the first setting that is refused. Flow control is off because
        // the data is binary: with software flow control, bytes 0x11 and 0x13 would be taken as
        // signals.
        const bool ok = wordLength >= 5 && wordLength <= 8 && stopBits <= 2 && parity <= 4 &&
                        port_->setDataBits(static_cast<QSerialPort::DataBits>(wordLength)) &&
                        port_->setStopBits(stopBits == 0 ? QSerialPort::OneStop : QSerialPort::TwoStop) &&
                        port_->setParity(ParityOf(parity)) && port_->setFlowControl(QSerialPort::NoFlowControl);
        return ok ? kPortOk : kPortInvalidParameter;
    }

    PortStatus SetBaudRate(std::uint32_t baudRate) override {
        if (!port_) return kPortInvalidHandle;
        return port_->setBaudRate(static_cast<qint32>(baudRate)) ? kPortOk : kPortInvalidParameter;
    }

    PortStatus SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        if (!port_) return kPortInvalidHandle;
        // Only stored: Read and Write each start a new deadline from these values, so the exchange
        // can shorten the read limit between two reads without touching the device.
        readMs_ = readMs;
        writeMs_ = writeMs;
        return kPortOk;
    }

    PortStatus Write(std::span<const std::uint8_t> bytes, std::uint32_t& written) override {
        written = 0;
        if (!port_) return kPortInvalidHandle;
        const qint64 queued = port_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        if (queued < 0) return kPortIoError;
        const QDeadlineTimer deadline(static_cast<qint64>(writeMs_));
        // write() only queues the bytes; this loop pushes them out. One deadline covers the whole
        // write, so each further wait gets only the time that is left.
        while (port_->bytesToWrite() > 0) {
            if (!port_->waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) break;
        }
        // A timeout or a failed wait shows up here as a smaller count, not as an error status:
        // with one byte queued and still unsent, written is 0, so callers must check the count.
        written = static_cast<std::uint32_t>(queued - port_->bytesToWrite());
        return kPortOk;
    }

    // Waits until the whole length has arrived or the time limit has passed; a read that runs
    // out of time succeeds with the bytes it has, as the vendor library's does.
    PortStatus Read(std::span<std::uint8_t> buffer, std::uint32_t& received) override {
        received = 0;
        if (!port_) return kPortInvalidHandle;
        const QDeadlineTimer deadline(static_cast<qint64>(readMs_));
        std::size_t got = 0;
        while (got < buffer.size()) {
            // Waits only when nothing is buffered, and all waits share one deadline: with a limit
            // of 2046 ms and 2000 ms already spent, the next wait gets 46 ms.
            if (port_->bytesAvailable() == 0 && !port_->waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
                if (port_->error() != QSerialPort::TimeoutError && port_->error() != QSerialPort::NoError) {
                    // The count is given even on this failure, so that the caller can keep the
                    // bytes that came before the line broke.
                    received = static_cast<std::uint32_t>(got);
                    return kPortIoError;
                }
                break;
            }
            const qint64 n = port_->read(reinterpret_cast<char*>(buffer.data() + got), static_cast<qint64>(buffer.size() - got));
            if (n < 0) return kPortIoError;
            got += static_cast<std::size_t>(n);
        }
        received = static_cast<std::uint32_t>(got);
        return kPortOk;
    }

    PortStatus Purge(std::uint32_t mask) override {
        if (!port_) return kPortInvalidHandle;
        QSerialPort::Directions directions;
        if (mask & kPurgeReceive) directions |= QSerialPort::Input;
        if (mask & kPurgeTransmit) directions |= QSerialPort::Output;
        // Both mask bits together, 1 | 2 = 3, clear both directions.
        return port_->clear(directions) ? kPortOk : kPortIoError;
    }

    PortStatus Close() override {
        if (!port_) return kPortInvalidHandle;
        port_->close();
        port_.reset();
        return kPortOk;
    }

    std::string Diagnostic() const override { return diagnostic_; }
    std::string NoDeviceReason() const override {
        // With a given name the list always counts one device, so there is no missing device to
        // explain.
        return explicitName_.isEmpty() ? "Прибор не подключён: нет ни одного последовательного порта FTDI" : std::string();
    }

private:
    // Qt says "permission" both when the user may not open the port and when another program
    // holds it (its lock, or the terminal's exclusive mode): whether the user may open the
    // device at all tells the two apart.
    static bool MayOpen(const QString& device) {
#ifdef _WIN32
        Q_UNUSED(device);
        return true;  // a COM port refuses only while another program has it
#else
        // A given name may be short, such as ttyUSB0, but access() needs the full path.
        const QString path = device.startsWith('/') ? device : "/dev/" + device;
        // Asks for both rights because Open uses ReadWrite; read access alone would not be enough.
        return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
#endif
    }

    static QSerialPort::Parity ParityOf(std::uint8_t parity) {
        switch (parity) {
            case 1: return QSerialPort::OddParity;
            case 2: return QSerialPort::EvenParity;
            case 3: return QSerialPort::MarkParity;
            case 4: return QSerialPort::SpaceParity;
            // Stands for 0, no parity; SetDataCharacteristics has already turned away values above
            // 4.
            default: return QSerialPort::NoParity;
        }
    }

    // Empty means that the ports are searched by vendor number.
    QString explicitName_;
    QStringList devices_;
    std::unique_ptr<QSerialPort> port_;
    // Until the exchange sets its own limits: long enough for any answer, never forever.
    std::uint32_t readMs_ = 5000;
    std::uint32_t writeMs_ = 2000;
    std::string diagnostic_;
};

}  // namespace

// Nothing is opened or searched yet, so making the port does not fail for want of a gauge; an
// empty name selects the search.
std::unique_ptr<DevicePort> MakeQtSerialPort(const std::string& portName) {
    return std::make_unique<QtSerialPort>(QString::fromStdString(portName));
}

}  // namespace ork::link
