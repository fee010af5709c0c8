#pragma once

#include <QWidget>

#include "output/printers.h"

namespace ork::output {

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
