#include "output/results_csv.h"

#include <string_view>

#include "output/results_table.h"

namespace ork::output {

namespace {

class Table {
public:
    explicit Table(const CsvFormat& format) : csv_(format) {}

    void Header() {
        for (std::size_t i = 0; i < kResultsColumns.size(); ++i) csv_.Field(kResultsColumns[i], i + 1 == kResultsColumns.size());
    }

    // The read's rows: a row a result, then a row a statistic of each file.
    void Rows(const gauge::ReadOut& read, const gauge::ObjectNorms* norms) {
        for (const std::vector<TableRow>& rows : {ResultRows(read, norms), StatisticRows(read, norms)}) {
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
                       std::span<const std::optional<gauge::ObjectNorms>> norms) {
    Table table(format);
    table.Header();
    for (std::size_t i = 0; i < reads.size(); ++i) {
        table.Rows(reads[i], i < norms.size() && norms[i] ? &*norms[i] : nullptr);
    }
    return table.Take();
}

std::string ResultsCsvHeader(const CsvFormat& format) {
    Table table(format);
    table.Header();
    return table.Take();
}

std::string ResultsCsvRows(const gauge::ReadOut& read, const CsvFormat& format, const gauge::ObjectNorms* norms) {
    CsvFormat rowsOnly = format;
    rowsOnly.byteOrderMark = false;
    Table table(rowsOnly);
    table.Rows(read, norms);
    return table.Take();
}

std::string ResultsCsv(const gauge::ReadOut& read, const CsvFormat& format, const gauge::ObjectNorms* norms) {
    Table table(format);
    table.Header();
    table.Rows(read, norms);
    return table.Take();
}

}  // namespace ork::output
