// The printers as printing sees them: a job the operator has confirmed, drawn on a canvas.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "output/print_report.h"
#include "output/results_files.h"

namespace ork::output {

// A print job the operator has confirmed, its first page begun.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual PrintCanvas& canvas() = 0;
    virtual void End() = 0;    // hands the job to the printer
    virtual void Abort() = 0;  // drops it: nothing half-printed is sent
    // The file the job goes into where the operator chose to print into one (a PDF), else empty.
    virtual std::string OutputFile() const { return {}; }
};

class Printers {
public:
    virtual ~Printers() = default;
    // Shows the print dialog; nullptr when the operator cancels it.
    virtual std::unique_ptr<PrintJob> Choose() = 0;

    // The next job is named `start.name` (the name a printer into a file proposes) and a file
    // printed into proposed in `start.folder`.
    void StartAt(SaveStart start) { start_ = std::move(start); }

protected:
    SaveStart TakeStart() { return std::exchange(start_, {}); }

private:
    SaveStart start_;
};

}  // namespace ork::output
