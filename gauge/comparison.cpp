/*
 * Turns two reads into one comparison per file, then words that comparison as lines for a report.
 * CompareReads matches files by number, takes the loss of the least thickness, then adds point
 * rates (by scheme name or by result order) and a long-term rate. The greatest rate becomes the
 * governing one, from which the remaining life and the next date are reckoned. ComparisonLines
 * computes little itself and relies on what CompareReads settled, such as thickness counts above
 * zero. Thicknesses are held in hundredths of a millimetre and rates in millimetres a year.
 */
#include "gauge/comparison.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gauge/number_format.h"

namespace ork::gauge {

namespace {

// Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar).
long DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so that a leap day comes last and January and February belong
    // to the year before. 1970-01-01 becomes day 306 of year 1969, which the steps below bring to
    // 0.
    year -= month <= 2 ? 1 : 0;
    // Integer division truncates towards zero, so a negative year is shifted first: year -1 gives
    // era -1, not 0, and yearOfEra stays within 0..399 as its unsigned type needs.
    const long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May.
    const unsigned dayOfYear = (153 * static_cast<unsigned>(month + (month > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(day) - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long>(dayOfEra) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based year; `time` lends the hour, minute and
// second and its own date is overwritten.
LocalTime CivilFromDays(long days, const LocalTime& time) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // The leap days are taken out before dividing by 365. On the last day of an era, 146096, this
    // gives 145999 / 365 = 399; without the last term it would give 400, a year past the era.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    LocalTime date = time;
    date.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // The month must be known by now: January and February go back to the next calendar year,
    // undoing the shift made in DaysFromCivil.
    date.year = static_cast<int>(static_cast<long>(yearOfEra) + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

double SecondsOfDay(const LocalTime& t) { return t.hour * 3600.0 + t.minute * 60.0 + t.second; }

// Brings both thickness units to hundredths, so that reads taken at different resolutions compare:
// 87 tenths become 870. A result of another kind gives nothing, which callers record as
// unmeasured.
std::optional<int> Thickness(MeasurementWord word) {
    if (word.kind == ValueKind::vkThicknessTenths) return word.value * 10;
    if (word.kind == ValueKind::vkThicknessHundredths) return word.value;
    return std::nullopt;
}

}  // namespace

double DaysBetween(const LocalTime& from, const LocalTime& to) {
    const long days = DaysFromCivil(to.year, to.month, to.day) - DaysFromCivil(from.year, from.month, from.day);
    // The second term may be negative: from 18:00 to 06:00 the next day is 1 - 0.5 = 0.5 days. The
    // whole result is negative when `to` is the earlier.
    return static_cast<double>(days) + (SecondsOfDay(to) - SecondsOfDay(from)) / 86400.0;
}

LocalTime AddDays(const LocalTime& date, long days) {
    // Going through the day count settles month ends and leap years: 2024-02-28 plus 2 days is
    // 2024-03-01.
    return CivilFromDays(DaysFromCivil(date.year, date.month, date.day) + days, date);
}

std::string PointLabel(int number, const std::string& name) { return name.empty() ? std::to_string(number) : name; }

namespace {

// The file's points compared by the schemes' names: each pair of points with a thickness in
// both reads compared, a pair where either has none kept with what the other holds.
void CompareByName(FileComparison& c, const DecodedFile& a, const DecodedFile& b, const std::vector<SchemePoint>& pointsA,
                   const std::vector<SchemePoint>& pointsB, double years) {
    // Set even if no pair turns out to have two thicknesses, so that ComparisonLines still lists
    // the added, removed and out-of-scheme points.
    c.byName = true;
    const PointMapping mapA = MapResults(pointsA, a.results);
    const PointMapping mapB = MapResults(pointsB, b.results);
    c.outOfSchemeA = mapA.outOfScheme;
    c.outOfSchemeB = mapB.outOfScheme;
    PointPairs pairs = PairPoints(pointsA, pointsB);
    c.addedPoints = std::move(pairs.added);
    c.removedPoints = std::move(pairs.removed);
    // Each pair holds a place in A's scheme and one in B's, and the readings are looked up by
    // those same places. A point that moved within the scheme is therefore still compared with
    // itself.
    for (const auto& [ia, ib] : pairs.paired) {
        const PointReading& ra = mapA.readings[static_cast<std::size_t>(ia)];
        const PointReading& rb = mapB.readings[static_cast<std::size_t>(ib)];
        const std::string& name = pointsB[static_cast<std::size_t>(ib)].name;
        if (!ra.hundredths || !rb.hundredths) {
            c.unmeasured.push_back({ib + 1, ra.hundredths, rb.hundredths, name});
            continue;
        }
        // A positive rate is thinning: 870 to 850 over 2 years is 20 / 100 / 2 = 0.10 mm a year.
        const PointComparison point{ib + 1, *ra.hundredths, *rb.hundredths, (*ra.hundredths - *rb.hundredths) / 100.0 / years, name};
        c.points.push_back(point);
        // The first of equal rates is kept. The fastest may be zero or negative when no point
        // thinned, so its presence alone does not mean a loss.
        if (!c.fastestPoint || point.rate > c.fastestPoint->rate) c.fastestPoint = point;
    }
}

const std::vector<SchemePoint>* PointsOf(const PointScheme* scheme, int file) {
    // No scheme and a scheme without points for this file both give nullptr, which sends
    // CompareReads to matching by result order.
    if (scheme == nullptr) return nullptr;
    const std::vector<SchemePoint>& points = scheme->files[static_cast<std::size_t>(file)];
    return points.empty() ? nullptr : &points;
}

}  // namespace

std::vector<FileComparison> CompareReads(const ReadOut& older, const ReadOut& newer, const ObjectNorms* norms,
                                         const PointScheme* olderScheme, const PointScheme* newerScheme) {
    std::vector<FileComparison> comparisons;
    const std::vector<DecodedFile> filesA = older.Files();
    const std::vector<DecodedFile> filesB = newer.Files();
    // Between the measurements, not the downloads: the day typed in "Дата и время" where
    // there is one.
    const LocalTime measuredA = MeasuredAt(older);
    const LocalTime measuredB = MeasuredAt(newer);
    const double days = DaysBetween(measuredA, measuredB);
    for (const DecodedFile& b : filesB) {
        // Files are matched by number, not by place, since either read may lack some. The output
        // follows the newer read's order.
        const auto a = std::find_if(filesA.begin(), filesA.end(), [&b](const DecodedFile& f) { return f.number == b.number; });
        if (a == filesA.end()) continue;
        FileComparison c;
        c.file = b.number;
        c.a = StatisticsOf(a->results).thickness;
        c.b = StatisticsOf(b.results).thickness;
        // Without a thickness on both sides there is no least to subtract. Skipping here also
        // keeps the counts above zero for the means in ComparisonLines.
        if (c.a.count == 0 || c.b.count == 0) continue;
        c.years = days / kDaysAYear;
        c.shortInterval = days < kShortIntervalDays;
        // Only the divisor is raised to a day; c.years keeps the true interval for display. A loss
        // of 0.05 mm within half a day is thus rated over one day, about 18.26 mm a year, and a
        // zero interval divides nothing by zero.
        const double years = std::max(c.years, 1.0 / kDaysAYear);  // reads of one day: per day
        // The two minima may come from different points, so this is the loss of the file's least
        // and not of one spot.
        c.lossOfLeast = c.a.min - c.b.min;
        c.rateByLeast = c.lossOfLeast / 100.0 / years;
        c.governingRate = c.rateByLeast;
        c.overflowed = a->overflowed || b.overflowed;
        // An overflowed file never counts as the same, even with equal numbers of results, because
        // its order says nothing of which point is which.
        c.sameCount = a->results.size() == b.results.size() && !c.overflowed;
        const std::vector<SchemePoint>* pointsA = PointsOf(olderScheme, c.file);
        const std::vector<SchemePoint>* pointsB = PointsOf(newerScheme, c.file);
        // Names take precedence over counts: with points in both schemes the result-by-result
        // branch is not tried, even if the counts agree.
        if (pointsA != nullptr && pointsB != nullptr && !c.overflowed) {
            CompareByName(c, *a, b, *pointsA, *pointsB, years);
            // The least may hide a faster loss elsewhere: a thick point can thin quickly while the
            // minimum stands still.
            if (c.fastestPoint) c.governingRate = std::max(c.governingRate, c.fastestPoint->rate);
        } else if (c.sameCount) {
            for (std::size_t i = 0; i < b.results.size(); ++i) {
                const auto ta = Thickness(a->results[i]);
                const auto tb = Thickness(b.results[i]);
                if (!ta || !tb) {
                    c.unmeasured.push_back({static_cast<int>(i) + 1, ta, tb});
                    continue;
                }
                const PointComparison point{static_cast<int>(i) + 1, *ta, *tb, (*ta - *tb) / 100.0 / years};
                c.points.push_back(point);
                if (!c.fastestPoint || point.rate > c.fastestPoint->rate) c.fastestPoint = point;
            }
            if (c.fastestPoint) c.governingRate = std::max(c.governingRate, c.fastestPoint->rate);
        }
        const FileNorm* norm = norms != nullptr ? &norms->files[static_cast<std::size_t>(c.file)] : nullptr;
        if (norm != nullptr && norm->nominal && norms->inService) {
            const LocalTime entered{*norms->inService, 7, 1, 0, 0, 0};
            // Less than a year of service says little of a rate, and would make a remaining
            // life of months out of a thin wall's first weeks.
            const double service = DaysBetween(entered, measuredB) / kDaysAYear;
            if (service >= 1.0) {
                // With a nominal of 1000, a least of 850 and 10 years of service this is 1.50 / 10
                // = 0.15 mm a year. It does not depend on the older read.
                c.longTermRate = (*norm->nominal - c.b.min) / 100.0 / service;
                c.governingRate = std::max(c.governingRate, *c.longTermRate);
            } else {
                c.serviceTooShort = true;
            }
        }
        if (norm != nullptr && norm->rejection) {
            // A least exactly at the rejection thickness is not under it: with a positive rate its
            // remaining life is 0 and the next inspection falls on B's own date.
            c.underRejection = c.b.min < *norm->rejection;
            // A rate of zero or below gives no finite life, so remainingYears stays empty and the
            // division is never by zero.
            if (!c.underRejection && c.governingRate > 0) {
                c.remainingYears = (c.b.min - *norm->rejection) / 100.0 / c.governingRate;
                c.beyondReckoning = *c.remainingYears > kMostYearsReckoned;
                if (!c.beyondReckoning) {
                    // A least of 850, a rejection thickness of 600 and a rate of 0.25 give 10
                    // years; half of that is 1826.25 days, rounded to 1826.
                    c.nextInspection = AddDays(measuredB, std::lround(*c.remainingYears / 2 * kDaysAYear));
                }
            }
        }
        comparisons.push_back(std::move(c));
    }
    return comparisons;
}

namespace {

std::string Millimetres(int hundredths) { return ThicknessText(hundredths, true) + " мм"; }

}  // namespace

std::vector<ComparisonLine> ComparisonLines(const FileComparison& c, const FileNorm* norm) {
    std::vector<ComparisonLine> lines;
    std::string heading = " Файл " + std::to_string(c.file);
    if (norm != nullptr && !norm->element.empty()) heading += " — " + norm->element;
    lines.push_back({heading});
    lines.push_back({" Интервал между чтениями: " + text::FixedText(c.years, 2) + " г."});
    if (c.shortInterval) lines.push_back({" Интервал короче 30 дней: скорости по нему мало что говорят", true});
    // A wall that grew between the reads gained, not lost.
    lines.push_back({" Наименьшая толщина: " + Millimetres(c.a.min) + " → " + Millimetres(c.b.min) +
                     (c.lossOfLeast < 0 ? ", прирост " + Millimetres(-c.lossOfLeast) : ", потеря " + Millimetres(c.lossOfLeast))});
    // The cast comes before the division to keep the fraction: a sum of 1741 over 2 results is
    // 8.705 mm, hence three decimals in the line below.
    const auto mean = [](const QuantityStats& s) { return static_cast<double>(s.sum) / s.count / 100.0; };
    lines.push_back({" Средняя толщина: " + text::FixedText(mean(c.a), 3) + " мм → " + text::FixedText(mean(c.b), 3) + " мм"});
    lines.push_back({" Скорость утонения по наименьшей: " + text::FixedText(c.rateByLeast, 2) + " мм/год"});
    // An empty list writes no line, so a head never stands without items. These lines carry no
    // alarm.
    const auto names = [&lines](std::string head, const std::vector<std::string>& list) {
        if (list.empty()) return;
        std::vector<std::string> said;
        AppendListLines(said, std::move(head), list);
        for (std::string& line : said) lines.push_back({std::move(line)});
    };
    const auto numbers = [&names](std::string head, const std::vector<int>& list) {
        std::vector<std::string> items;
        for (const int number : list) items.push_back("№ " + std::to_string(number));
        names(std::move(head), items);
    };
    if (c.byName) {
        lines.push_back({" Точки сопоставлены по схеме, по названиям"});
        names(" Новые точки: ", c.addedPoints);
        names(" Точки, которых больше нет в схеме: ", c.removedPoints);
        numbers(" Вне схемы в A, не сравниваются: ", c.outOfSchemeA);
        numbers(" Вне схемы в B, не сравниваются: ", c.outOfSchemeB);
    }
    // Tested before the counts: overflow also clears sameCount, and the line about differing
    // numbers of results would then give the wrong reason.
    if (c.overflowed) {
        lines.push_back({" Память файла переполнялась: порядок результатов не тот, что при измерении; по точкам не сравнивается"});
    } else if (c.byName) {
        if (c.fastestPoint && c.fastestPoint->rate > 0) {
            lines.push_back({" Наибольшая скорость в точке: " + text::FixedText(c.fastestPoint->rate, 2) + " мм/год, точка " +
                             c.fastestPoint->name});
        } else if (c.fastestPoint) {
            lines.push_back({" Наибольшая скорость в точке: утонение не выявлено"});
        }
    } else if (!c.sameCount) {
        lines.push_back({" Число результатов в чтениях разное: по точкам не сравнивается"});
    } else if (c.fastestPoint && c.fastestPoint->rate <= 0) {
        lines.push_back({" Наибольшая скорость в точке: утонение не выявлено"});
    } else if (c.fastestPoint) {
        lines.push_back({" Наибольшая скорость в точке: " + text::FixedText(c.fastestPoint->rate, 2) + " мм/год, № " +
                         std::to_string(c.fastestPoint->number)});
    }
    if (c.longTermRate) lines.push_back({" Скорость с ввода в эксплуатацию: " + text::FixedText(*c.longTermRate, 2) + " мм/год"});
    if (c.serviceTooShort) lines.push_back({" Скорость с ввода в эксплуатацию не рассчитана: в эксплуатации меньше года"});
    if (c.governingRate <= 0) {
        lines.push_back({" Утонение не выявлено"});
    } else {
        lines.push_back({" Расчётная скорость утонения: " + text::FixedText(c.governingRate, 2) + " мм/год"});
    }
    if (c.underRejection) {
        // The order of these branches matters. A life beyond reckoning still has remainingYears
        // set but no nextInspection, so it must be caught before the last branch, which
        // dereferences the date.
        lines.push_back({" Наименьшая толщина ниже отбраковочной: остаточный ресурс исчерпан", true});
    } else if (c.beyondReckoning) {
        lines.push_back({" Остаточный ресурс: " + std::string(kBeyondReckoningLife)});
        lines.push_back({" Следующее обследование: " + std::string(kBeyondReckoningNext)});
    } else if (c.remainingYears) {
        lines.push_back({" Остаточный ресурс: " + text::FixedText(*c.remainingYears, 1) + " г.", *c.remainingYears < 1.0});
        lines.push_back({" Следующее обследование: " + DateText(*c.nextInspection)});
    }
    return lines;
}

}  // namespace ork::gauge
