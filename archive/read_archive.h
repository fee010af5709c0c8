// Every read that received data, kept: one small file per read in the user's data folder,
// written whole or not at all, so that an erase never loses what the gauge held. A file that
// is not a whole read (a crash while writing, a stray file) is passed over, never fatal.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gauge/read_out.h"

namespace ork::archive {

struct KeptRead {
    gauge::ReadOut read;     // the image as received, range, erase mark, header texts, time
    std::string connection;  // how the gauge was reached
};

// The file's bytes for a read, and a read from a file's bytes (nullopt: not a whole read).
std::string EncodeRead(const KeptRead& kept);
std::optional<KeptRead> DecodeRead(std::string_view bytes);

class ReadArchive {
public:
    explicit ReadArchive(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }

    // Keeps a read under a name of its time; nullopt when kept, else why not (in English).
    std::optional<std::string> Keep(const KeptRead& kept) const;
    // The names of the whole reads, oldest first.
    std::vector<std::string> Names() const;
    std::optional<KeptRead> Load(const std::string& name) const;
    // Removes all but the newest `keep` reads; returns how many it removed.
    std::size_t Prune(std::size_t keep) const;

private:
    std::filesystem::path folder_;
};

// $XDG_DATA_HOME/ork (or ~/.local/share/ork) on Linux, %LOCALAPPDATA%\ork on Windows.
std::filesystem::path DefaultArchiveFolder();

}  // namespace ork::archive
