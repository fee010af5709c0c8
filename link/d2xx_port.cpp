/*
 * Forwards each port call to the D2XX library, which is loaded the first time devices are counted
 * or one is opened. EnsureLoaded guards those two calls, and the others need an open handle, which
 * can exist only after a successful load. The handle lasts from Open to Close, the next Open or
 * destruction. The library's status codes are returned unchanged, and texts for the operator are
 * kept apart from them, in Diagnostic and NoDeviceReason.
 */
#include "link/d2xx_port.h"

#include "link/d2xx_calls.h"
#include "platform/shared_library.h"

namespace ork::link {

namespace {

// The library's entry points as its documentation declares them.
using OpenFn = FtStatus(ORK_D2XX_CALL*)(int deviceNumber, FtHandle* handle);
using SetDataCharacteristicsFn = FtStatus(ORK_D2XX_CALL*)(FtHandle, std::uint8_t wordLength, std::uint8_t stopBits,
                                                          std::uint8_t parity);
using SetBaudRateFn = FtStatus(ORK_D2XX_CALL*)(FtHandle, std::uint32_t baudRate);
using SetTimeoutsFn = FtStatus(ORK_D2XX_CALL*)(FtHandle, std::uint32_t readTimeout, std::uint32_t writeTimeout);
using WriteFn = FtStatus(ORK_D2XX_CALL*)(FtHandle, void* buffer, std::uint32_t bytesToWrite, std::uint32_t* bytesWritten);
using ReadFn = FtStatus(ORK_D2XX_CALL*)(FtHandle, void* buffer, std::uint32_t bytesToRead, std::uint32_t* bytesReturned);
using PurgeFn = FtStatus(ORK_D2XX_CALL*)(FtHandle, std::uint32_t mask);
using CloseFn = FtStatus(ORK_D2XX_CALL*)(FtHandle);

}  // namespace

std::string DefaultD2xxLibrary() {
#ifdef _WIN32
    return "ftd2xx.dll";
#elif defined(__APPLE__)
    return "libftd2xx.dylib";
#else
    return "libftd2xx.so";
#endif
}

// The function pointers lead into the loaded file, so they are kept in one object with it and must
// not be used after it is gone.
struct D2xxPort::Library {
    platform::SharedLibrary file;
    CreateDeviceInfoListFn createDeviceInfoList = nullptr;
    OpenFn open = nullptr;
    SetDataCharacteristicsFn setDataCharacteristics = nullptr;
    SetBaudRateFn setBaudRate = nullptr;
    SetTimeoutsFn setTimeouts = nullptr;
    WriteFn write = nullptr;
    ReadFn read = nullptr;
    PurgeFn purge = nullptr;
    CloseFn close = nullptr;

    // Succeeds only when every entry point is found, which is why the port's methods call them
    // without checking each for null. After a failure some pointers may already be set, so the
    // caller must go by the result.
    bool Load(const std::string& path) {
        if (!file.Load(path)) return false;
        createDeviceInfoList = file.Function<CreateDeviceInfoListFn>("FT_CreateDeviceInfoList");
        open = file.Function<OpenFn>("FT_Open");
        setDataCharacteristics = file.Function<SetDataCharacteristicsFn>("FT_SetDataCharacteristics");
        setBaudRate = file.Function<SetBaudRateFn>("FT_SetBaudRate");
        setTimeouts = file.Function<SetTimeoutsFn>("FT_SetTimeouts");
        write = file.Function<WriteFn>("FT_Write");
        read = file.Function<ReadFn>("FT_Read");
        purge = file.Function<PurgeFn>("FT_Purge");
        close = file.Function<CloseFn>("FT_Close");
        return createDeviceInfoList && open && setDataCharacteristics && setBaudRate && setTimeouts && write && read &&
               purge && close;
    }
};

D2xxPort::D2xxPort(std::string libraryPath) : libraryPath_(std::move(libraryPath)) {}

// Closes a handle that an unfinished exchange left open. The body runs before the members are
// destroyed, so the library is still loaded for this call.
D2xxPort::~D2xxPort() {
    if (handle_ != nullptr && library_) library_->close(handle_);
}

// A null createDeviceInfoList marks a failed load. The Library object is kept even then, so the
// load is tried once per port and its error stays readable for Diagnostic; another try takes a new
// D2xxPort.
bool D2xxPort::EnsureLoaded() {
    if (library_) return library_->createDeviceInfoList != nullptr;
    library_ = std::make_unique<Library>();
    // Load can fail on a later entry point with this one already found, so it is cleared to keep
    // the mark true.
    if (!library_->Load(libraryPath_)) library_->createDeviceInfoList = nullptr;
    return library_->createDeviceInfoList != nullptr;
}

std::string D2xxPort::Diagnostic() const {
    // A device held by another program is the more recent and more useful news, so it goes before
    // the library's loading error.
    if (!openFailure_.empty()) return openFailure_;
    return library_ ? library_->file.error() : std::string();
}

// Meant to be asked after a count has found nothing: it looks only at whether the library loaded,
// not at the number of devices. Before the first load attempt it has no reason to give.
std::string D2xxPort::NoDeviceReason() const {
    if (!library_) return {};
    return std::string(library_->createDeviceInfoList != nullptr ? kNothingAttachedReason : kDriverMissingReason);
}

PortStatus D2xxPort::CreateDeviceInfoList(std::uint32_t& deviceCount) {
    deviceCount = 0;
    if (!EnsureLoaded()) return kPortOtherError;
    // The status is passed on without translation, so the kPort constants must keep the library's
    // own numbers; Open relies on this when it compares them.
    return library_->createDeviceInfoList(&deviceCount);
}

PortStatus D2xxPort::Open(int deviceIndex) {
    if (!EnsureLoaded()) return kPortOtherError;
    // A handle left open by an exchange that ended early is closed, not overwritten.
    if (handle_ != nullptr) {
        library_->close(handle_);
        handle_ = nullptr;
    }
    // The handle goes into a local first, so a failed open leaves handle_ null and the calls after
    // it return kPortInvalidHandle.
    FtHandle handle = nullptr;
    const PortStatus status = library_->open(deviceIndex, &handle);
    if (status == kPortOk) handle_ = handle;
    // The library says "not opened" when another program has the device.
    openFailure_ = status == kPortDeviceNotOpened ? std::string(kDeviceHeldReason) : std::string();
    // By now any other status, success included, has cleared the old reason, so Diagnostic does
    // not repeat a failure that has passed.
    return status;
}

PortStatus D2xxPort::SetDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) {
    // This test stands for the library too: handle_ is set only by a successful Open, so library_
    // is loaded whenever it is not null. The calls below rely on the same rule.
    if (handle_ == nullptr) return kPortInvalidHandle;
    return library_->setDataCharacteristics(handle_, wordLength, stopBits, parity);
}

PortStatus D2xxPort::SetBaudRate(std::uint32_t baudRate) {
    if (handle_ == nullptr) return kPortInvalidHandle;
    return library_->setBaudRate(handle_, baudRate);
}

PortStatus D2xxPort::SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) {
    if (handle_ == nullptr) return kPortInvalidHandle;
    return library_->setTimeouts(handle_, readMs, writeMs);
}

PortStatus D2xxPort::Write(std::span<const std::uint8_t> bytes, std::uint32_t& written) {
    // Zeroed before the handle test, so a caller that adds up counts never reads a stale value
    // after a refusal.
    written = 0;
    if (handle_ == nullptr) return kPortInvalidHandle;
    // The library takes a non-const buffer but only reads it.
    return library_->write(handle_, const_cast<std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()),
                           &written);
}

PortStatus D2xxPort::Read(std::span<std::uint8_t> buffer, std::uint32_t& received) {
    received = 0;
    if (handle_ == nullptr) return kPortInvalidHandle;
    // The size is passed as 32 bits, so the buffer must be smaller than 4 GiB. The library reports
    // success on a read timeout as well, so the number of bytes that arrived is told by received,
    // not by the status.
    return library_->read(handle_, buffer.data(), static_cast<std::uint32_t>(buffer.size()), &received);
}

PortStatus D2xxPort::Purge(std::uint32_t mask) {
    if (handle_ == nullptr) return kPortInvalidHandle;
    return library_->purge(handle_, mask);
}

PortStatus D2xxPort::Close() {
    // A second Close stops here and never reaches the library with a handle already given back.
    if (handle_ == nullptr) return kPortInvalidHandle;
    const PortStatus status = library_->close(handle_);
    // A handle whose close failed is not used again; the next exchange opens anew.
    handle_ = nullptr;
    return status;
}

}  // namespace ork::link
