/*
 * Keeps one small text file of kind and folder pairs in the data folder: a save puts its folder
 * there, and the next lookup of that kind reads it back. Both calls open and parse the file anew,
 * so no entry is held in memory between them. Neither reports a failure: a lookup answers empty, a
 * remembering is dropped.
 */
#include "archive/save_folders.h"

#include <system_error>
#include <vector>

#include "platform/own_files.h"
#include "platform/utf8_paths.h"

namespace ork::archive {

namespace {

constexpr std::string_view kFileName = "save-folders";
constexpr std::size_t kLongestFile = 64 * 1024;

std::string_view NameOf(SavedKind kind) { return kind == SavedKind::Table ? "table" : "pdf"; }

// The file's lines "kind<TAB>folder", those of other kinds (or of a later version) kept.
std::vector<std::pair<std::string, std::string>> Entries(std::string_view bytes) {
    std::vector<std::pair<std::string, std::string>> entries;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        const std::string_view line = bytes.substr(0, end);
        // At a last line without its break, end is already the size and end + 1 would pass it; the
        // min empties the view, which ends the loop.
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0 || tab + 1 == line.size()) continue;  // damaged: passed over
        entries.emplace_back(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
    }
    return entries;
}

}  // namespace

std::string SaveFolders::Last(SavedKind kind) const {
    if (dataFolder_.empty()) return {};
    std::string why;
    const auto folder = platform::OwnFolder::Open(platform::Utf8FromPath(dataFolder_), false, why);
    if (!folder) return {};
    const platform::FileRead read = folder->Read(kFileName, kLongestFile);
    if (!read.bytes) return {};
    for (const auto& [name, path] : Entries(*read.bytes)) {
        if (name != NameOf(kind)) continue;
        std::error_code error;
        // The first entry of the kind decides, even when its folder is gone: a later one is not
        // tried.
        return std::filesystem::is_directory(platform::PathFromUtf8(path), error) ? path : std::string();
    }
    return {};
}

void SaveFolders::Remember(SavedKind kind, const std::string& savedFile) const {
    if (dataFolder_.empty()) return;
    const std::string chosen = platform::Utf8FromPath(platform::PathFromUtf8(savedFile).parent_path());
    // A line break in the path would split its entry in two when read back. A tab does no harm,
    // since Entries cuts at the first one only.
    if (chosen.empty() || chosen.find('\n') != std::string::npos) return;
    std::string why;
    const auto folder = platform::OwnFolder::Open(platform::Utf8FromPath(dataFolder_), true, why);
    if (!folder) return;
    const platform::FileRead read = folder->Read(kFileName, kLongestFile);
    // The new entry goes first and older ones of its kind are left out below, so Last meets the
    // newest.
    std::string bytes = std::string(NameOf(kind)) + "\t" + chosen + "\n";
    if (read.bytes) {
        for (const auto& [name, path] : Entries(*read.bytes)) {
            if (name != NameOf(kind)) bytes += name + "\t" + path + "\n";
        }
    }
    folder->Write(kFileName, bytes);
}

}  // namespace ork::archive
