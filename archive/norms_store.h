// Each object's thickness norms, kept beside the read archive: one small text file per object
// in the "norms" folder of the user's data folder, written whole and never in the place of
// another object's file. A file that is not whole norms of ours (damaged, foreign, a link, a
// pipe) is passed over and counted, never fatal. With no file, an object has no norms, and
// everything is as without them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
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

// An object's norms with its scheme's versions (ten files of a thousand points each).
inline constexpr std::size_t kMostNormsFileBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMostPictureBytes = 20 * 1024 * 1024;

// Whether a name is one the norms' folder gives an object's drawing ("picture-", a hash of its
// bytes, ".png" or ".jpg"): only such a name is read as a drawing.
bool IsPictureName(std::string_view name);

struct NormsListing {
    std::vector<gauge::ObjectNorms> objects;  // in the order of their files' names
    std::vector<std::string> names;           // their files (of an object in several, the first)
    std::size_t passedOver = 0;               // files named like norms that are not
    // Objects whose norms stand in more than one file (writers of an earlier version side by
    // side, or a copy): read as one, the first file's settings first; said, in English.
    std::vector<std::string> sameObject;
    std::string problem;                      // the folder could not be read: why (in English)
};

// One object's norms as found, with what was passed over on the way.
struct FoundNorms {
    std::optional<gauge::ObjectNorms> norms;
    std::vector<std::string> passedOver;  // the object's own files that are not whole norms
    std::string sameObject;               // the object's norms stood in several files: which
    std::string problem;                  // the folder could not be read: why
};

class NormsStore {
public:
    explicit NormsStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& folder() const { return folder_; }

    NormsListing List() const;
    // The norms of the object a description names (matched as gauge::ObjectKey matches), read
    // from the object's own file alone (its name is made from the object), not from all.
    // `names`, the folder's names when a command looked once already, spares another look.
    FoundNorms Look(std::string_view description, const std::vector<std::string>* names = nullptr) const;
    std::optional<gauge::ObjectNorms> Find(std::string_view description) const { return Look(description).norms; }
    // The names in the folder (none when it is missing), for Look.
    std::vector<std::string> Names() const;
    // Changes an object's norms: under the folder's lock, its norms are read (merged from
    // every file that holds them), changed by `change` and written whole into one file, the
    // object's other files removed; norms with nothing set remove them all. Writers side by
    // side take turns, so that none loses another's change. Nullopt when done, else why not
    // (Russian for the windows when `operatorWords`, else English).
    // A change of the files' norms is kept as a new version applying from `from` (today when
    // none), the norms it replaces kept with the day they applied from; a change applying from
    // the same day as the norms in force puts them right instead; one from an earlier day than
    // theirs is refused.
    std::optional<std::string> Update(std::string_view object, const std::function<void(gauge::ObjectNorms&)>& change,
                                      bool operatorWords = false, std::optional<gauge::NormsDay> from = std::nullopt) const;
    // Puts `norms` (their files, year in service and the object's details) in the place of the object's norms in
    // force, as Update does, from `from` (else the day `norms` name, else today).
    std::optional<std::string> Keep(const gauge::ObjectNorms& norms, bool operatorWords = false,
                                    std::optional<gauge::NormsDay> from = std::nullopt) const;

    // The object's scheme from `from` (today when none), as a version of its own: the latest
    // version put right when it applies from the same day, one from an earlier day refused.
    // A scheme of no points is refused: Clear removes a scheme.
    std::optional<std::string> SetScheme(std::string_view object, const gauge::PointScheme& scheme, bool operatorWords = false,
                                         std::optional<gauge::NormsDay> from = std::nullopt) const;
    // Removes the object's scheme, every version, and its drawing (unless `keepPicture`).
    std::optional<std::string> ClearScheme(std::string_view object, bool operatorWords = false, bool keepPicture = false) const;
    // Copies a drawing of the object (a PNG or a JPEG) into the folder, named by its bytes so
    // that a drawing once shown is never replaced, and makes it the object's.
    std::optional<std::string> SetPicture(std::string_view object, std::string_view bytes, bool operatorWords = false) const;
    // A drawing's bytes by its name, when it is a whole PNG or JPEG of ours.
    std::optional<std::string> Picture(std::string_view name) const;

private:
    std::filesystem::path folder_;
};

// The "norms" folder beside the read archive; empty when there is no data folder.
std::filesystem::path DefaultNormsFolder();

}  // namespace ork::archive
