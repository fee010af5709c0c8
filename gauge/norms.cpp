/*
 * Keeps the rules for an object's thickness norms, from typed text to the lines of a verdict.
 * Descriptions are matched by ObjectKey, typed thicknesses become whole hundredths in
 * ParseThickness, and NormFault checks a norm as a whole. For a read, NormsInForce picks the
 * versions for its day, JudgeResults compares one file's results with its norm, and VerdictLines
 * words the outcome with the help of LossOf. Comparisons are made in integers, so no rounding can
 * move a result across a limit.
 */
#include "gauge/norms.h"

#include <algorithm>

#include "gauge/integer_text.h"
#include "gauge/number_format.h"
#include "gauge/read_out.h"
#include "gauge/utf8.h"

namespace ork::gauge {

bool ObjectDetails::empty() const {
    return factoryNumber.empty() && registrationNumber.empty() && inventoryNumber.empty() && customer.empty() &&
           place.empty() && methodDocs.empty() && assessmentDocs.empty();
}

bool ObjectNorms::empty() const {
    // The object's name and the norms' day do not count: alone they set nothing.
    return !inService && earlier.empty() && details.empty() && schemes.empty() && picture.empty() &&
           std::ranges::all_of(files, [](const FileNorm& f) { return f.empty(); });
}

std::string ObjectKey(std::string_view description) {
    const std::string folded = text::FoldCase(description);
    std::string key;
    bool blank = false;
    for (const char c : folded) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // A blank is only remembered here and written before the next other character, so
            // blanks at the ends vanish and a run becomes one: "  a \t b " gives "a b".
            blank = !key.empty();
            continue;
        }
        if (blank) key += ' ';
        blank = false;
        key += c;
    }
    return key;
}

std::vector<std::string> ObjectsOffered(const std::vector<std::string>& objects, std::string_view typed) {
    const std::string wanted = ObjectKey(typed);
    std::vector<std::string> offered;
    // An empty key would be found in every object and offer the whole list.
    if (wanted.empty()) return offered;
    for (const std::string& object : objects) {
        if (ObjectKey(object).find(wanted) != std::string::npos) offered.push_back(object);
    }
    // Keys are compared, so a different case or spacing still counts as the name fully typed.
    if (offered.size() == 1 && ObjectKey(offered.front()) == wanted) offered.clear();
    return offered;
}

ThicknessOrWhy ParseThickness(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return {std::nullopt, "толщина не указана", ThicknessFault::Empty};
    long whole = 0;
    int fraction = 0;
    int decimals = 0;
    bool point = false;
    bool digits = false;
    for (const char c : text) {
        // Only the first point or comma is taken; a second falls through to the digit test, which
        // refuses "1.2.3".
        if ((c == '.' || c == ',') && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return {std::nullopt, "«" + std::string(text) + "» — не число", ThicknessFault::NotANumber};
        digits = true;
        if (point) {
            if (++decimals > 2) {
                return {std::nullopt, "у толщины не больше двух знаков после запятой", ThicknessFault::TooManyDecimals};
            }
            fraction = fraction * 10 + (c - '0');
        } else if ((whole = whole * 10 + (c - '0')) > kGreatestThickness / 100) {
            return {std::nullopt, "толщина больше " + ThicknessText(kGreatestThickness, true) + " мм", ThicknessFault::TooLarge};
        }
    }
    // Catches a lone "." or ",", which passes the loop without a digit.
    if (!digits) return {std::nullopt, "«" + std::string(text) + "» — не число", ThicknessFault::NotANumber};
    // One decimal means tenths: "9.5" has fraction 5, made 50, for 950 in all.
    if (decimals == 1) fraction *= 10;
    const long hundredths = whole * 100 + fraction;
    if (hundredths < kLeastThickness) return {std::nullopt, "толщина должна быть больше нуля", ThicknessFault::NotAboveZero};
    return {static_cast<int>(hundredths), {}, ThicknessFault::None};
}

std::string ThicknessText(int hundredths, bool hundredthsShown) {
    // A wall that grew between two reads loses a negative thickness.
    if (hundredths < 0) return "-" + ThicknessText(-hundredths, hundredthsShown);
    std::string text;
    text::AppendDecimal(text, hundredths / 100);
    text += '.';
    const int rest = hundredths % 100;
    // A value that needs hundredths gets them even unasked: 1205 is "12.05", while 1200 is "12.0"
    // unless they are asked for.
    if (hundredthsShown || rest % 10 != 0) {
        text::AppendTwoDigits(text, rest);
    } else {
        text::AppendDecimal(text, rest / 10);
    }
    return text;
}

std::string NormFault(const FileNorm& norm) {
    // An unset thickness is passed over, so a norm may hold either one alone, or neither.
    for (const std::optional<int>& value : {norm.nominal, norm.rejection}) {
        if (value && (*value < kLeastThickness || *value > kGreatestThickness)) {
            return "толщина вне пределов 0.01–" + ThicknessText(kGreatestThickness, true) + " мм";
        }
    }
    if (norm.nominal && norm.rejection && *norm.rejection >= *norm.nominal) {
        return "отбраковочная толщина должна быть меньше номинальной";
    }
    if (norm.error && (*norm.error < kLeastThickness || *norm.error > kGreatestThickness)) {
        return "погрешность вне пределов 0.01–" + ThicknessText(kGreatestThickness, true) + " мм";
    }
    if (norm.error && !norm.rejection) return "погрешность задана без отбраковочной толщины";
    // Counted in characters, as Cyrillic letters take two bytes each in UTF-8.
    if (text::CharCount(norm.element) > kLongestElement) return "название элемента длиннее 100 знаков";
    if (norm.element.find_first_of("\r\n") != std::string::npos) return "название элемента — в одну строку";
    return {};
}

std::string UnderRejectionWord(const FileNorm& norm, int hundredths) {
    if (!norm.rejection) return {};
    if (hundredths < *norm.rejection) return "да";
    // With rejection 950 and error 10, 949 is under, 950 to 959 fall in the band and 960 is clear.
    // JudgeResults draws the same limits, so the two must change together.
    if (norm.error && hundredths < *norm.rejection + *norm.error) return "в пределах погрешности";
    return "нет";
}

std::string NormsDayText(const NormsDay& day) {
    std::string text;
    text::AppendTwoDigits(text, day.day);
    text += '.';
    text::AppendTwoDigits(text, day.month);
    text += '.';
    text::AppendDecimal(text, day.year);
    return text;
}

std::optional<NormsDay> ParseNormsDay(std::string_view text) {
    // The date form of a "Дата и время" alone, its time of day not taken.
    const std::size_t first = text.find_first_not_of(' ');
    // Ten characters between the outer blanks, as in "05.03.2021", leave no room for a time of
    // day.
    if (first == std::string_view::npos || text.find_last_not_of(' ') - first + 1 != 10) return std::nullopt;
    const std::optional<LocalTime> moment = MomentIn(text);
    if (!moment || moment->year < kFirstServiceYear) return std::nullopt;
    return NormsDay{moment->year, moment->month, moment->day};
}

namespace {

// Of versions oldest first, each with an optional day, the one that applies on `day`: the
// latest from that day or before, else the earliest.
template <typename Version>
std::size_t VersionOn(const std::vector<Version>& versions, const NormsDay& day) {
    // Callers pass at least one version. Index 0 stands when every version starts after the day,
    // and as the list runs oldest first, the last match is the latest.
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < versions.size(); ++i) {
        if (!versions[i].from || *versions[i].from <= day) chosen = i;
    }
    return chosen;
}

}  // namespace

ObjectNorms NormsInForce(const ObjectNorms& norms, const NormsDay& day) {
    ObjectNorms inForce = norms;
    // A single scheme stays in force even for a read older than its day.
    if (norms.schemes.size() > 1) {
        inForce.schemes = {norms.schemes[VersionOn(norms.schemes, day)]};
    }
    if (norms.earlier.empty()) return inForce;
    // The versions oldest first, the latest being the norms themselves.
    inForce.earlier.clear();
    // The current norms win when they have no day or had begun by this one; only an older read
    // goes back to the earlier versions.
    if (!norms.from || *norms.from <= day) return inForce;
    const NormsVersion& chosen = norms.earlier[VersionOn(norms.earlier, day)];
    // Only the files' norms and their dates are replaced; the details, picture and year in service
    // stay the object's own.
    inForce.files = chosen.files;
    inForce.from = chosen.from;
    inForce.madeUtc = chosen.madeUtc;
    return inForce;
}

int RejectionOfPercent(int nominal, int percentHundredths) {
    // Adding half the divisor rounds: 1201 at 8000 gives 9608000 + 5000, divided by 10000, so 961.
    return static_cast<int>((static_cast<long long>(nominal) * percentHundredths + 5000) / 10000);
}

bool HoldsHundredths(const std::vector<MeasurementWord>& results) {
    return std::ranges::any_of(results, [](MeasurementWord word) { return word.kind == ValueKind::vkThicknessHundredths; });
}

std::optional<FileVerdict> JudgeResults(const FileNorm& norm, const std::vector<MeasurementWord>& results) {
    if (!norm.nominal && !norm.rejection) return std::nullopt;
    FileVerdict verdict{norm, false, 0, 0, {}, {}};
    // The figures as fine as the results are (the settings in a block are the gauge's now,
    // not those the results were measured with).
    verdict.hundredths = HoldsHundredths(results);
    for (std::size_t i = 0; i < results.size(); ++i) {
        const MeasurementWord word = results[i];
        int value = 0;
        if (word.kind == ValueKind::vkThicknessTenths) {
            value = word.value * 10;
        } else if (word.kind == ValueKind::vkThicknessHundredths) {
            value = word.value;
        } else {
            continue;  // velocities and marks hold no thickness
        }
        // Numbered by place among all results, velocities and marks included, to agree with the
        // report's numbering.
        const int number = static_cast<int>(i) + 1;
        // Number 0 means no thickness has been met yet. The strict comparison keeps the first of
        // several equal least results.
        if (verdict.leastNumber == 0 || value < verdict.least) {
            verdict.least = value;
            verdict.leastNumber = number;
        }
        if (norm.rejection && value < *norm.rejection) {
            verdict.under.push_back(number);
        } else if (norm.rejection && norm.error && value < *norm.rejection + *norm.error) {
            verdict.withinError.push_back(number);
        }
    }
    // A file of velocities or empty marks gets no verdict, so least is always a measured thickness
    // in the one returned.
    if (verdict.leastNumber == 0) return std::nullopt;
    return verdict;
}

std::optional<WallLoss> LossOf(const FileVerdict& verdict) {
    if (!verdict.norm.nominal || verdict.least >= *verdict.norm.nominal) return std::nullopt;
    const int nominal = *verdict.norm.nominal;
    const int loss = nominal - verdict.least;
    // Half the nominal is added to round to the nearest percent: nominal 1200 and least 940 lose
    // 260, and (26000 + 600) / 1200 gives 22.
    return WallLoss{loss, (loss * 100 + nominal / 2) / nominal};
}

void AppendListLines(std::vector<std::string>& lines, std::string heading, const std::vector<std::string>& items) {
    // A verdict line stays as narrow as a printed page takes: a long list goes on in lines of its own.
    std::string line = std::move(heading);
    if (items.empty()) line += "нет";
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The comma belongs to the item before it, so a broken line ends with the comma and the
        // next starts with an item.
        std::string item = items[i] + (i + 1 < items.size() ? "," : "");
        // The 1 is the blank between items. The first item stays beside its heading whatever its
        // length, so a heading is never left alone.
        if (i > 0 && text::CharCount(line) + 1 + text::CharCount(item) > kLongestVerdictLine) {
            lines.push_back(line);
            // The continuation already ends in blanks, so no joining blank is added after it.
            line = kVerdictContinuation;
        } else if (i > 0) {
            line += ' ';
        }
        line += item;
    }
    lines.push_back(line);
}

std::vector<std::string> VerdictLines(const FileVerdict& verdict) {
    std::vector<std::string> lines;
    const FileNorm& norm = verdict.norm;
    const auto mm = [&verdict](int hundredths) { return ThicknessText(hundredths, verdict.hundredths) + " мм"; };
    // JudgeResults gives no verdict without a thickness in the norm, so the last branch can rely
    // on the rejection being set.
    if (norm.nominal && norm.rejection) {
        lines.push_back(" Номинальная толщина: " + mm(*norm.nominal) + ", отбраковочная: " + mm(*norm.rejection));
    } else if (norm.nominal) {
        lines.push_back(" Номинальная толщина: " + mm(*norm.nominal));
    } else {
        lines.push_back(" Отбраковочная толщина: " + mm(*norm.rejection));
    }
    if (norm.nominal) {
        const std::optional<WallLoss> loss = LossOf(verdict);
        lines.push_back(loss ? " Наибольшее утонение: " + mm(loss->hundredths) + " (" + std::to_string(loss->percent) +
                                   " %), результат № " + std::to_string(verdict.leastNumber)
                             : std::string(" Наибольшее утонение: нет"));
    }
    const auto numbers = [&lines](std::string heading, const std::vector<int>& found) {
        std::vector<std::string> items;
        for (const int number : found) items.push_back("№ " + std::to_string(number));
        AppendListLines(lines, std::move(heading), items);
    };
    // These lines appear whenever their limit is set, even with no numbers found, so the reader
    // sees "нет" rather than a missing line.
    if (norm.rejection) numbers(" Ниже отбраковочной толщины: ", verdict.under);
    if (norm.rejection && norm.error) numbers(" В пределах погрешности от отбраковочной: ", verdict.withinError);
    return lines;
}

}  // namespace ork::gauge
