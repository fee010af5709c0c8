// The results text file as the save command reaches it: the save dialog, the file operations
// (so that tests can make them fail) and the rule for the chosen name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>


namespace ork::output {

inline constexpr const char* kSaveTitle = "Сохранить результаты";
inline constexpr const char* kSaveFilter = "Results|*.txt|All files|*.*";

// Where a save or print dialog opens and the name it proposes: empty, the dialog's own.
struct SaveStart {
    std::string folder;  // UTF-8
    std::string name;    // a file name without its folder
};

class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    // The next showing opens in `start.folder` (where that is a folder) with `start.name`
    // proposed; a showing after it opens as the dialog does by itself.
    void StartAt(SaveStart start) { start_ = std::move(start); }
    // Shows the dialog; the chosen full path (UTF-8), or nullopt when the operator cancels.
    virtual std::optional<std::string> Execute(std::string_view title, std::string_view filter) = 0;

    struct Choice {
        std::string path;
        std::size_t filterEntry = 0;  // which of the filter's entries was chosen, from 0
    };
    // The same, telling also which entry of the filter the operator left chosen. A dialog that
    // cannot tell gives the first, which the dialog starts with.
    virtual std::optional<Choice> Choose(std::string_view title, std::string_view filter) {
        std::optional<std::string> path = Execute(title, filter);
        if (!path) return std::nullopt;
        return Choice{std::move(*path), 0};
    }

protected:
    // What the showing about to run starts with, given up to it.
    SaveStart TakeStart() { return std::exchange(start_, {}); }

private:
    SaveStart start_;
};

// The file operations of the save command, so that tests can make them fail.
class ResultsFiles {
public:
    virtual ~ResultsFiles() = default;
    // Creates `path` as a new empty file; false when it exists or cannot be created.
    virtual bool CreateNew(const std::string& path) = 0;
    // Whether the file at `path` may be written over (an existing, writable file).
    virtual bool CanReplace(const std::string& path) = 0;
    // Puts `bytes` in place of the file's content, whole or not at all; 0 on success,
    // otherwise the system's error code.
    virtual int Replace(const std::string& path, std::string_view bytes) = 0;
    // Removes a file that this command created and could not fill.
    virtual void Remove(const std::string& path) = 0;
};

// The real files of this computer.
ResultsFiles& SystemResultsFiles();

// The path the operator chose, with ".txt" added when the whole path holds no dot.
std::string ResultsPath(std::string chosen);

}  // namespace ork::output
