/*
 * Owns at most one loaded library and turns the loader's failures into a text and a not-found
 * flag. Load starts with Unload, so a failed Load leaves nothing loaded, not the previous library.
 * Pointers got through Function are good only until the next Load, Unload or the destructor.
 */
#include "platform/shared_library.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/utf8_paths.h"
#else
#include <dlfcn.h>
#include <link.h>

#include <cerrno>
#include <cstring>
#endif

namespace ork::platform {

SharedLibrary::~SharedLibrary() { Unload(); }

#ifdef _WIN32

void SharedLibrary::Unload() {
    if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
    // The error goes too, so read error() before calling Unload.
    error_.clear();
    notFound_ = false;
}

bool SharedLibrary::Load(const std::string& path) {
    Unload();
    handle_ = LoadLibraryW(WideFromUtf8(path).c_str());
    if (handle_ == nullptr) {
        const DWORD error = GetLastError();
        notFound_ = error == ERROR_MOD_NOT_FOUND || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        error_ = "cannot load " + path + " (Windows error " + std::to_string(error) +
                 (error == ERROR_BAD_EXE_FORMAT ? ": built for another processor or bitness)" : ")");
    }
    return handle_ != nullptr;
}

std::string SharedLibrary::Location() const {
    if (handle_ == nullptr) return {};
    wchar_t path[MAX_PATH * 4] = {};
    // The room is 1040 characters; a longer path comes back cut to that, and a failure gives
    // length 0 and so an empty string.
    const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(handle_), path, static_cast<DWORD>(std::size(path)));
    return Utf8FromWide(std::wstring_view(path, length));
}

void* SharedLibrary::Address(const char* name) {
    FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name);
    if (address == nullptr) error_ = std::string("the library has no entry point ") + name;
    void* pointer = nullptr;
    static_assert(sizeof(pointer) == sizeof(address));
    // Copies the bits because standard C++ does not promise a cast between function and object
    // pointers; Function copies them back the same way.
    std::memcpy(&pointer, &address, sizeof(pointer));
    return pointer;
}

#else

void SharedLibrary::Unload() {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
    error_.clear();
    notFound_ = false;
}

bool SharedLibrary::Load(const std::string& path) {
    Unload();
    // RTLD_NOW resolves the library's functions at once, so a missing one fails here and not at a
    // later call. RTLD_LOCAL keeps its symbols from libraries loaded afterwards.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        // Read once and kept, since dlerror clears the message as it returns it.
        const char* reason = dlerror();
        error_ = "cannot load " + path + (reason != nullptr ? std::string(": ") + reason : std::string());
        // The loader words a missing file with the system's own text for it, in the same language.
        notFound_ = reason != nullptr && std::strstr(reason, std::strerror(ENOENT)) != nullptr;
    }
    return handle_ != nullptr;
}

std::string SharedLibrary::Location() const {
    link_map* map = nullptr;
    if (handle_ == nullptr || dlinfo(handle_, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return {};
    return map->l_name;
}

void* SharedLibrary::Address(const char* name) {
    void* address = dlsym(handle_, name);
    // A later successful lookup does not clear this text, so go by the returned pointer.
    if (address == nullptr) error_ = std::string("the library has no entry point ") + name;
    return address;
}

#endif

}  // namespace ork::platform
