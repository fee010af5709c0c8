#include "platform/shared_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace ork::platform {

SharedLibrary::~SharedLibrary() { Unload(); }

#ifdef _WIN32

void SharedLibrary::Unload() {
    if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
    error_.clear();
}

bool SharedLibrary::Load(const std::string& path) {
    Unload();
    handle_ = LoadLibraryA(path.c_str());
    if (handle_ == nullptr) error_ = "cannot load " + path + " (Windows error " + std::to_string(GetLastError()) + ")";
    return handle_ != nullptr;
}

void* SharedLibrary::Address(const char* name) {
    FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name);
    if (address == nullptr) error_ = std::string("the library has no entry point ") + name;
    void* pointer = nullptr;
    static_assert(sizeof(pointer) == sizeof(address));
    std::memcpy(&pointer, &address, sizeof(pointer));
    return pointer;
}

#else

void SharedLibrary::Unload() {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
    error_.clear();
}

bool SharedLibrary::Load(const std::string& path) {
    Unload();
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        error_ = "cannot load " + path + (reason != nullptr ? std::string(": ") + reason : std::string());
    }
    return handle_ != nullptr;
}

void* SharedLibrary::Address(const char* name) {
    void* address = dlsym(handle_, name);
    if (address == nullptr) error_ = std::string("the library has no entry point ") + name;
    return address;
}

#endif

}  // namespace ork::platform
