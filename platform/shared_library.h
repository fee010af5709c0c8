// A shared library loaded at run time: LoadLibrary on Windows, dlopen elsewhere.
#pragma once

#include <cstring>
#include <string>

namespace ork::platform {

class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Loads `path` (a bare name is looked up the system's way), letting go of a library loaded
    // before. False, with error() set, when it cannot.
    bool Load(const std::string& path);
    void Unload();
    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }
    // After a failed Load: whether the system found no such file (rather than a file it
    // refused: another architecture, a missing dependency).
    bool notFound() const { return notFound_; }
    // Where the loaded library's file is (UTF-8); empty when nothing is loaded.
    std::string Location() const;

    // The entry point `name` as a function pointer of type Fn, or nullptr (error() set).
    template <typename Fn>
    Fn Function(const char* name) {
        void* address = Address(name);
        Fn function = nullptr;
        static_assert(sizeof(function) == sizeof(address));
        std::memcpy(&function, &address, sizeof(function));
        return function;
    }

private:
    void* Address(const char* name);

    void* handle_ = nullptr;
    std::string error_;
    bool notFound_ = false;
};

}  // namespace ork::platform
