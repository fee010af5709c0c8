#include "output/qt/qt_printers.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <optional>
#include <stdexcept>

#include "output/qt/pdf_report.h"
#include "output/qt/qpainter_canvas.h"
#include "output/qt/qt_text.h"

namespace ork::output {

namespace {

class QtPrintJob final : public PrintJob {
public:
    explicit QtPrintJob(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
        if (!painter_.begin(printer_.get())) throw std::runtime_error("Ошибка печати: принтер не начал задание");
        canvas_.emplace(painter_, *printer_);
    }
    ~QtPrintJob() override {
        if (painter_.isActive()) Abort();
    }
    PrintCanvas& canvas() override { return *canvas_; }
    std::string OutputFile() const override {
        return printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName().toStdString() : std::string();
    }
    void End() override {
        if (!painter_.end()) throw std::runtime_error("Ошибка печати: задание не передано принтеру");
    }
    void Abort() override {
        printer_->abort();
        painter_.end();
    }

private:
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    std::optional<QPainterCanvas> canvas_;
};

}  // namespace

std::unique_ptr<PrintJob> QtPrinters::Choose() {
    const SaveStart start = TakeStart();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Qt's dialog names a file to print into after the document, its extension dropped (so it
    // is given one: a date's last dot would go instead), in the working folder where that lies
    // in the home folder: the folder to propose is the working folder while the dialog shows.
    if (!start.name.empty()) printer->setDocName(QtText(start.name) + ".pdf");
    std::optional<QString> earlier;
    if (!start.folder.empty() && QFileInfo(QtText(start.folder)).isDir()) {
        earlier = QDir::currentPath();
        QDir::setCurrent(QtText(start.folder));
    }
    QPrintDialog dialog(printer.get(), owner_);
    const int answer = dialog.exec();
    if (earlier) QDir::setCurrent(*earlier);
    if (answer != QDialog::Accepted) return nullptr;
    return StartPrintJob(std::move(printer));
}

std::unique_ptr<PrintJob> StartPrintJob(std::unique_ptr<QPrinter> printer) {
    // The same page as ork-cli's PDF: the report's places are the device's pixels.
    printer->setResolution(kPdfResolution);
    SetUpReportPage(*printer);
    return std::make_unique<QtPrintJob>(std::move(printer));
}

}  // namespace ork::output
