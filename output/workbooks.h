// Workbooks as the windows' forms reach them: through an interface the window gives, so that
// no form sees the library that writes them; a program without that library gives none, and
// its tables are CSV only. How the operator's choice in a save dialog picks the table's kind.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gauge/comparison_report.h"
#include "gauge/norms.h"
#include "gauge/read_out.h"
#include "output/protocol_document.h"
#include "output/results_files.h"

namespace ork::output {

// A read and its object's norms, as a workbook takes them one after another.
struct WorkbookRead {
    gauge::ReadOut read;
    std::optional<gauge::ObjectNorms> norms;
    // What was not true of its gauge on the day measured, where a gauge is registered (the
    // results then end with a column that says it); none where none is.
    std::optional<std::vector<std::string>> gaugeNotes{};
    // The table names each result's point and place (any object of the table has a scheme): the
    // first read's word holds for the whole table.
    bool pointColumns = false;
};
// Gives the next read, or nothing when there are no more; each is let go before the next, so
// that a workbook of every kept read never holds them all.
using WorkbookReads = std::function<std::optional<WorkbookRead>()>;

// Why a workbook was not written.
struct WorkbookFailure {
    std::string message;       // in English, for ork-cli and logs
    std::string operatorText;  // in the operator's words: "не удалось записать файл …: …"
};

class Workbooks {
public:
    virtual ~Workbooks() = default;
    // Each writes the workbook at `path`, whole or not at all; nothing when written, else why not.
    virtual std::optional<WorkbookFailure> WriteReads(const std::string& path, const WorkbookReads& next) = 0;
    virtual std::optional<WorkbookFailure> WriteComparison(const std::string& path, const gauge::ReadComparison& comparison) = 0;
    // A protocol's workbook; a writer that cannot make one says so.
    virtual std::optional<WorkbookFailure> WriteProtocol(const std::string& path, const ProtocolDocument& document) {
        (void)document;
        return WorkbookFailure{"this program writes no protocol workbooks: " + path, "книга протокола здесь не пишется: " + path};
    }
    // What the last workbook written changed to be written (a text cut or mended), a line
    // each in English; none when nothing was.
    virtual std::vector<std::string> Notes() const { return {}; }
};

// The program's writer of workbooks; nullptr where it was built without one.
Workbooks* ProgramWorkbooks();

// A table's two writers: its CSV's bytes, and its workbook written at a path.
struct TableWriters {
    std::function<std::string()> csv;
    std::function<std::optional<WorkbookFailure>(const std::string& path)> workbook;
};

enum class TableKind { kWorkbook, kCsv };

// What a save dialog offers for a table: the workbook first where there is a writer of them.
inline constexpr std::string_view kWorkbookOrCsvFilter =
    "Книга Excel (*.xlsx)|*.xlsx|Таблица CSV (*.csv)|*.csv|Все файлы (*.*)|*.*";

struct TableFile {
    std::string path;
    TableKind kind;
};
// The table an operator asked for with `path`, chosen in a dialog offering
// kWorkbookOrCsvFilter with its entry `filterEntry` (from 0) chosen: the kind its extension
// names (.xlsx or .csv, in any case); without one, the chosen entry's kind (all files: the
// workbook), and the path gets that kind's extension.
TableFile TableFileOf(std::string path, std::size_t filterEntry);

// Asks `dialog` where a table goes: offering the workbook first where `workbooks`, else CSV
// only. Nothing when the operator cancels.
std::optional<TableFile> AskForTableFile(SaveDialog& dialog, std::string_view title, bool workbooks);

}  // namespace ork::output
