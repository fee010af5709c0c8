// The printed report: one page per memory file of the last read that holds data, drawn from
// the report view's lines where the ledger says they are.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gauge/line_list.h"
#include "gauge/norms.h"
#include "gauge/report_ledger.h"
#include "output/print_canvas.h"

namespace ork::output {

enum class PrintLayout { List, Table, Neither };

struct PrintInputs {
    std::string description{};   // Edit1 now
    std::string operatorName{};  // Edit2 now
    std::string dateTime{};      // Edit3 now
    PrintLayout layout = PrintLayout::List;
    int rows = 25;  // rows per column whenever the list is not chosen
    // The norms the report was judged by: its pictures draw them, and a page marks its
    // results under the rejection thickness (which the ledger names) and says what the mark means.
    std::optional<gauge::ObjectNorms> norms{};
    // The object's drawing's bytes (norms' picture names it), for the pictures' pages.
    std::string pictureBytes{};
};

// The mark after a result under the rejection thickness on a printed page, and its meaning.
inline constexpr const char* kUnderRejectionMark = " *";
inline constexpr const char* kUnderRejectionNote = "   (* — ниже отбраковочной толщины)";
// A result within the gauge's error above the rejection thickness, and the line that says so.
inline constexpr const char* kWithinErrorMark = " ±";
inline constexpr const char* kWithinErrorNote = "   (± — в пределах погрешности от отбраковочной толщины)";

struct PrintOutcome {
    int pages = 0;
    // The message naming the files without data; empty when every file had data.
    std::string noDataMessage;
};

inline constexpr const char* kNothingToPrintMessage = "Нет данных для печати. Прочитайте данные из прибора.";

// Draws the pages of files ledger.firstFile..lastFile onto an open job (the first page is
// begun already). The caller has checked that the ledger describes the view.
PrintOutcome PrintReportPages(PrintCanvas& canvas, const gauge::LineList& view, const gauge::ReportLedger& ledger,
                              const PrintInputs& inputs);

// A page's foot: the signature block with the date and the operator, and the page number
// ("стр. N") beside the operator line, or where it stays clear of a long one. `lineHeight`
// and `avgCharWidth` are the page's body text's.
void PrintPageFoot(PrintCanvas& canvas, const PrintInputs& inputs, int lineHeight, int avgCharWidth);

// The message about the files without data, for the numbers given in increasing order.
std::string NoDataMessage(const std::vector<int>& files);

}  // namespace ork::output
