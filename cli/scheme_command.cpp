/*
 * Shows, imports, exports and clears the measuring-point scheme kept with an object's norms, and
 * stores its drawing. RunScheme picks the command by its first word; `show` and `export` go
 * through KeptScheme, and the others hand their change to the norms store. Bad arguments,
 * unreadable input files and faulty tables end with status 2, while a missing scheme or a failed
 * write ends with 1.
 */
#include "cli/scheme_command.h"

#include <ostream>
#include <vector>

#include "archive/norms_store.h"
#include "cli/link_commands.h"
#include "cli/norms_command.h"
#include "output/scheme_csv.h"
#include "platform/atomic_file.h"
#include "platform/own_files.h"
#include "platform/utf8_paths.h"

namespace ork::cli {

namespace {

constexpr std::string_view kWho = "ork-cli scheme: ";

void ShowVersion(const gauge::SchemeVersion& version, bool latest, std::ostream& out) {
    out << "from " << (version.from ? gauge::NormsDayText(*version.from) : std::string("the first read"))
        << (latest ? ", the latest" : "") << ":\n";
    // `f` is the file's own number, so skipping empty files leaves gaps and does not renumber:
    // points in files 0 and 2 print under "file 0" and "file 2".
    for (std::size_t f = 0; f < version.points.files.size(); ++f) {
        const std::vector<gauge::SchemePoint>& points = version.points.files[f];
        if (points.empty()) continue;
        out << "  file " << f << ":\n";
        for (const gauge::SchemePoint& point : points) {
            out << "    " << point.name;
            if (!point.place.empty()) out << "  " << point.place;
            // A position is printed only when both coordinates are set; a point with just one of
            // them shows none.
            if (point.x && point.y) out << "  at " << gauge::PositionText(*point.x) << " %, " << gauge::PositionText(*point.y) << " %";
            out << '\n';
        }
    }
}

// The object's kept norms holding a scheme, or nothing said on `err`.
std::optional<gauge::ObjectNorms> KeptScheme(const std::string& object, std::ostream& err) {
    std::optional<gauge::ObjectNorms> norms = Looked(NormsStoreInUse().Look(object), err, kWho);
    // Norms can be kept without any scheme, so both cases get the same message, and the caller
    // returns 1.
    if (!norms || norms->schemes.empty()) {
        err << kWho << "no scheme is kept for \"" << object << "\"\n";
        return std::nullopt;
    }
    return norms;
}

std::string ReadGiven(const std::string& path, std::size_t limit, std::string_view what) {
    // The path comes from the command line, so a symbolic link is followed to the file it names.
    platform::FileRead file = platform::ReadRegularFile(path, limit, platform::Links::Follow);
    if (!file.bytes) throw UsageError("the " + std::string(what) + " " + path + " could not be read: " + file.why);
    return std::move(*file.bytes);
}

int Changed(const std::optional<std::string>& why, std::ostream& err) {
    if (!why) return 0;
    err << kWho << "the scheme could not be kept: " << *why << '\n';
    return 1;
}

}  // namespace

int RunScheme(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    try {
        const std::vector<OptionSpec> options = {{"--from", true}, {"--at", true}};
        const ParsedArguments parsed = ParseArguments(args, options);
        if (parsed.positional.empty()) throw UsageError("say what to do: show, import, export, picture or clear");
        const std::string& what = parsed.positional[0];
        if (what == "show") {
            const std::string object = ObjectArgument(parsed, 2);
            std::optional<gauge::ObjectNorms> norms = KeptScheme(object, err);
            if (!norms) return 1;
            // Narrowing comes after KeptScheme, so "no scheme is kept" speaks of the object as a
            // whole and not of the chosen day.
            if (parsed.Has("--at")) norms = gauge::NormsInForce(*norms, DayOption(parsed, "--at"));
            out << "object: " << norms->object << '\n';
            if (!norms->picture.empty()) out << "drawing: " << norms->picture << '\n';
            // "The latest" marks the last version in the list being printed; with --at that is the
            // list NormsInForce returned.
            for (std::size_t v = 0; v < norms->schemes.size(); ++v) ShowVersion(norms->schemes[v], v + 1 == norms->schemes.size(), out);
            return 0;
        }
        if (what == "export") {
            // The count of 3 covers the command, the object and the path; positional[2] below
            // depends on it.
            const std::string object = ObjectArgument(parsed, 3);
            std::optional<gauge::ObjectNorms> norms = KeptScheme(object, err);
            if (!norms) return 1;
            if (parsed.Has("--at")) norms = gauge::NormsInForce(*norms, DayOption(parsed, "--at"));
            // Only the last version is exported, whereas `show` prints each one.
            const std::string table = output::SchemeCsv(norms->schemes.back().points);
            const std::string& path = parsed.positional[2];
            // "-" means standard output; a file of that name has to be given as "./-".
            if (path == "-") {
                out << table;
                return 0;
            }
            const platform::WriteResult written = platform::WriteFileAtomically(path, table);
            if (written.ok()) return 0;
            err << kWho << written.message << '\n';
            return 1;
        }
        if (what == "import") {
            const std::string object = ObjectArgument(parsed, 3);
            const std::string path = parsed.positional[2];
            const output::SchemeCsvRead read = output::ReadSchemeCsv(ReadGiven(path, archive::kMostNormsFileBytes, "table"));
            // The table is read in full before the store is touched, so a faulty one leaves the
            // kept scheme as it was.
            if (!read.scheme) {
                err << kWho << path << ": " << read.Fault() << '\n';
                return kBadArguments;
            }
            const std::optional<gauge::NormsDay> from =
                parsed.Has("--from") ? std::optional(DayOption(parsed, "--from")) : std::nullopt;
            return Changed(NormsStoreInUse().SetScheme(object, *read.scheme, false, from), err);
        }
        if (what == "picture") {
            const std::string object = ObjectArgument(parsed, 3);
            // The limit is one byte above the most a picture may have, so a drawing just over the
            // size is left for SetPicture to judge.
            return Changed(NormsStoreInUse().SetPicture(
                               object, ReadGiven(parsed.positional[2], archive::kMostPictureBytes + 1, "drawing")), err);
        }
        if (what == "clear") return Changed(NormsStoreInUse().ClearScheme(ObjectArgument(parsed, 2)), err);
        throw UsageError("unknown scheme command " + what);
    } catch (const UsageError& e) {
        err << kWho << e.what() << '\n';
        return kBadArguments;
    }
}

}  // namespace ork::cli
