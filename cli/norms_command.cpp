/*
 * Carries out the `norms` subcommands and finds, for other commands, the norms that go with a
 * read's description. RunNorms parses the arguments, picks a branch by the first positional word,
 * and turns a UsageError thrown below it into a message and kBadArguments. The `show` and
 * `history` branches read through Looked, while Set and Clear change an object inside a callback
 * handed to the store's Update. NormsFor serves the commands that report a read; it keeps the
 * folder's file names in statics for the life of the process, as SayOnce keeps the lines already
 * said.
 */
#include "cli/norms_command.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <set>
#include <vector>

#include "archive/norms_store.h"
#include "cli/link_commands.h"
#include "commands/local_clock.h"
#include "gauge/utf8.h"
#include "platform/utf8_paths.h"

namespace ork::cli {

namespace {

constexpr std::string_view kWho = "ork-cli norms: ";

int ThisYear() { return commands::LocalTimeNow().year; }

archive::NormsStore Store() { return NormsStoreInUse(); }

// The listing carries just a count of such files, so the folder is given for the user to search;
// Looked, which has the names, says each one instead.
void SayPassedOver(const archive::NormsStore& store, std::size_t passedOver, std::ostream& err, std::string_view who) {
    if (passedOver == 0) return;
    err << who << "passed over " << passedOver << " file(s) in " << platform::Utf8FromPath(store.folder())
        << " that are not norms\n";
}

// Thicknesses are held as whole hundredths of a millimetre, so 8 mm is 800; a value that is not
// set prints as "-".
std::string Millimetres(const std::optional<int>& hundredths) {
    return hundredths ? gauge::ThicknessText(*hundredths, true) + " mm" : std::string("-");
}

// The index in the array is the file number that `--file` takes. Files with nothing set are
// skipped, so an object without file norms prints no line here.
void ShowFiles(const std::array<gauge::FileNorm, gauge::kMemoryFileCount>& files, std::string_view indent, std::ostream& out) {
    for (std::size_t f = 0; f < files.size(); ++f) {
        const gauge::FileNorm& norm = files[f];
        if (norm.empty()) continue;
        out << indent << "file " << f << ": element \"" << norm.element << "\", nominal " << Millimetres(norm.nominal)
            << ", rejection " << Millimetres(norm.rejection);
        // Unlike the nominal and the rejection, which print "-" when missing, an error that is not
        // set leaves no trace in the line.
        if (norm.error) out << ", error " << Millimetres(norm.error);
        out << '\n';
    }
}

// A version without a day has no lower bound in time, which is why it reads as applying from the
// first read.
std::string FromText(const std::optional<gauge::NormsDay>& from) {
    return from ? gauge::NormsDayText(*from) : std::string("the first read");
}

void Show(const gauge::ObjectNorms& norms, std::ostream& out) {
    out << "object: " << norms.object << '\n';
    if (norms.inService) out << "in service since: " << *norms.inService << '\n';
    if (norms.from) out << "in force from: " << gauge::NormsDayText(*norms.from) << '\n';
    ShowFiles(norms.files, "", out);
}

// "2026-12-14 10:00:05": when a version was set, on this computer's clock.
std::string SetText(std::int64_t utc) {
    const std::time_t time = static_cast<std::time_t>(utc);
    std::tm local{};
#ifdef _WIN32
    // The Windows call takes the destination first and the POSIX one takes it last. Both fill the
    // caller's own tm, not the shared buffer that std::localtime returns.
    localtime_s(&local, &time);
#else
    localtime_r(&time, &local);
#endif
    // A date and time with a four-digit year takes 19 characters and the closing null, so 32
    // leaves room to spare.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Every version, oldest first, each with the day it applies from and when it was set.
void History(const gauge::ObjectNorms& norms, std::ostream& out) {
    out << "object: " << norms.object << '\n';
    // The latest version lives in the fields of ObjectNorms itself and the earlier ones in
    // NormsVersion entries. Taking the parts one by one lets both shapes print through the same
    // code.
    const auto version = [&out](const std::array<gauge::FileNorm, gauge::kMemoryFileCount>& files,
                                const std::optional<gauge::NormsDay>& from, std::int64_t made, bool latest) {
        out << "from " << FromText(from);
        // A zero time means that no moment of setting is known, so the phrase is left out instead
        // of showing a date in 1970.
        if (made != 0) out << ", set " << SetText(made);
        out << (latest ? ", the latest" : "") << ":\n";
        ShowFiles(files, "  ", out);
    };
    // Nothing is sorted here: oldest first holds as long as `earlier` is kept in that order, with
    // the latest printed after it.
    for (const gauge::NormsVersion& earlier : norms.earlier) version(earlier.files, earlier.from, earlier.madeUtc, false);
    version(norms.files, norms.from, norms.madeUtc, true);
}

}  // namespace

// The option must be present, since its value is dereferenced unasked; callers test Has first.
// Text that is not a day ends in a UsageError, so a returned day has been parsed whole.
gauge::NormsDay DayOption(const ParsedArguments& parsed, std::string_view option) {
    const std::string text = *parsed.Value(option);
    const std::optional<gauge::NormsDay> day = gauge::ParseNormsDay(text);
    if (!day) throw UsageError(std::string(option) + " \"" + text + "\" is not a day as ДД.ММ.ГГГГ");
    return *day;
}

namespace {

// An empty result means "clear this thickness" and not a failure, as bad text throws. The option
// must be present, as for DayOption.
std::optional<int> Thickness(const ParsedArguments& parsed, std::string_view option) {
    const std::string text = *parsed.Value(option);
    if (text.empty()) return std::nullopt;  // an empty value clears it
    const gauge::ThicknessOrWhy parsedThickness = gauge::ParseThickness(text);
    // Asked before the general check so that a number over the limit gets a message naming that
    // limit, not the one about the format.
    if (parsedThickness.fault == gauge::ThicknessFault::TooLarge) {
        throw UsageError(std::string(option) + " \"" + text + "\" is over the greatest thickness the norms take, " +
                         gauge::ThicknessText(gauge::kGreatestThickness, true) + " mm");
    }
    if (!parsedThickness.hundredths) {
        throw UsageError(std::string(option) + " \"" + text + "\" is not a thickness in mm above 0 with at most two decimals");
    }
    return parsedThickness.hundredths;
}

}  // namespace

// The object as named on the command line: a description's text, with something in it.
std::string ObjectArgument(const ParsedArguments& parsed, std::size_t count) {
    // `count` includes the command's own word, which is why the object is positional[1]. With a
    // count of 2, `show Pipe 7` has three words and is refused; a name with spaces has to be
    // quoted.
    if (parsed.positional.size() != count) throw UsageError("name the object (its description) as one argument");
    const std::string object = CheckHeaderText("the object", parsed.positional[1]);
    // The test is on the key, not on the text, so a name that is not empty but yields an empty key
    // is refused too.
    if (gauge::ObjectKey(object).empty()) throw UsageError("the object's name is empty");
    // The limit counts characters, as size() would count a Cyrillic letter in UTF-8 twice. The
    // message spells the number out, so it has to change together with kLongestObject.
    if (text::CharCount(object) > gauge::kLongestObject) throw UsageError("the object's name is longer than 200 characters");
    return object;
}

namespace {

// Says once what a look at the norms passed over or read as one.
void SayOnce(const std::string& line, std::ostream& err, std::string_view who) {
    // The prefix `who` is not part of what is remembered: a line said for one command is not
    // repeated under the prefix of another in the same process.
    static std::set<std::string> said;
    if (said.insert(line).second) err << who << line << '\n';
}

void SaySameObject(const std::vector<std::string>& lines, std::ostream& err, std::string_view who) {
    for (const std::string& line : lines) SayOnce(line, err, who);
}

}  // namespace

// The norms found, and what was passed over or read as one on the way, each said once.
std::optional<gauge::ObjectNorms> Looked(archive::FoundNorms found, std::ostream& err, std::string_view who) {
    // A problem does not end the lookup; whatever norms were found are still returned. An empty
    // result can therefore mean that none are kept or that they could not be read, and the line on
    // `err` tells the two apart.
    if (!found.problem.empty()) SayOnce("the norms could not be read: " + found.problem, err, who);
    for (const std::string& name : found.passedOver) SayOnce("passed over the norms file " + name + ": not whole norms", err, who);
    if (!found.sameObject.empty()) SayOnce(found.sameObject, err, who);
    // A return statement does not move a member of a parameter by itself, so without std::move the
    // norms would be copied.
    return std::move(found.norms);
}

// Store(), AnySchemeKept and the drawings for the printed pages all take their store from here, so
// a change of folder reaches them together.
archive::NormsStore NormsStoreInUse() { return archive::NormsStore(archive::DefaultNormsFolder()); }

// With --no-norms the folder is not listed at all. Otherwise the whole folder is listed, and files
// passed over on the way are not reported from here.
bool AnySchemeKept(const ParsedArguments& parsed) {
    if (parsed.Has(kNoNormsOption.name)) return false;
    const archive::NormsListing listing = NormsStoreInUse().List();
    return std::ranges::any_of(listing.objects, [](const gauge::ObjectNorms& norms) { return !norms.schemes.empty(); });
}

namespace {

// Works in two stages: what can be judged from the arguments alone is checked before the store is
// touched, and what depends on the norms already kept is checked inside the Update callback, on
// the state found there.
int Set(const ParsedArguments& parsed, std::ostream& err) {
    const std::string object = ObjectArgument(parsed, 2);
    const bool year = parsed.Has("--in-service");
    // The two flags are equal when both options are given and when neither is, so this one test
    // refuses both cases.
    if (year == parsed.Has("--file")) throw UsageError("say --file N (with what to set) or --in-service YEAR");
    std::optional<int> inService;
    std::size_t file = 0;
    if (year) {
        // The upper bound is the present year on this computer's clock, so a year still to come is
        // out of range.
        inService = ParseNumber("--in-service", *parsed.Value("--in-service"), gauge::kFirstServiceYear, ThisYear());
    } else {
        file = static_cast<std::size_t>(ParseNumber("--file", *parsed.Value("--file"), 0, 9));
        if (!parsed.Has("--element") && !parsed.Has("--nominal") && !parsed.Has("--reject") && !parsed.Has("--error") &&
            !parsed.Has("--reject-percent")) {
            throw UsageError("say what to set: --element, --nominal, --reject, --reject-percent or --error");
        }
        // Both options write the same field, and the percentage is applied later, so it would
        // silently win over the millimetres.
        if (parsed.Has("--reject") && parsed.Has("--reject-percent")) {
            throw UsageError("give the rejection thickness once: --reject MM or --reject-percent P");
        }
    }
    // What to set, each as given (a thickness given empty clears it).
    std::optional<std::string> element;
    // The outer optional says whether the option was given, the inner one what it holds. Not given
    // leaves the kept value alone, `--nominal ""` gives an outer value with an empty inner one and
    // clears it, and `--nominal 8` gives 800.
    std::optional<std::optional<int>> nominal;
    std::optional<std::optional<int>> rejection;
    std::optional<std::optional<int>> error;
    // emplace fills the outer optional even when Thickness returns an empty one, which is how
    // clearing stays distinct from an option not given.
    if (parsed.Has("--error")) error.emplace(Thickness(parsed, "--error"));
    if (parsed.Has("--element")) element = CheckHeaderText("--element", *parsed.Value("--element"));
    if (parsed.Has("--nominal")) nominal.emplace(Thickness(parsed, "--nominal"));
    if (parsed.Has("--reject")) rejection.emplace(Thickness(parsed, "--reject"));
    // A percentage of the nominal: above 0, below 100, at most two decimals.
    std::optional<int> percent;
    if (const auto text = parsed.Value("--reject-percent")) {
        // The thickness parser is reused because a percentage has the same form, so the result is
        // in hundredths of a percent: 12.5 becomes 1250, and 100 becomes 10000, the first value
        // refused.
        const gauge::ThicknessOrWhy number = gauge::ParseThickness(*text);
        if (!number.hundredths || *number.hundredths >= 10000) {
            throw UsageError("--reject-percent \"" + *text + "\" is not a percentage above 0 and below 100 with at most two decimals");
        }
        percent = number.hundredths;
    }
    // The object's norms as they are when its turn comes: another setting side by side is
    // kept, not written over.
    std::string said;  // the millimetres a percentage gave
    std::optional<gauge::NormsDay> from;
    if (parsed.Has("--from")) from = DayOption(parsed, "--from");
    const auto why = Store().Update(object, [&](gauge::ObjectNorms& norms) {
        // Versions go forward in time: a day before the one now in force is refused, the same day
        // is accepted. Norms without a day, in force from the first read, accept any.
        if (from && norms.from && *from < *norms.from) {
            throw UsageError("the norms in force from " + gauge::NormsDayText(*norms.from) +
                             " are newer: --from that day or later");
        }
        // The year belongs to the object and not to one of its files, so the file part below is
        // skipped.
        if (year) {
            norms.inService = inService;
            return;
        }
        // Changes are made on a copy that goes back into the array after the checks, so a throw on
        // the way leaves the file's entry as it was.
        gauge::FileNorm norm = norms.files[file];
        if (element) norm.element = *element;
        if (nominal) norm.nominal = *nominal;
        if (rejection) norm.rejection = *rejection;
        if (percent) {
            // Reached after the nominal has been applied, so a `--nominal` in the same command is
            // the base; otherwise the kept one is. Clearing the nominal while giving a percentage
            // ends here.
            if (!norm.nominal) throw UsageError("--reject-percent needs the nominal thickness (--nominal)");
            const int given = gauge::RejectionOfPercent(*norm.nominal, *percent);
            // A tiny percentage of a small nominal can come out below the least thickness that can
            // be held.
            if (given < gauge::kLeastThickness) throw UsageError("--reject-percent gives a rejection thickness of 0 mm");
            norm.rejection = given;
            // For a nominal of 800 and a percentage of 8000 the rejection is 640, that is 6.4 mm.
            // 8000 divides by 100 without remainder and prints as "80"; 1250 leaves 50 and goes
            // through ThicknessText for its decimals. The text waits in `said` until the store has
            // kept the change.
            said = "file " + std::to_string(file) + ": rejection " + Millimetres(given) + ", " +
                   (*percent % 100 == 0 ? std::to_string(*percent / 100) : gauge::ThicknessText(*percent, false)) +
                   " % of the nominal " + Millimetres(norm.nominal);
        }
        if (error) norm.error = *error;
        // The merged norm is checked, not the options alone: a new nominal of 5 mm conflicts with
        // a kept rejection of 6 mm.
        if (const std::string fault = gauge::NormFault(norm); !fault.empty()) {
            // NormFault's own text is dropped and the cause is worked out again, to name it in the
            // command's terms. The last branch takes what is left for an overlong name, so a new
            // rule in NormFault needs a branch of its own here.
            throw UsageError(norm.nominal && norm.rejection && *norm.rejection >= *norm.nominal
                                 ? "the rejection thickness must be below the nominal one"
                             : norm.error && !norm.rejection ? "a measurement error needs a rejection thickness (--reject)"
                                                             : "the element's name is longer than 100 characters");
        }
        norms.files[file] = std::move(norm);
    }, false, from);
    if (why) {
        err << kWho << "the norms could not be kept: " << *why << '\n';
        return 1;
    }
    if (!said.empty()) err << kWho << said << '\n';
    return 0;
}

int Clear(const ParsedArguments& parsed, std::ostream& err) {
    const std::string object = ObjectArgument(parsed, 2);
    const std::optional<std::size_t> file =
        parsed.Has("--file") ? std::optional(static_cast<std::size_t>(ParseNumber("--file", *parsed.Value("--file"), 0, 9)))
                             : std::nullopt;
    // Every file of the object goes, whichever spelling it holds.
    const auto why = Store().Update(object, [&](gauge::ObjectNorms& norms) {
        // One file's entry is emptied in place, so the other files keep their numbers. Without
        // --file the whole record is replaced by one that takes over just the object's name.
        if (file) norms.files[*file] = {};
        else norms = {norms.object, {}, std::nullopt};
    });
    if (why) {
        err << kWho << "the norms could not be changed: " << *why << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int RunNorms(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    try {
        const std::vector<OptionSpec> options = {
            {"--file", true}, {"--element", true}, {"--nominal", true}, {"--reject", true}, {"--reject-percent", true}, {"--error", true},
            {"--in-service", true}, {"--from", true}, {"--at", true},
        };
        const ParsedArguments parsed = ParseArguments(args, options);
        if (parsed.positional.empty()) throw UsageError("say what to do: list, show, history, set or clear");
        const std::string& what = parsed.positional[0];
        if (what == "list") {
            const archive::NormsStore store = Store();
            const archive::NormsListing listing = store.List();
            for (const gauge::ObjectNorms& norms : listing.objects) {
                out << norms.object;
                std::string files;
                for (std::size_t f = 0; f < norms.files.size(); ++f) {
                    // The comma goes before each number but the first: norms for files 0 and 3
                    // give "0,3".
                    if (!norms.files[f].empty()) files += (files.empty() ? "" : ",") + std::to_string(f);
                }
                if (!files.empty()) out << "  files " << files;
                if (norms.inService) out << "  in service since " << *norms.inService;
                out << '\n';
            }
            // Notices go to `err` after the list, so standard output holds nothing but the
            // objects.
            SayPassedOver(store, listing.passedOver, err, kWho);
            SaySameObject(listing.sameObject, err, kWho);
            return 0;
        }
        if (what == "show") {
            const std::string object = ObjectArgument(parsed, 2);
            const std::optional<gauge::ObjectNorms> norms = Looked(Store().Look(object), err, kWho);
            if (!norms) {
                err << kWho << "no norms are kept for \"" << object << "\"\n";
                return 1;
            }
            // Without --at the norms are shown as they stand now; with it, NormsInForce picks
            // those that applied on that day.
            Show(parsed.Has("--at") ? gauge::NormsInForce(*norms, DayOption(parsed, "--at")) : *norms, out);
            return 0;
        }
        if (what == "history") {
            const std::string object = ObjectArgument(parsed, 2);
            const std::optional<gauge::ObjectNorms> norms = Looked(Store().Look(object), err, kWho);
            if (!norms) {
                err << kWho << "no norms are kept for \"" << object << "\"\n";
                return 1;
            }
            History(*norms, out);
            return 0;
        }
        if (what == "set") return Set(parsed, err);
        if (what == "clear") return Clear(parsed, err);
        throw UsageError("unknown norms command " + what);
    } catch (const UsageError& e) {
        // Only a UsageError ends here; another exception goes on to the caller.
        err << kWho << e.what() << '\n';
        return kBadArguments;
    }
}

std::optional<gauge::ObjectNorms> NormsFor(const ParsedArguments& parsed, std::string_view description, std::ostream& err) {
    if (parsed.Has(kNoNormsOption.name) || gauge::ObjectKey(description).empty()) return std::nullopt;
    // A command looks at the norms folder once, and reads each object's own file alone.
    const archive::NormsStore store = Store();
    static std::filesystem::path looked;
    static std::vector<std::string> names;
    // The names are read on the first call and again if the folder differs from the last one. A
    // file added to the same folder while the process runs is therefore not in `names`.
    if (looked.empty() || looked != store.folder()) {
        looked = store.folder();
        names = store.Names();
    }
    return Looked(store.Look(description, &names), err, "ork-cli: ");
}

}  // namespace ork::cli
