/*
 * Turns one decoded read into table rows, either one for each result or one for each mean, minimum
 * and maximum of a file. Both builders first pick the norms in force for the read, then look up
 * each file's norm in them. A row is built strictly left to right: shared cells, the value, six
 * norm cells, two optional point cells and last the optional gauge cell. Cells carry no column
 * names, so a part with nothing to say still adds its blanks; otherwise everything to its right
 * would shift.
 */
#include "output/results_table.h"

#include <algorithm>
#include <optional>
#include <string>

#include "gauge/file_statistics.h"
#include "gauge/measurement_text.h"
#include "gauge/number_format.h"
#include "output/results_csv.h"

namespace ork::output {

namespace {

using gauge::ValueKind;

// The norms a read is judged by: those in force on the day it was measured.
std::optional<gauge::ObjectNorms> InForce(const gauge::ReadOut& read, const gauge::ObjectNorms* norms) {
    return norms != nullptr ? std::optional(gauge::NormsInForceFor(*norms, read)) : std::nullopt;
}

// The pointer leads into `norms`, so that optional must outlive its use. A norm with no nominal,
// no rejection thickness and no element counts as none and gives null. `file` indexes the array
// directly and must be within it.
const gauge::FileNorm* NormOf(const std::optional<gauge::ObjectNorms>& norms, int file) {
    if (!norms) return nullptr;
    const gauge::FileNorm& norm = norms->files[static_cast<std::size_t>(file)];
    return norm.nominal || norm.rejection || !norm.element.empty() ? &norm : nullptr;
}

// The cells every row of a read begins with.
TableRow Begun(const gauge::ReadOut& read, int file) {
    return {TableCell::Moment(gauge::MeasuredAt(read)), TableCell::Text(read.header.description),
            TableCell::Text(read.header.deviceNumber), TableCell::Text(read.header.operatorName), TableCell::Whole(file)};
}

// The norm columns: the file's norm alone (`thickness` none), or with a thickness judged.
// A figure of the norms or a loss as fine as the file's results.
void AddNorms(TableRow& row, const gauge::FileNorm* norm, std::optional<int> thickness, bool hundredths) {
    const auto mm = [hundredths](std::optional<int> value) {
        return value ? TableCell::Figure(gauge::ThicknessText(*value, hundredths)) : TableCell{};
    };
    // The six blanks stand for element, nominal, rejection, loss in mm, loss in percent and
    // verdict.
    if (norm == nullptr) {
        row.resize(row.size() + 6);
        return;
    }
    row.push_back(TableCell::Text(norm->element));
    row.push_back(mm(norm->nominal));
    row.push_back(mm(norm->rejection));
    if (thickness && norm->nominal) {
        // A result thicker than the nominal counts as no loss, not a negative one.
        const int lost = std::max(0, *norm->nominal - *thickness);
        row.push_back(mm(lost));
        // Adding half the nominal before the integer division rounds to the nearest percent:
        // nominal 1200 and thickness 1130 lose 70, and (7000 + 600) / 1200 gives 6 where plain
        // division would give 5.
        row.push_back(TableCell::Whole((lost * 100 + *norm->nominal / 2) / *norm->nominal));
    } else {
        row.resize(row.size() + 2);
    }
    if (thickness && norm->rejection) {
        // Strictly under: a thickness equal to the rejection thickness is not marked.
        const bool under = *thickness < *norm->rejection;
        row.push_back(TableCell::Text(gauge::UnderRejectionWord(*norm, *thickness)).Alarmed(under));
    } else {
        row.emplace_back();
    }
}

// The point columns of a file's results, in order: each result's point and place.
std::vector<std::array<std::string, 2>> PointCells(const gauge::DecodedFile& file, const std::optional<gauge::ObjectNorms>& norms) {
    // One pair per result, blank from the start, so that every early return below still gives a
    // list ResultRows can index by result.
    std::vector<std::array<std::string, 2>> cells(file.results.size());
    const gauge::PointScheme* scheme = norms ? norms->Scheme() : nullptr;
    if (scheme == nullptr) return cells;
    const std::vector<gauge::SchemePoint>& points = scheme->files[static_cast<std::size_t>(file.number)];
    if (points.empty()) return cells;
    const gauge::PointMapping mapping = gauge::MapResults(points, file.results, file.overflowed);
    if (!mapping.mapped) return cells;
    for (const gauge::PointReading& reading : mapping.readings) {
        if (reading.result == 0) continue;  // a point the file did not reach
        // Result numbers count from 1 and cells from 0: result 3 fills cells[2].
        std::array<std::string, 2>& cell = cells[static_cast<std::size_t>(reading.result - 1)];
        if (reading.point < 0) {
            cell[0] = gauge::kOutOfSchemeWord;
        } else {
            const gauge::SchemePoint& point = points[static_cast<std::size_t>(reading.point)];
            cell = {point.name, point.place};
        }
    }
    return cells;
}

// The gauge's column at a row's end, where the table has it.
void AddGauge(std::vector<TableRow>& rows, const std::vector<std::string>* notes) {
    // A null list means the table has no gauge column; an empty one means it has, with a blank
    // unmarked cell in each row. Several notes are joined as "a; b".
    if (notes == nullptr) return;
    std::string said;
    for (const std::string& note : *notes) said += (said.empty() ? "" : "; ") + note;
    for (TableRow& row : rows) row.push_back(TableCell::Text(said).Alarmed(!said.empty()));
}

}  // namespace

bool HasPointColumns(const gauge::ObjectNorms* norms) { return norms != nullptr && !norms->schemes.empty(); }

std::vector<TableRow> ResultRows(const gauge::ReadOut& read, const gauge::ObjectNorms* norms,
                                 const std::vector<std::string>* gaugeNotes, bool pointColumns) {
    // Kept for the whole call, because each `norm` below points into it.
    const std::optional<gauge::ObjectNorms> inForce = InForce(read, norms);
    std::vector<TableRow> rows;
    for (const gauge::DecodedFile& file : read.Files()) {
        const gauge::FileNorm* norm = NormOf(inForce, file.number);
        // Settled once per file, so that its norm and loss figures are written with one precision.
        const bool hundredths = gauge::HoldsHundredths(file.results);
        const std::vector<std::array<std::string, 2>> points =
            pointColumns ? PointCells(file, inForce) : std::vector<std::array<std::string, 2>>{};
        const auto addPoint = [&](TableRow& row, std::size_t i) {
            if (!pointColumns) return;
            row.push_back(TableCell::Text(points[i][0]));
            row.push_back(TableCell::Text(points[i][1]));
        };
        for (std::size_t i = 0; i < file.results.size(); ++i) {
            const gauge::MeasurementWord word = file.results[i];
            TableRow row = Begun(read, file.number);
            row.push_back(TableCell::Whole(static_cast<std::int64_t>(i + 1)));
            if (word.kind == ValueKind::vkNone) {
                row.push_back(TableCell::Text(kNoValueKind));
                // Seven cells are set by now; the resize adds eight blanks for the value, the unit
                // and the six norm columns, so the point cells land in columns 16 and 17.
                row.resize(kResultsColumns.size());
                addPoint(row, i);
                rows.push_back(std::move(row));
                continue;
            }
            // "12.3 мм": the report's figure and unit.
            const std::string shown = gauge::MeasurementToText(word.kind, word.value);
            const std::size_t blank = shown.find(' ');
            const bool thickness = word.kind != ValueKind::vkVelocity;
            // Tenths are raised to hundredths, the unit the norms are compared in: 123 (12.3 mm)
            // becomes 1230, which is under a rejection thickness of 1250.
            const int value = word.kind == ValueKind::vkThicknessTenths ? word.value * 10 : word.value;
            const bool under = thickness && norm != nullptr && norm->rejection && value < *norm->rejection;
            row.push_back(TableCell::Text(thickness ? kThicknessKind : kVelocityKind));
            row.push_back(TableCell::Figure(shown.substr(0, blank)).Alarmed(under));
            // The check is needed because npos + 1 wraps to 0, and substr would then repeat the
            // whole figure as the unit.
            row.push_back(TableCell::Text(blank == std::string::npos ? std::string() : shown.substr(blank + 1)));
            AddNorms(row, thickness ? norm : nullptr, value, hundredths);
            addPoint(row, i);
            rows.push_back(std::move(row));
        }
    }
    AddGauge(rows, gaugeNotes);
    return rows;
}

std::vector<TableRow> StatisticRows(const gauge::ReadOut& read, const gauge::ObjectNorms* norms,
                                    const std::vector<std::string>* gaugeNotes, bool pointColumns) {
    const std::optional<gauge::ObjectNorms> inForce = InForce(read, norms);
    std::vector<TableRow> rows;
    // Builds a statistic row in the columns of a result row, its number cell blank because the
    // figure is the whole file's. `judged` is the thickness held against the norm; without it the
    // loss and verdict stay blank while the element, nominal and rejection thickness still show.
    const auto add = [&](int file, const char* kind, const std::string& figure, const char* unit, const gauge::FileNorm* norm,
                         std::optional<int> judged, bool hundredths) {
        TableRow row = Begun(read, file);
        row.emplace_back();
        row.push_back(TableCell::Text(kind));
        row.push_back(TableCell::Figure(figure));
        row.push_back(TableCell::Text(unit));
        AddNorms(row, norm, judged, hundredths);
        // A statistic belongs to no point, but the blanks keep the gauge cell in its column.
        if (pointColumns) row.resize(row.size() + kPointColumns.size());
        rows.push_back(std::move(row));
    };
    for (const gauge::DecodedFile& file : read.Files()) {
        const gauge::FileStatistics statistics = gauge::StatisticsOf(file.results);
        const gauge::QuantityStats& t = statistics.thickness;
        const gauge::QuantityStats& v = statistics.velocity;
        if (t.count > 0) {
            const gauge::FileNorm* norm = NormOf(inForce, file.number);
            const bool hundredths = gauge::HoldsHundredths(file.results);
            add(file.number, "толщина: среднее", gauge::ThicknessMeanText(t), "мм", norm, std::nullopt, hundredths);
            // The least thickness carries the greatest loss of the file.
            add(file.number, "толщина: минимум", gauge::ThicknessMinText(t), "мм", norm, t.min, hundredths);
            add(file.number, "толщина: максимум", gauge::ThicknessMaxText(t), "мм", norm, std::nullopt, hundredths);
        }
        // A quantity the file never measured gets no rows, rather than rows of empty statistics.
        if (v.count > 0) {
            add(file.number, "скорость: среднее", gauge::VelocityMeanText(v), "м/с", nullptr, std::nullopt, false);
            add(file.number, "скорость: минимум", gauge::VelocityMinText(v), "м/с", nullptr, std::nullopt, false);
            add(file.number, "скорость: максимум", gauge::VelocityMaxText(v), "м/с", nullptr, std::nullopt, false);
        }
    }
    AddGauge(rows, gaugeNotes);
    return rows;
}

}  // namespace ork::output
