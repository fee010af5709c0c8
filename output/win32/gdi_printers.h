// The printers of this computer through the system's print dialog, drawn on with GDI.
#pragma once

#include <windows.h>

#include "output/printers.h"

namespace ork::output {

class GdiPrinters final : public Printers {
public:
    explicit GdiPrinters(HWND owner) : owner_(owner) {}
    void SetOwner(HWND owner) { owner_ = owner; }
    std::unique_ptr<PrintJob> Choose() override;

private:
    HWND owner_;
};

}  // namespace ork::output
