#include "commands/print_command.h"

namespace ork::commands {

using output::kNothingToPrintMessage;
using output::PrintOutcome;
using output::PrintReportPages;

void PrintReport(const gauge::LineList& view, const gauge::ReportLedger& ledger, bool reportComplete,
                 const output::PrintInputs& inputs, output::Printers& printers, MessageBoxes& messages, std::string_view appTitle) {
    // Printing reads the lines where the ledger puts them; after a read that failed or
    // skipped a block, they are not there.
    if (!reportComplete || view.Count() == 0) {
        messages.Show(kNothingToPrintMessage, "Внимание!", kMbIconInformation);
        return;
    }
    const std::unique_ptr<output::PrintJob> job = printers.Choose();
    if (!job) return;
    PrintOutcome outcome;
    try {
        outcome = PrintReportPages(job->canvas(), view, ledger, inputs);
    } catch (...) {
        job->Abort();
        throw;
    }
    job->End();
    if (!outcome.noDataMessage.empty()) messages.Show(outcome.noDataMessage, appTitle, kMbOk);
}

}  // namespace ork::commands
