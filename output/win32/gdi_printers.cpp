/*
 * Carries a print job from the system's dialog to the printer. Choose passes the dialog's context
 * to a GdiPrintJob, which owns it, starts the document and its first page, and lends out a canvas
 * on it. End hands the job over and Abort drops it; either one deletes the context, so nothing may
 * be drawn afterwards.
 */
#include "output/win32/gdi_printers.h"

#include <commdlg.h>

#include <optional>
#include <stdexcept>
#include <utility>

#include "output/win32/gdi_canvas.h"
#include "platform/utf8_paths.h"

namespace ork::output {

namespace {

bool NextPage(HDC context) { return EndPage(context) > 0 && StartPage(context) > 0; }

class GdiPrintJob final : public PrintJob {
public:
    GdiPrintJob(HDC context, const std::wstring& name) : context_(context) {
        DOCINFOW document{};
        document.cbSize = sizeof(document);
        // The job's name: what a printer into a file (a PDF's) proposes as the file's.
        document.lpszDocName = name.empty() ? L"ork" : name.c_str();
        if (StartDocW(context_, &document) <= 0 || StartPage(context_) <= 0) {
            // A constructor that throws gets no destructor call, so the context is deleted here.
            DeleteDC(context_);
            throw std::runtime_error("Ошибка печати: принтер не начал задание");
        }
        canvas_.emplace(context_, NextPage);
    }
    ~GdiPrintJob() override {
        // A job left without End, as when drawing throws, is aborted instead of printed in part.
        if (context_ != nullptr) Abort();
    }
    PrintCanvas& canvas() override { return *canvas_; }
    void End() override {
        // The canvas goes first: its destructor still selects the old font into the context.
        canvas_.reset();
        const bool handed = EndPage(context_) > 0 && EndDoc(context_) > 0;
        // Nulled before the throw below, so the destructor does not abort a deleted context.
        DeleteDC(std::exchange(context_, nullptr));
        if (!handed) throw std::runtime_error("Ошибка печати: задание не передано принтеру");
    }
    void Abort() override {
        canvas_.reset();
        AbortDoc(context_);
        DeleteDC(std::exchange(context_, nullptr));
    }

private:
    HDC context_;
    std::optional<GdiCanvas> canvas_;
};

}  // namespace

std::unique_ptr<PrintJob> GdiPrinters::Choose() {
    const std::wstring name = platform::WideFromUtf8(TakeStart().name);
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner_;
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    // Cancelling and a failed dialog both give no job.
    if (PrintDlgW(&dialog) == 0 || dialog.hDC == nullptr) return nullptr;
    if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
    return std::make_unique<GdiPrintJob>(dialog.hDC, name);
}

}  // namespace ork::output
