#include "output/results_csv.h"

#include <string_view>

#include "output/results_table.h"

namespace ork::output {

namespace {

class Table {
public:
    explicit Table(const CsvFormat& format) : csv_(format) {}

    void Header(bool gaugeColumn = false) {
        for (std::size_t i = 0; i < kResultsColumns.size(); ++i) {
            csv_.Field(kResultsColumns[i], !gaugeColumn && i + 1 == kResultsColumns.size());
        }
        if (gaugeColumn) csv_.Field(kGaugeColumn, true);
    }

    // The read's rows: a row a result, then a row a statistic of each file.
    void Rows(const gauge::ReadOut& read, const gauge::ObjectNorms* norms, const std::vector<std::string>* notes = nullptr) {
        for (const std::vector<TableRow>& rows : {ResultRows(read, norms, notes), StatisticRows(read, norms, notes)}) {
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
    table.Header(gaugeNotes != nullptr);
    for (std::size_t i = 0; i < reads.size(); ++i) {
        const std::vector<std::string> none;
        const std::vector<std::string>* notes =
            gaugeNotes == nullptr ? nullptr : i < gaugeNotes->size() ? &(*gaugeNotes)[i] : &none;
        table.Rows(reads[i], i < norms.size() && norms[i] ? &*norms[i] : nullptr, notes);
    }
    return table.Take();
}

std::string ResultsCsvHeader(const CsvFormat& format, bool gaugeColumn) {
    Table table(format);
    table.Header(gaugeColumn);
    return table.Take();
}

std::string ResultsCsvRows(const gauge::ReadOut& read, const CsvFormat& format, const gauge::ObjectNorms* norms,
                           const std::vector<std::string>* gaugeNotes) {
    CsvFormat rowsOnly = format;
    rowsOnly.byteOrderMark = false;
    Table table(rowsOnly);
    table.Rows(read, norms, gaugeNotes);
    return table.Take();
}

std::string ResultsCsv(const gauge::ReadOut& read, const CsvFormat& format, const gauge::ObjectNorms* norms,
                       const std::vector<std::string>* gaugeNotes) {
    Table table(format);
    table.Header(gaugeNotes != nullptr);
    table.Rows(read, norms, gaugeNotes);
    return table.Take();
}

}  // namespace ork::output
