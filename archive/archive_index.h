// The archive's index: what listing, numbering, searching and the archive window need of each
// kept read (its name, size and time on disk, its kind, files, counts and header texts), in
// one file beside the reads, so that a listing opens one file instead of every read. It is
// only a cache: the reads stay the truth, and an index that is damaged, foreign or of
// another version reads as none.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gauge/memory_file.h"
#include "gauge/read_out.h"

namespace ork::archive {

struct KeptRead;

// A kept read without its bytes: what the listing holds of it.
struct ReadSummary {
    gauge::HeaderTexts header;
    gauge::LocalTime time;
    int firstFile = 0;
    int lastFile = 0;
    bool erase = false;
    bool complete = true;
    std::uint32_t imageBytes = 0;   // the answer's bytes kept
    std::uint32_t beforeBytes = 0;  // an older gauge's double answer
    std::uint32_t afterBytes = 0;   // bytes nobody asked for
    // The results of each file of the range as the report counts them; -1: its block did
    // not arrive whole or is not valid.
    std::array<std::int16_t, gauge::kMemoryFileCount> results{};
    std::string connection;
    std::int64_t utcSeconds = 0;
    int sequence = 0;

    std::size_t AnswerLength() const;  // the bytes a whole answer of its range has
};

ReadSummary SummaryOf(const KeptRead& kept);

// One entry of the folder as the index knew it: a read's summary, or nothing for a file
// under a read's name that is not a whole read (passed over, and counted, without reading it
// again while it stays as it is).
struct IndexEntry {
    std::string name;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // the file system's time of the last write, in its own ticks
    std::optional<ReadSummary> summary;
};

inline constexpr std::string_view kIndexName = ".orkindex";

std::string EncodeIndex(std::span<const IndexEntry> entries);
// Nothing when the bytes are no index of this version (damaged, foreign, older, cut short).
std::optional<std::vector<IndexEntry>> DecodeIndex(std::string_view bytes);

}  // namespace ork::archive
