#pragma once

#include <QPrinter>
#include <QWidget>
#include <memory>

#include "output/printers.h"

namespace ork::output {

// A print job on a printer the operator chose, its page set up as every printout of ork has
// it (the same as ork-cli's PDF). Throws std::runtime_error when the printer does not start.
std::unique_ptr<PrintJob> StartPrintJob(std::unique_ptr<QPrinter> printer);

// The printers of this computer through Qt's print dialog, which also offers printing to a
// PDF file.
class QtPrinters final : public Printers {
public:
    explicit QtPrinters(QWidget* owner) : owner_(owner) {}
    std::unique_ptr<PrintJob> Choose() override;

private:
    QWidget* owner_;
};

}  // namespace ork::output
