#include "output/results_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "gauge/file_statistics.h"
#include "output/comparison_csv.h"
#include "output/file_chart.h"
#include "output/results_table.h"
#include "output/sheet_pages.h"
#include "gauge/measurement_text.h"
#include "gauge/utf8.h"
#include "platform/atomic_file.h"
#include "platform/own_files.h"
#include "platform/utf8_paths.h"

#if !defined(_WIN32)
#include <locale.h>
#endif

namespace ork::output {

namespace {

using gauge::ValueKind;

constexpr const char* kResultsSheet = "Результаты";
constexpr const char* kStatisticsSheet = "Статистика";
constexpr const char* kChartsSheet = "Графики";

// The number format of a figure as the report writes it: as many decimals as it has.
const char* FormatOfDecimals(std::size_t decimals) {
    constexpr const char* kFormats[] = {"0", "0.0", "0.00", "0.000"};
    return kFormats[std::min<std::size_t>(decimals, 3)];
}

std::size_t DecimalsOf(std::string_view figure) {
    const std::size_t point = figure.find('.');
    return point == std::string_view::npos ? 0 : figure.size() - point - 1;
}

// The figure's value, read with a full stop whatever the program's locale (the report writes
// one; a Qt program on a Russian desktop runs under a comma).
double ValueOf(std::string_view figure) {
    double value = 0;
    std::from_chars(figure.data(), figure.data() + figure.size(), value);
    return value;
}

// The library writes its numbers with the C library's printf, which follows the locale: under
// a Qt program on a Russian desktop 8.5 would go into the sheet as "8,5", which no spreadsheet
// reads as a number. While a workbook is written, this thread writes numbers as C does. (The
// library as built for Windows writes numbers with its own writer, free of any locale.)
class NumbersInTheCLocale {
public:
    NumbersInTheCLocale();
    ~NumbersInTheCLocale();
    NumbersInTheCLocale(const NumbersInTheCLocale&) = delete;
    NumbersInTheCLocale& operator=(const NumbersInTheCLocale&) = delete;

#if !defined(_WIN32)
private:
    locale_t c_;
    locale_t previous_ = static_cast<locale_t>(nullptr);
#endif
};

#if defined(_WIN32)
NumbersInTheCLocale::NumbersInTheCLocale() = default;
NumbersInTheCLocale::~NumbersInTheCLocale() = default;
#else
NumbersInTheCLocale::NumbersInTheCLocale() : c_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))) {
    if (c_ != static_cast<locale_t>(nullptr)) previous_ = uselocale(c_);
}
NumbersInTheCLocale::~NumbersInTheCLocale() {
    if (c_ == static_cast<locale_t>(nullptr)) return;
    uselocale(previous_);
    freelocale(c_);
}
#endif

class Workbook {
public:
    Workbook(const std::string& path, const WorkbookLimits& given) : limits(given) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;  // rows written in order, none kept
        book_ = workbook_new_opt(path.c_str(), &options);
    }
    ~Workbook() {
        if (book_ != nullptr) workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    bool ok() const { return book_ != nullptr; }
    lxw_workbook* get() const { return book_; }
    lxw_error Close() {
        const lxw_error error = workbook_close(book_);
        book_ = nullptr;
        return failed_ != LXW_NO_ERROR ? failed_ : error;
    }

    // Every call into the library is checked: the first failure is kept, and the workbook then
    // fails whole (no file is left), whatever was written after it.
    void Check(lxw_error error) {
        if (failed_ == LXW_NO_ERROR) failed_ = error;
    }
    // A sheet printed on A4 landscape with the margins the page plans count with.
    lxw_worksheet* AddSheet(const std::string& name) {
        lxw_worksheet* sheet = workbook_add_worksheet(book_, name.c_str());
        if (sheet == nullptr) {
            Check(LXW_ERROR_SHEETNAME_ALREADY_USED);
            return nullptr;
        }
        constexpr std::uint8_t kA4 = 9;
        worksheet_set_paper(sheet, kA4);
        worksheet_set_landscape(sheet);
        worksheet_set_margins(sheet, 0.5, 0.5, 0.6, 0.6);
        return sheet;
    }
    // A text as a cell holds it: invalid UTF-8 (a damaged read's) replaced, a text longer than
    // a cell holds cut with "…"; each said in the notes.
    void String(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, std::string_view text, lxw_format* format = nullptr) {
        if (sheet == nullptr) return;
        const std::string cell = CellText(text);
        Check(worksheet_write_string(sheet, row, column, cell.c_str(), format));
    }
    void Number(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, double value, lxw_format* format) {
        if (sheet != nullptr) Check(worksheet_write_number(sheet, row, column, value, format));
    }
    void DateTime(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, lxw_datetime when, lxw_format* format) {
        if (sheet != nullptr) Check(worksheet_write_datetime(sheet, row, column, &when, format));
    }
    // What was changed to be written, a line each.
    std::vector<std::string> Notes() const {
        std::vector<std::string> notes;
        if (cut_ > 0) {
            notes.push_back(std::to_string(cut_) + " text(s) longer than a cell holds (" + std::to_string(limits.cellChars) +
                            " characters) were cut, ending with \"…\"");
        }
        if (replaced_ > 0) {
            notes.push_back(std::to_string(replaced_) + " text(s) that were not valid UTF-8 had their invalid bytes replaced");
        }
        return notes;
    }

    WorkbookLimits limits;

    // A format of `numFormat`, red-filled when `red`; one of each, kept by the workbook.
    lxw_format* Format(const char* numFormat, bool red = false) {
        for (const auto& [key, format] : formats_) {
            if (key.first == numFormat && key.second == red) return format;
        }
        lxw_format* format = workbook_add_format(book_);
        if (numFormat[0] != '\0') format_set_num_format(format, numFormat);
        if (red) {
            format_set_bg_color(format, 0xFF9999);
            format_set_pattern(format, LXW_PATTERN_SOLID);
        }
        formats_.push_back({{numFormat, red}, format});
        return format;
    }

private:
    std::string CellText(std::string_view text) {
        std::string cell;
        if (text::IsValidUtf8(text)) {
            cell = text;
        } else {
            ++replaced_;
            cell = text::ValidUtf8(text);
        }
        if (text::CharCount(cell) > limits.cellChars) {
            ++cut_;
            cell = std::string(text::FirstChars(cell, limits.cellChars - 1)) + "…";
        }
        return cell;
    }

    lxw_workbook* book_ = nullptr;
    std::vector<std::pair<std::pair<std::string, bool>, lxw_format*>> formats_;
    lxw_error failed_ = LXW_NO_ERROR;
    std::size_t cut_ = 0;
    std::size_t replaced_ = 0;
};

struct Column {
    const char* title;
    double width;
};

// A column's width in widths of the digit "0": wide enough for its title in bold (letters are
// wider than digits) and for `width`, what its values need.
double WidthFor(const Column& column) {
    const auto letters = std::ranges::count_if(std::string_view(column.title), [](char c) { return (c & 0xC0) != 0x80; });
    return std::max(column.width, static_cast<double>(letters) * 1.2 + 2);
}

void Header(Workbook& book, lxw_worksheet* sheet, std::span<const Column> columns) {
    lxw_format* bold = book.Format("");
    format_set_bold(bold);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto column = static_cast<lxw_col_t>(i);
        worksheet_set_column(sheet, column, column, WidthFor(columns[i]), nullptr);
        book.String(sheet, 0, column, columns[i].title, bold);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    // Printed as a protocol is: the header on each page, every column on one page where its
    // text stays 8 pt or larger, else over pages that each repeat the date and description.
    worksheet_repeat_rows(sheet, 0, 0);
    std::vector<double> widths;
    for (const Column& column : columns) widths.push_back(ColumnPixels(WidthFor(column)));
    constexpr std::size_t kRepeated = 2;
    // A little room kept: printers round a column's width their own way.
    const ColumnPages pages = PlanColumnPages(widths, kLandscapeWidthPixels * 0.97, kRepeated);
    worksheet_set_print_scale(sheet, static_cast<std::uint16_t>(pages.scale));
    if (!pages.breaks.empty()) {
        std::vector<lxw_col_t> breaks(pages.breaks.begin(), pages.breaks.end());
        breaks.push_back(0);  // the list's end
        book.Check(worksheet_set_v_pagebreaks(sheet, breaks.data()));
        if (pages.repeated > 0) book.Check(worksheet_repeat_columns(sheet, 0, static_cast<lxw_col_t>(pages.repeated - 1)));
    }
}

// The filter over the header and the rows written.
void Filter(lxw_worksheet* sheet, std::span<const Column> columns, lxw_row_t rows) {
    worksheet_autofilter(sheet, 0, 0, std::max<lxw_row_t>(rows, 1), static_cast<lxw_col_t>(columns.size() - 1));
}

lxw_datetime DateTimeOf(const gauge::LocalTime& t) {
    return {t.year, t.month, t.day, t.hour, t.minute, static_cast<double>(t.second)};
}

// A date and time ("14.12.2026 10:30:05") needs 21; descriptions and names are given room.
constexpr Column kResultColumns[] = {
    {"Дата и время", 21}, {"Описание", 24}, {"Номер прибора", 0}, {"Оператор", 16}, {"Файл", 0}, {"№", 6},
    {"Вид", 10}, {"Значение", 0}, {"Единица", 0}, {"Элемент", 16}, {"Номинальная толщина", 0},
    {"Отбраковочная толщина", 0}, {"Утонение (мм)", 0}, {"Утонение (%)", 0}, {"Ниже отбраковочной", 0},
};

// The points' columns, where a table has them, and the gauge's, once a gauge is registered.
constexpr Column kPointColumnsOfResults[] = {{"Точка", 8}, {"Место", 24}};
constexpr Column kGaugeColumnOfResults = {"Поверка прибора", 26};

constexpr Column kStatisticsColumns[] = {
    {"Дата и время", 21}, {"Описание", 24}, {"Файл", 0}, {"Величина", 0}, {"Среднее", 0}, {"Минимум", 0},
    {"Максимум", 0}, {"Единица", 0},
};

const gauge::FileNorm* NormOf(const std::optional<gauge::ObjectNorms>* norms, int file) {
    if (norms == nullptr || !*norms) return nullptr;
    const gauge::FileNorm& norm = (**norms).files[static_cast<std::size_t>(file)];
    return norm.nominal || norm.rejection || !norm.element.empty() ? &norm : nullptr;
}

// Rows under a header on a sheet of its own, going on to "<name> (2)", "<name> (3)"… with the
// header again once a sheet holds as many rows as a sheet can.
class RowSheet {
public:
    RowSheet(Workbook& book, std::string name, std::span<const Column> columns, bool pointColumns = false)
        : book_(book), name_(std::move(name)), columns_(columns), pointColumns_(pointColumns) {
        Open();
    }
    bool PointColumns() const { return pointColumns_; }
    // Where the next row goes.
    std::pair<lxw_worksheet*, lxw_row_t> Next() {
        if (row_ >= book_.limits.sheetRows) {
            Finish();
            Open();
        }
        return {sheet_, row_++};
    }
    // The filter over the last sheet's rows (the full ones have theirs).
    void Finish() {
        if (sheet_ != nullptr) Filter(sheet_, columns_, row_ - 1);
    }

private:
    void Open() {
        ++sheets_;
        sheet_ = book_.AddSheet(sheets_ == 1 ? name_ : name_ + " (" + std::to_string(sheets_) + ")");
        if (sheet_ != nullptr) Header(book_, sheet_, columns_);
        row_ = 1;
    }

    Workbook& book_;
    std::string name_;
    std::span<const Column> columns_;
    bool pointColumns_ = false;
    lxw_worksheet* sheet_ = nullptr;
    lxw_row_t row_ = 1;
    int sheets_ = 0;
};

// A read's rows on "Результаты".
void WriteCell(Workbook& book, lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const TableCell& cell);

// A read's rows on "Результаты": the results table's, as the CSV has them.
void WriteResults(Workbook& book, RowSheet& rows, const WorkbookRead& next) {
    const std::vector<std::string>* gaugeNotes = next.gaugeNotes ? &*next.gaugeNotes : nullptr;
    for (const TableRow& cells : ResultRows(next.read, next.norms ? &*next.norms : nullptr, gaugeNotes, rows.PointColumns())) {
        const auto [sheet, row] = rows.Next();
        for (lxw_col_t column = 0; column < cells.size(); ++column) WriteCell(book, sheet, row, column, cells[column]);
    }
}

// A read's rows on "Статистика".
void WriteStatistics(Workbook& book, RowSheet& rows, const gauge::ReadOut& read) {
    lxw_format* dateTime = book.Format("dd.mm.yyyy hh:mm:ss");
    {
        lxw_datetime when = DateTimeOf(gauge::MeasuredAt(read));
        for (const gauge::DecodedFile& file : read.Files()) {
            const gauge::FileStatistics statistics = gauge::StatisticsOf(file.results);
            const struct {
                const char* quantity;
                const gauge::QuantityStats& stats;
                std::string mean, least, greatest;
                const char* unit;
            } quantities[] = {
                {"толщина", statistics.thickness, gauge::ThicknessMeanText(statistics.thickness),
                 gauge::ThicknessMinText(statistics.thickness), gauge::ThicknessMaxText(statistics.thickness), "мм"},
                {"скорость", statistics.velocity, gauge::VelocityMeanText(statistics.velocity),
                 gauge::VelocityMinText(statistics.velocity), gauge::VelocityMaxText(statistics.velocity), "м/с"},
            };
            for (const auto& q : quantities) {
                if (q.stats.count == 0) continue;
                const auto [sheet, row] = rows.Next();
                book.DateTime(sheet, row, 0, when, dateTime);
                book.String(sheet, row, 1, read.header.description.c_str(), nullptr);
                book.Number(sheet, row, 2, file.number, book.Format("0"));
                book.String(sheet, row, 3, q.quantity, nullptr);
                lxw_col_t column = 4;
                for (const std::string* figure : {&q.mean, &q.least, &q.greatest}) {
                    book.Number(sheet, row, column++, ValueOf(*figure), book.Format(FormatOfDecimals(DecimalsOf(*figure))));
                }
                book.String(sheet, row, 7, q.unit, nullptr);
            }
        }
    }
}

// A line of a chart: a column of the figures beside it, named.
// How a chart's line looks: results marked at each point (an earlier read's in grey), the
// norms plain and dashed, the rejection thickness in red as the danger it marks.
enum class LineLook { kResults, kEarlierResults, kNominal, kRejection };

struct ChartLine {
    lxw_col_t column;
    std::string name;
    bool shown;
    LineLook look;
};

void SetLook(lxw_chart_series* series, LineLook look) {
    constexpr lxw_color_t kGrey = 0x808080;
    constexpr lxw_color_t kRed = 0xC00000;
    lxw_chart_line line{};
    line.width = 1.5;
    switch (look) {
    case LineLook::kResults:
        return;  // the spreadsheet's own first colour
    case LineLook::kEarlierResults:
        line.color = kGrey;
        break;
    case LineLook::kNominal:
        line.color = kGrey;
        line.dash_type = LXW_CHART_LINE_DASH_DASH;
        break;
    case LineLook::kRejection:
        line.color = kRed;
        line.dash_type = LXW_CHART_LINE_DASH_DASH;
        break;
    }
    chart_series_set_line(series, &line);
    if (look == LineLook::kEarlierResults) {
        lxw_chart_line edge{};
        edge.color = kGrey;
        chart_series_set_marker_line(series, &edge);
    } else {
        chart_series_set_marker_type(series, LXW_CHART_MARKER_NONE);
    }
}

// A thickness result in hundredths; nothing for a "метка" or a velocity.
std::optional<int> HundredthsOf(const gauge::MeasurementWord& word) {
    if (word.kind == ValueKind::vkThicknessTenths) return word.value * 10;
    if (word.kind == ValueKind::vkThicknessHundredths) return word.value;
    return std::nullopt;
}

// Each file's chart and figures begin a page: no chart crosses a page's end (the sheet prints
// at full size, where a chart is less tall than a page).
void BreakBeforeCharts(Workbook& book, lxw_worksheet* sheet, std::span<const std::size_t> tops) {
    const std::vector<std::size_t> found = ChartPageBreaks(tops);
    if (found.empty()) return;
    std::vector<lxw_row_t> breaks(found.begin(), found.end());
    breaks.push_back(0);  // the list's end
    book.Check(worksheet_set_h_pagebreaks(sheet, breaks.data()));
}

// The thickness range a chart shows, in hundredths, and the resolution its axis is written in.
struct ChartRange {
    std::int32_t least = std::numeric_limits<std::int32_t>::max();
    std::int32_t greatest = std::numeric_limits<std::int32_t>::min();
    bool hundredths = false;
    int count = 0;  // results along the number axis

    void Take(std::optional<int> hundredthsValue) {
        if (!hundredthsValue) return;
        least = std::min(least, *hundredthsValue);
        greatest = std::max(greatest, *hundredthsValue);
    }
};

// A chart of thickness against the number at `top`, right of its figures in rows first..last
// (the numbers in column A). Its value axis scaled to the figures and norms with the
// program's own steps (a loss of 0.3 mm on 12 mm shows, as on the printed picture), the
// number axis in whole numbers.
void InsertChart(Workbook& book, lxw_worksheet* sheet, lxw_row_t top, const std::string& title, lxw_row_t first,
                 lxw_row_t last, const ChartRange& range, std::initializer_list<ChartLine> lines) {
    lxw_chart* chart = workbook_add_chart(book.get(), LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS);
    chart_title_set_name(chart, title.c_str());
    chart_axis_set_name(chart->x_axis, "№");
    chart_axis_set_name(chart->y_axis, "Толщина, мм");
    if (range.least <= range.greatest) {
        const ValueAxis axis = ValueAxisFor(range.least, range.greatest, range.hundredths ? 1 : 10, 5);
        chart_axis_set_min(chart->y_axis, axis.low / 100.0);
        chart_axis_set_max(chart->y_axis, axis.high / 100.0);
        chart_axis_set_major_unit(chart->y_axis, axis.step / 100.0);
        chart_axis_set_num_format(chart->y_axis, range.hundredths ? "0.00" : "0.0");
    }
    const ValueAxis numbers = ValueAxisFor(0, range.count, 1, 10);
    chart_axis_set_min(chart->x_axis, 0);
    chart_axis_set_max(chart->x_axis, numbers.high);
    chart_axis_set_major_unit(chart->x_axis, numbers.step);
    chart_axis_set_num_format(chart->x_axis, "0");
    for (const ChartLine& line : lines) {
        if (!line.shown) continue;
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        chart_series_set_categories(series, kChartsSheet, first, 0, last, 0);
        chart_series_set_values(series, kChartsSheet, first, line.column, last, line.column);
        chart_series_set_name(series, line.name.c_str());
        SetLook(series, line.look);
    }
    book.Check(worksheet_insert_chart(sheet, top, 5, chart));
}

// A chart per file with thickness results, each beside its own figures: the result's number,
// its thickness (none where it holds none, so that the line breaks), the nominal and the
// rejection thickness.
void WriteCharts(Workbook& book, const gauge::ReadOut& read, const std::optional<gauge::ObjectNorms>& norms) {
    lxw_worksheet* sheet = book.AddSheet(kChartsSheet);
    if (sheet == nullptr) return;
    worksheet_set_column(sheet, 0, 3, 14, nullptr);
    constexpr lxw_row_t kChartRows = 22;
    lxw_row_t top = 0;
    std::vector<std::size_t> tops;
    const std::optional<gauge::ObjectNorms> inForce = norms ? std::optional(gauge::NormsInForceFor(*norms, read)) : std::nullopt;
    for (const gauge::DecodedFile& file : read.Files()) {
        const gauge::FileNorm* norm = NormOf(&inForce, file.number);
        if (gauge::StatisticsOf(file.results).thickness.count == 0) continue;
        const std::string title = "Файл " + std::to_string(file.number) +
                                  (norm != nullptr && !norm->element.empty() ? " — " + norm->element : std::string());
        book.String(sheet, top, 0, title.c_str(), nullptr);
        const char* names[] = {"№", "Толщина, мм", "Номинальная", "Отбраковочная"};
        for (lxw_col_t c = 0; c < 4; ++c) book.String(sheet, top + 1, c, names[c], nullptr);
        const lxw_row_t first = top + 2;
        lxw_row_t row = first;
        for (std::size_t i = 0; i < file.results.size(); ++i, ++row) {
            const gauge::MeasurementWord word = file.results[i];
            book.Number(sheet, row, 0, static_cast<double>(i + 1), book.Format("0"));
            if (word.kind == ValueKind::vkThicknessTenths) book.Number(sheet, row, 1, word.value / 10.0, book.Format("0.0"));
            if (word.kind == ValueKind::vkThicknessHundredths) book.Number(sheet, row, 1, word.value / 100.0, book.Format("0.00"));
            if (norm != nullptr && norm->nominal) book.Number(sheet, row, 2, *norm->nominal / 100.0, book.Format("0.00"));
            if (norm != nullptr && norm->rejection) book.Number(sheet, row, 3, *norm->rejection / 100.0, book.Format("0.00"));
        }
        const lxw_row_t last = row - 1;
        ChartRange range;
        range.hundredths = gauge::HoldsHundredths(file.results);
        range.count = static_cast<int>(file.results.size());
        for (const gauge::MeasurementWord& word : file.results) range.Take(HundredthsOf(word));
        if (norm != nullptr) {
            range.Take(norm->nominal);
            range.Take(norm->rejection);
        }
        tops.push_back(top);
        InsertChart(book, sheet, top, title, first, last, range,
                    {{1, "Толщина", true, LineLook::kResults},
                     {2, "ном.", norm != nullptr && norm->nominal.has_value(), LineLook::kNominal},
                     {3, "отбр.", norm != nullptr && norm->rejection.has_value(), LineLook::kRejection}});
        top = std::max(last + 2, top + kChartRows);
    }
    BreakBeforeCharts(book, sheet, tops);
}


// Writes the workbook `write` fills beside `path`, then puts it in place: the file appears
// whole or not at all. The library opens its file by a narrow name (on Windows in the ANSI
// code page), so the file it writes has a plain name in a folder named as it can take it.
// A failure to write `path`: `english` for ork-cli, `why` after the operator's "не удалось
// записать файл …: ".
WorkbookFailure Failure(const std::string& path, std::string_view english, std::string_view why) {
    return {"cannot write " + path + (english.empty() ? "" : ": " + std::string(english)),
            "не удалось записать файл " + path + ": " + std::string(why)};
}

WorkbookFailure Failure(const platform::WriteResult& written) { return {written.message, platform::OperatorText(written)}; }

// The library's failures in the operator's words; the rest by its number.
std::string LibraryWhy(lxw_error error) {
    switch (error) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED: return "не хватило памяти";
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE: return "файл книги не создаётся в этой папке";
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_PARAMETER_ERROR:
        case LXW_ERROR_ZIP_BAD_ZIP_FILE:
        case LXW_ERROR_ZIP_INTERNAL_ERROR:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE: return "содержимое книги не записалось (не кончилось ли место на диске?)";
        default: return "ошибка библиотеки, записывающей книгу (№ " + std::to_string(static_cast<int>(error)) + ")";
    }
}

// Writes the workbook `write` fills beside `path`, then puts it in place: the file appears
// whole or not at all. The library opens its file by a narrow name (on Windows in the ANSI
// code page), so the file it writes has a plain name in a folder named as it can take it.
std::optional<WorkbookFailure> WriteBeside(const std::string& path, const WorkbookLimits& limits, std::vector<std::string>* notes,
                                           const std::function<void(Workbook&)>& write) {
    const std::filesystem::path target = platform::PathFromUtf8(path);
    const std::string partialName = ".ork-workbook-" + std::to_string(std::random_device()()) + ".partial";
    const std::filesystem::path partial = target.parent_path() / partialName;
    const std::optional<std::string> narrow = platform::NarrowPathIn(platform::Utf8FromPath(target.parent_path()), partialName);
    if (!narrow) {
        return Failure(path, "its folder has no name the workbook's library can open",
                       "имя его папки нельзя передать библиотеке, записывающей книгу: выберите другую папку");
    }
    // As every file the program writes: a file marked read-only is not replaced.
    if (const platform::WriteResult writable = platform::CheckWritable(path); !writable.ok()) return Failure(writable);
    std::error_code error;
    {
        const NumbersInTheCLocale numbers;
        Workbook book(*narrow, limits);
        if (!book.ok()) return Failure(path, "", "файл книги не создаётся в этой папке");
        write(book);
        if (notes != nullptr) *notes = book.Notes();
        if (const lxw_error closed = book.Close(); closed != LXW_NO_ERROR) {
            std::filesystem::remove(partial, error);
            return Failure(path, lxw_strerror(closed), LibraryWhy(closed));
        }
    }
    // A device or a pipe named as the file (/dev/stdout) is written into, never replaced.
    const std::filesystem::file_type kind = std::filesystem::status(target, error).type();
    if (kind != std::filesystem::file_type::regular && kind != std::filesystem::file_type::not_found) {
        const platform::FileRead made = platform::ReadRegularFile(platform::Utf8FromPath(partial), std::size_t{1} << 31,
                                                                  platform::Links::Refuse);
        std::filesystem::remove(partial, error);
        if (!made.bytes) return Failure(path, made.why, "книга записалась, но не читается перед передачей");
        const platform::WriteResult written = platform::WriteFileAtomically(path, *made.bytes);
        if (!written.ok()) return Failure(written);
        return std::nullopt;
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return Failure(path, "", "записанная книга не встала на место файла");
    }
    return std::nullopt;
}

// A typed cell as the sheet keeps it: a number in its format, a moment or a day as a date, a
// text; an alarm in red.
void WriteCell(Workbook& book, lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const TableCell& cell) {
    switch (cell.kind) {
        case TableCell::Kind::Empty: return;
        case TableCell::Kind::Whole: book.Number(sheet, row, column, cell.value, book.Format("0", cell.alarm)); return;
        case TableCell::Kind::Figure:
            book.Number(sheet, row, column, cell.value,
                        book.Format(FormatOfDecimals(static_cast<std::size_t>(cell.decimals)), cell.alarm));
            return;
        case TableCell::Kind::Moment:
            book.DateTime(sheet, row, column, DateTimeOf(cell.moment), book.Format("dd.mm.yyyy hh:mm:ss", cell.alarm));
            return;
        case TableCell::Kind::Day: {
            const lxw_datetime day{cell.moment.year, cell.moment.month, cell.moment.day, 0, 0, 0};
            book.DateTime(sheet, row, column, day, book.Format("dd.mm.yyyy", cell.alarm));
            return;
        }
        case TableCell::Kind::Text:
            book.String(sheet, row, column, cell.text, cell.alarm ? book.Format("", true) : nullptr);
            return;
    }
}

void WriteComparisonSheet(Workbook& book, const gauge::ReadComparison& comparison) {
    lxw_worksheet* sheet = book.AddSheet("Сравнение");
    if (sheet == nullptr) return;
    std::vector<Column> columns;
    for (const char* title : kComparisonColumns) columns.push_back({title, 8});
    columns[0].width = 24;
    columns[1].width = columns[2].width = 21;
    columns[5].width = 16;
    Header(book, sheet, columns);
    const std::vector<ComparisonRow> rows = ComparisonRows(comparison);
    lxw_row_t row = 1;
    for (const ComparisonRow& cells : rows) {
        for (lxw_col_t column = 0; column < cells.size(); ++column) WriteCell(book, sheet, row, column, cells[column]);
        ++row;
    }
    Filter(sheet, columns, row - 1);
}


// A chart per compared file, beside each read's results by their number: every compared file,
// whether its reads compare point by point or by the least and the mean alone (their counts
// differ), a point without a value a gap in its line.
void WriteComparisonCharts(Workbook& book, const gauge::ReadComparison& comparison) {
    lxw_worksheet* sheet = book.AddSheet(kChartsSheet);
    if (sheet == nullptr) return;
    worksheet_set_column(sheet, 0, 3, 14, nullptr);
    constexpr lxw_row_t kChartRows = 22;
    lxw_row_t top = 0;
    std::vector<std::size_t> tops;
    const std::vector<gauge::DecodedFile> olderFiles = comparison.older.Files();
    const std::vector<gauge::DecodedFile> newerFiles = comparison.newer.Files();
    const auto resultsOf = [](const std::vector<gauge::DecodedFile>& files, int number) -> const std::vector<gauge::MeasurementWord>* {
        const auto found = std::find_if(files.begin(), files.end(), [number](const gauge::DecodedFile& f) { return f.number == number; });
        return found != files.end() ? &found->results : nullptr;
    };
    for (const gauge::FileComparison& file : comparison.files) {
        const std::vector<gauge::MeasurementWord>* a = resultsOf(olderFiles, file.file);
        const std::vector<gauge::MeasurementWord>* b = resultsOf(newerFiles, file.file);
        if (a == nullptr || b == nullptr) continue;
        const gauge::FileNorm* norm = comparison.NormOf(file.file);
        const bool rejection = norm != nullptr && norm->rejection.has_value();
        const std::string title = "Файл " + std::to_string(file.file) +
                                  (norm != nullptr && !norm->element.empty() ? " — " + norm->element : std::string());
        book.String(sheet, top, 0, title.c_str(), nullptr);
        const std::string older = "A " + gauge::DateText(gauge::MeasuredAt(comparison.older));
        const std::string newer = "B " + gauge::DateText(gauge::MeasuredAt(comparison.newer));
        const char* names[] = {"№", older.c_str(), newer.c_str(), "Отбраковочная"};
        for (lxw_col_t c = 0; c < 4; ++c) book.String(sheet, top + 1, c, names[c], nullptr);
        const lxw_row_t first = top + 2;
        lxw_row_t row = first;
        for (std::size_t i = 0; i < std::max(a->size(), b->size()); ++i, ++row) {
            book.Number(sheet, row, 0, static_cast<double>(i + 1), book.Format("0"));
            lxw_col_t column = 1;
            for (const std::vector<gauge::MeasurementWord>* results : {a, b}) {
                const std::optional<int> value = i < results->size() ? HundredthsOf((*results)[i]) : std::nullopt;
                if (value) book.Number(sheet, row, column, *value / 100.0, book.Format("0.00"));
                ++column;
            }
            if (rejection) book.Number(sheet, row, 3, *norm->rejection / 100.0, book.Format("0.00"));
        }
        const lxw_row_t last = row - 1;
        ChartRange range;
        range.hundredths = gauge::HoldsHundredths(*a) || gauge::HoldsHundredths(*b);
        range.count = static_cast<int>(std::max(a->size(), b->size()));
        for (const std::vector<gauge::MeasurementWord>* results : {a, b}) {
            for (const gauge::MeasurementWord& word : *results) range.Take(HundredthsOf(word));
        }
        if (rejection) range.Take(norm->rejection);
        tops.push_back(top);
        InsertChart(book, sheet, top, title, first, last, range,
                    {{1, older, true, LineLook::kEarlierResults}, {2, newer, true, LineLook::kResults},
                     {3, "отбр.", rejection, LineLook::kRejection}});
        top = std::max(last + 2, top + kChartRows);
    }
    BreakBeforeCharts(book, sheet, tops);
}

}  // namespace

std::optional<WorkbookFailure> WriteComparisonWorkbook(const std::string& path, const gauge::ReadComparison& comparison,
                                                   std::vector<std::string>* notes, const WorkbookLimits& limits) {
    return WriteBeside(path, limits, notes, [&comparison](Workbook& book) {
        WriteComparisonSheet(book, comparison);
        WriteComparisonCharts(book, comparison);
    });
}

// A protocol as a workbook: one sheet, "Протокол", its lines a row each in the first column,
// its tables under their captions with their headings and typed cells (a figure a number at
// its precision, a point under the rejection thickness filled red), its signatures.
std::optional<WorkbookFailure> WriteProtocolWorkbook(const std::string& path, const ProtocolDocument& document,
                                                     std::vector<std::string>* notes, const WorkbookLimits& limits) {
    return WriteBeside(path, limits, notes, [&document](Workbook& book) {
        lxw_worksheet* sheet = book.AddSheet("Протокол");
        if (sheet == nullptr) return;
        worksheet_set_column(sheet, 0, 0, 10, nullptr);
        worksheet_set_column(sheet, 1, 6, 16, nullptr);
        lxw_row_t row = 0;
        for (const ProtocolBlock& block : document.blocks) {
            if (const auto* line = std::get_if<ProtocolLine>(&block)) {
                book.String(sheet, row++, 0, std::string(static_cast<std::size_t>(line->indent) * 4, ' ') + line->text,
                            line->alarm ? book.Format("", true) : nullptr);
            } else if (const auto* table = std::get_if<ProtocolTable>(&block)) {
                book.String(sheet, row++, 0, table->caption);
                for (lxw_col_t column = 0; column < table->headings.size(); ++column) {
                    book.String(sheet, row, column, table->headings[column]);
                }
                ++row;
                for (const auto& cells : table->rows) {
                    for (lxw_col_t column = 0; column < cells.size(); ++column) WriteCell(book, sheet, row, column, cells[column]);
                    ++row;
                }
            } else if (const auto* signature = std::get_if<ProtocolSignature>(&block)) {
                ++row;
                book.String(sheet, row, 0, signature->role);
                book.String(sheet, ++row, 3, "____________________");
                book.String(sheet, row++, 5, signature->name);
            }
        }
    });
}

namespace {

class LibraryWorkbooks final : public Workbooks {
public:
    std::optional<WorkbookFailure> WriteReads(const std::string& path, const WorkbookReads& next) override {
        return WriteResultsWorkbook(path, next, &notes_);
    }
    std::optional<WorkbookFailure> WriteComparison(const std::string& path, const gauge::ReadComparison& comparison) override {
        return WriteComparisonWorkbook(path, comparison, &notes_);
    }
    std::optional<WorkbookFailure> WriteProtocol(const std::string& path, const ProtocolDocument& document) override {
        return WriteProtocolWorkbook(path, document, &notes_);
    }
    std::vector<std::string> Notes() const override { return notes_; }

private:
    std::vector<std::string> notes_;
};

}  // namespace

Workbooks* ProgramWorkbooks() {
    static LibraryWorkbooks workbooks;
    return &workbooks;
}

std::optional<WorkbookFailure> WriteResultsWorkbook(const std::string& path, const WorkbookReads& next,
                                                std::vector<std::string>* notes, const WorkbookLimits& limits) {
    return WriteBeside(path, limits, notes, [&next](Workbook& book) {
        // The first read says whether the table has the gauge's column (a gauge is registered).
        std::optional<WorkbookRead> read = next();
        std::vector<Column> columns(std::begin(kResultColumns), std::end(kResultColumns));
        const bool pointColumns = read && read->pointColumns;
        if (pointColumns) columns.insert(columns.end(), std::begin(kPointColumnsOfResults), std::end(kPointColumnsOfResults));
        if (read && read->gaugeNotes) columns.push_back(kGaugeColumnOfResults);
        RowSheet results(book, kResultsSheet, columns, pointColumns);
        RowSheet statistics(book, kStatisticsSheet, kStatisticsColumns);
        std::optional<WorkbookRead> first;  // kept for its charts while it may be the only one
        std::size_t reads = 0;
        for (; read; read = next()) {
            WriteResults(book, results, *read);
            WriteStatistics(book, statistics, read->read);
            if (++reads == 1) {
                first = std::move(read);
            } else {
                first.reset();
            }
        }
        results.Finish();
        statistics.Finish();
        if (first) WriteCharts(book, first->read, first->norms);
    });
}

}  // namespace ork::output
