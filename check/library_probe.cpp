/*
 * Loads the vendor library by name, looks up its functions at run time and asks them for the
 * version and the attached devices. A library that does not load, or lacks the listing function,
 * ends the examination early with its state and refusal. No device is opened, and the answers are
 * kept as plain text and numbers.
 */
#include "check/library_probe.h"

#include <array>
#include <cstdio>

#include "link/d2xx_calls.h"
#include "platform/shared_library.h"

namespace ork::check {

namespace {

using link::CreateDeviceInfoListFn;
using GetLibraryVersionFn = link::FtStatus(ORK_D2XX_CALL*)(std::uint32_t* version);
using GetDeviceInfoDetailFn = link::FtStatus(ORK_D2XX_CALL*)(std::uint32_t index, std::uint32_t* flags,
                                                            std::uint32_t* type, std::uint32_t* id,
                                                            std::uint32_t* location, char* serialNumber,
                                                            char* description, void** handle);
constexpr std::uint32_t kFlagOpened = 1;

// The library's texts are NUL-ended within their buffers; one that is not is cut there.
std::string TextOf(const char* buffer, std::size_t size) {
    std::size_t length = 0;
    while (length < size && buffer[length] != '\0') ++length;
    return std::string(buffer, length);
}

}  // namespace

std::string LibraryVersionText(std::uint32_t version) {
    char text[16];
    // Each byte is printed in hexadecimal, since the digits are coded that way: 0x15 must read
    // "15", not 21. The longest text, "ff.ff.ff", fits the buffer.
    std::snprintf(text, sizeof(text), "%x.%x.%x", (version >> 16) & 0xFFu, (version >> 8) & 0xFFu, version & 0xFFu);
    return text;
}

LibraryFacts D2xxLibraryProbe::Examine(const std::string& name) {
    LibraryFacts facts;
    facts.name = name;
    platform::SharedLibrary library;
    if (!library.Load(name)) {
        facts.state = library.notFound() ? LibraryState::NotFound : LibraryState::Refused;
        facts.refusal = library.error();
        return facts;
    }
    facts.location = library.Location();
    auto createList = library.Function<CreateDeviceInfoListFn>("FT_CreateDeviceInfoList");
    auto detail = library.Function<GetDeviceInfoDetailFn>("FT_GetDeviceInfoDetail");
    // Without this function nothing can be listed, so the library counts as refused. The other two
    // are optional, and their lack costs only details.
    if (createList == nullptr) {
        facts.state = LibraryState::Refused;
        facts.refusal = library.error();
        return facts;
    }
    facts.state = LibraryState::Loaded;
    if (auto getVersion = library.Function<GetLibraryVersionFn>("FT_GetLibraryVersion")) {
        std::uint32_t version = 0;
        if (getVersion(&version) == 0) facts.version = version;
    }
    std::uint32_t count = 0;
    // Status 0 means success. This call builds the list that the detail call indexes, so it must
    // come first; if it fails, the loop below does not run.
    facts.listed = createList(&count) == 0;
    for (std::uint32_t i = 0; facts.listed && i < count; ++i) {
        std::uint32_t flags = 0, type = 0, id = 0, location = 0;
        std::array<char, 16> serialNumber{};
        std::array<char, 64> description{};
        void* handle = nullptr;
        LibraryDevice device;
        if (detail != nullptr && detail(i, &flags, &type, &id, &location, serialNumber.data(), description.data(), &handle) == 0) {
            device.description = TextOf(description.data(), description.size());
            device.serialNumber = TextOf(serialNumber.data(), serialNumber.size());
            device.heldElsewhere = (flags & kFlagOpened) != 0;
        }
        // A device whose details could not be read is added too, with its texts empty, so the
        // number of devices still matches the library's count.
        facts.devices.push_back(device);
    }
    return facts;
}

}  // namespace ork::check
