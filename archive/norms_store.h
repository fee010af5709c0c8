// Each object's thickness norms, kept beside the read archive: one small text file per object
// in the "norms" folder of the user's data folder, written whole and never in the place of
// another object's file. A file that is not whole norms of ours (damaged, foreign, a link, a
// pipe) is passed over and counted, never fatal. With no file, an object has no norms, and
// everything is as without them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gauge/norms.h"

namespace ork::archive {

// The file's bytes for an object's norms, and the norms from a file's bytes (nullopt: not
// whole norms of ours, or a field out of its bounds).
std::string EncodeNorms(const gauge::ObjectNorms& norms);
std::optional<gauge::ObjectNorms> DecodeNorms(std::string_view bytes);

inline constexpr std::size_t kMostNormsFileBytes = 64 * 1024;

struct NormsListing {
    std::vector<gauge::ObjectNorms> objects;  // in the order of their names
    std::vector<std::string> names;           // their files
    std::size_t passedOver = 0;               // files named like norms that are not
    std::string problem;                      // the folder could not be read: why (in English)
};

class NormsStore {
public:
    explicit NormsStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& folder() const { return folder_; }

    NormsListing List() const;
    // The norms of the object a description names (matched as gauge::ObjectKey matches).
    std::optional<gauge::ObjectNorms> Find(std::string_view description) const;
    // Keeps an object's norms in the place of its earlier ones; norms with nothing set remove
    // the object's file. Nullopt when done, else why not (Russian for the windows when
    // `operatorWords`, else English).
    std::optional<std::string> Keep(const gauge::ObjectNorms& norms, bool operatorWords = false) const;

private:
    std::filesystem::path folder_;
};

// The "norms" folder beside the read archive; empty when there is no data folder.
std::filesystem::path DefaultNormsFolder();

}  // namespace ork::archive
