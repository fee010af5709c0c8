// The ini layer: any file text reads without failing, and after a write, reading the key
// gives back what was written, while another key keeps its value.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "settings/ini_file.h"

namespace {

// A name the file can hold: not empty, no blanks at its ends, nothing that ends a line or
// starts a comment, a section or a value.
bool IsName(std::string_view name) {
    if (name.empty() || name.front() == ' ' || name.front() == '\t' || name.back() == ' ' || name.back() == '\t') return false;
    return name.find_first_of("[]=;\r\n") == std::string_view::npos;
}

// A value the file gives back as it is: no blanks at its ends, no pair of quotes around it.
bool IsPlainValue(std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos) return false;
    if (!value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' || value.back() == '\t')) {
        return false;
    }
    return !(value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ork::settings;
    ork::fuzz::Input input(data, size);
    const std::string section = input.Text();
    const std::string key = input.Text();
    const std::string other = input.Text();
    const std::string value = input.Text();
    const std::string file(input.Rest());

    bool found = false;
    const std::string otherBefore = ReadIniValue(file, section, other, found);
    const bool otherFound = found;
    (void)ParseIniInteger(otherBefore);
    if (!IsName(section) || !IsName(key) || !IsPlainValue(value)) return 0;

    const std::string written = WriteIniValue(file, section, key, value);
    const std::string readBack = ReadIniValue(written, section, key, found);
    if (!found || readBack != value) {
        std::fprintf(stderr, "wrote [%s] %s=%s, read back %s\n", section.c_str(), key.c_str(), value.c_str(), readBack.c_str());
        std::abort();
    }
    // Another key, not the written one in other letter case, keeps its value.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const bool sameKey = other.size() == key.size() &&
                         std::equal(key.begin(), key.end(), other.begin(), [&](char a, char b) { return lower(a) == lower(b); });
    if (!IsName(other) || sameKey) return 0;
    const std::string otherAfter = ReadIniValue(written, section, other, found);
    if (found != otherFound || otherAfter != otherBefore) {
        std::fprintf(stderr, "writing %s changed %s\n", key.c_str(), other.c_str());
        std::abort();
    }
    return 0;
}
