// The printers as printing sees them: a job the operator has confirmed, drawn on a canvas.
#pragma once

#include <memory>

#include "output/print_report.h"

namespace ork::output {

// A print job the operator has confirmed, its first page begun.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual PrintCanvas& canvas() = 0;
    virtual void End() = 0;    // hands the job to the printer
    virtual void Abort() = 0;  // drops it: nothing half-printed is sent
};

class Printers {
public:
    virtual ~Printers() = default;
    // Shows the print dialog; nullptr when the operator cancels it.
    virtual std::unique_ptr<PrintJob> Choose() = 0;
};

}  // namespace ork::output
