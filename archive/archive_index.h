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

#include "archive/read_correction.h"
#include "gauge/memory_file.h"
#include "gauge/read_out.h"
#include "platform/folder_listing.h"

namespace ork::archive {

struct KeptRead;

// A kept read without its bytes: what the listing holds of it.
struct ReadSummary {
    gauge::HeaderTexts header;  // as corrected, when a correction is in use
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
    Correction correction = Correction::None;

    std::size_t AnswerLength() const;  // the bytes a whole answer of its range has
};

ReadSummary SummaryOf(const KeptRead& kept);
// Why the read cannot vouch for its data, as gauge::DoubtOf says of the read itself.
gauge::ReadDoubt DoubtOf(const ReadSummary& summary);

// One entry of the folder as the index knew it: a read's summary, or nothing for a file
// under a read's name that is not a whole read (passed over, and counted, without reading it
// again while it stays as it is).
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // the file system's time of the last write, in its own ticks

    bool operator==(const FileStamp&) const = default;
};
struct IndexEntry {
    std::string name;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // the file system's time of the last write, in its own ticks
    std::optional<ReadSummary> summary;
    std::optional<FileStamp> correction{};  // the read's correction beside it, as it was seen
};

// The index lives in a folder of its own inside the archive's, so that writing it changes
// nothing of the archive's folder itself, whose time of change then tells whether a read was
// added, removed or replaced since the index was made.
inline constexpr std::string_view kIndexFolder = ".orkcache";
inline constexpr std::string_view kIndexName = "index";
// Beside it, the reads' names alone in the listing's order, so that one read is found by its
// number without reading what the index knows of all the others.
inline constexpr std::string_view kNamesName = "names";

// The archive folder as it stood when its files were last looked at, and when that look began
// on the clock that stamps the folder's changes: a change within the same tick of a coarse
// clock leaves the stamp as it was, so an index whose look began within a tick of the
// folder's last change may have missed it.
struct FolderLook {
    platform::FolderStamp stamp;
    std::int64_t began = 0;
};

struct ArchiveIndex {
    std::optional<FolderLook> look;  // nothing when unknown
    // The reads in the listing's order (oldest first), then the files that are not whole reads.
    std::vector<IndexEntry> entries;
};

std::string EncodeIndex(const ArchiveIndex& index);
// An index's or names file's text without its checksum and end mark, with them: what a tool
// that writes such a text by hand (the fuzzer) gives to be decoded past the checksum.
std::string Sealed(std::string text);
// Nothing when the bytes are no index of this version (damaged, foreign, older, cut short).
std::optional<ArchiveIndex> DecodeIndex(std::string_view bytes);

// Both files end in a checksum of what they hold, so that a line changed in place (a digit of
// a count) makes the whole file read as none.

// The names file of an index: the folder's look it saw, and its reads' names.
std::string EncodeNames(const ArchiveIndex& index);
// Of a names file's bytes: the folder's look it saw, how many whole reads there are
// and the name of the one numbered `number` (1 the oldest), when there is one; nothing when
// the bytes are no names file of this version.
struct NumberedName {
    std::optional<FolderLook> look;
    std::size_t reads = 0;
    std::optional<std::string> name;
};
std::optional<NumberedName> NameInNames(std::string_view bytes, std::size_t number);

}  // namespace ork::archive
