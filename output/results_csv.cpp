/*
 * Lays reads out as CSV text: a header row, then each read's result rows followed by its statistic
 * rows, written cell by cell into one CsvWriter whose text is taken at the end. The functions that
 * build a whole table and the pair that builds it in pieces go through the same Table. Header and
 * rows are told separately of the optional gauge and point columns, so a caller working in pieces
 * must make the same choice in both calls.
 */
#include "output/results_csv.h"

#include <algorithm>
#include <string_view>

#include "output/results_table.h"

namespace ork::output {

namespace {

class Table {
public:
    explicit Table(const CsvFormat& format) : csv_(format) {}

    void Header(bool gaugeColumn = false, bool pointColumns = false) {
        std::vector<std::string_view> columns(kResultsColumns.begin(), kResultsColumns.end());
        if (pointColumns) columns.insert(columns.end(), kPointColumns.begin(), kPointColumns.end());
        // Must stay after the point columns, so that the gauge's column ends the row; the loop
        // below flags whichever column came last.
        if (gaugeColumn) columns.push_back(kGaugeColumn);
        for (std::size_t i = 0; i < columns.size(); ++i) csv_.Field(columns[i], i + 1 == columns.size());
    }

    // The read's rows: a row a result, then a row a statistic of each file.
    void Rows(const gauge::ReadOut& read, const gauge::ObjectNorms* norms, const std::vector<std::string>* notes = nullptr,
              bool pointColumns = false) {
        // Both sets of rows are built in full before the first cell is written.
        for (const std::vector<TableRow>& rows :
             {ResultRows(read, norms, notes, pointColumns), StatisticRows(read, norms, notes, pointColumns)}) {
            for (const TableRow& row : rows) {
                for (std::size_t i = 0; i < row.size(); ++i) csv_.Cell(row[i], i + 1 == row.size());
            }
        }
    }

    std::string Take() { return csv_.Take(); }

private:
    CsvWriter csv_;
};

}  // namespace

std::string ResultsCsv(std::span<const gauge::ReadOut> reads, const CsvFormat& format,
                       std::span<const std::optional<gauge::ObjectNorms>> norms,
                       const std::vector<std::vector<std::string>>* gaugeNotes) {
    Table table(format);
    // One object with point columns gives them to the whole table, as the header is written once
    // for all the reads.
    const bool pointColumns = std::ranges::any_of(norms, [](const std::optional<gauge::ObjectNorms>& n) { return n && HasPointColumns(&*n); });
    table.Header(gaugeNotes != nullptr, pointColumns);
    for (std::size_t i = 0; i < reads.size(); ++i) {
        const std::vector<std::string> none;
        // Null stands for a table without the gauge's column, so a read beyond the end of the
        // notes gets an empty list instead: with 3 reads and 2 notes, the read at i = 2 gets
        // `none`.
        const std::vector<std::string>* notes =
            gaugeNotes == nullptr ? nullptr : i < gaugeNotes->size() ? &(*gaugeNotes)[i] : &none;
        table.Rows(reads[i], i < norms.size() && norms[i] ? &*norms[i] : nullptr, notes, pointColumns);
    }
    return table.Take();
}

std::string ResultsCsvHeader(const CsvFormat& format, bool gaugeColumn, bool pointColumns) {
    Table table(format);
    table.Header(gaugeColumn, pointColumns);
    return table.Take();
}

std::string ResultsCsvRows(const gauge::ReadOut& read, const CsvFormat& format, const gauge::ObjectNorms* norms,
                           const std::vector<std::string>* gaugeNotes, bool pointColumns) {
    CsvFormat rowsOnly = format;
    // The mark belongs only at the very start of a table, where the header puts it; left on, it
    // would come again before each read's rows.
    rowsOnly.byteOrderMark = false;
    Table table(rowsOnly);
    table.Rows(read, norms, gaugeNotes, pointColumns);
    return table.Take();
}

std::string ResultsCsv(const gauge::ReadOut& read, const CsvFormat& format, const gauge::ObjectNorms* norms,
                       const std::vector<std::string>* gaugeNotes) {
    Table table(format);
    table.Header(gaugeNotes != nullptr, HasPointColumns(norms));
    table.Rows(read, norms, gaugeNotes, HasPointColumns(norms));
    return table.Take();
}

}  // namespace ork::output
