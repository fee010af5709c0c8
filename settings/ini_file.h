// "ork.ini" as the Windows profile functions read and write it, so that files written by
// earlier versions keep working: names match without regard to case, blanks around names
// and values and one pair of quotes around a value are dropped, the first of duplicates
// wins, a line without "=" is no entry and a line starting with ";" is a comment. Every
// write reaches the disk at once, whole: the file is never half-written. The file is
// Windows-1251 with CR LF (UTF-8 when an editor saved it with a byte-order mark, and then it
// stays so); texts here are UTF-8. A symbolic link is written through to its target.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ork::settings {

// "Unable to write to PATH."
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const std::string& path) : std::runtime_error("Unable to write to " + path + ".") {}
};

class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // A missing file, section or key gives the default.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // Decimal, or hexadecimal after "0x"; anything else gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // ReadInteger is not 0.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    // Whether the file holds the key (with any value).
    bool HasKey(std::string_view section, std::string_view key) const;

    // A key written again is replaced where it stands; a new key goes after the last entry of
    // its section, a new section at the end of the file; every other line stays as it was.
    // Throws IniWriteError when the file cannot be written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

private:
    std::string path_;
};

// The same rules on a file's text, for the reader and for tests.
std::string ReadIniValue(std::string_view fileBytes, std::string_view section, std::string_view key, bool& found);
std::string WriteIniValue(std::string_view fileBytes, std::string_view section, std::string_view key,
                          std::string_view valueBytes);
std::optional<int> ParseIniInteger(std::string_view text);

}  // namespace ork::settings
