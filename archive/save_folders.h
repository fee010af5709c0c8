// The folder each kind of file was last saved into, so that the next save of that kind opens
// there: kept in the user's data folder (ork.ini's keys are fixed), one small file.
#pragma once

#include <filesystem>
#include <string>

namespace ork::archive {

enum class SavedKind { Table, Pdf };

class SaveFolders {
public:
    // Kept in `dataFolder`; empty: nothing is kept, every save opens as its dialog does.
    explicit SaveFolders(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

    // The folder a file of `kind` was last saved into, where it still is a folder; else empty.
    std::string Last(SavedKind kind) const;
    // Remembers the folder of `savedFile` (a full path, UTF-8) for `kind`. Kept as well as
    // the data folder lets it be: a folder not remembered only opens the next dialog elsewhere.
    void Remember(SavedKind kind, const std::string& savedFile) const;

private:
    std::filesystem::path dataFolder_;
};

}  // namespace ork::archive
