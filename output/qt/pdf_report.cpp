#include "output/qt/pdf_report.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <functional>
#include <stdexcept>

#include "output/comparison_print.h"
#include "output/file_chart.h"
#include "output/qt/qpainter_canvas.h"
#include "output/qt/qt_text.h"

namespace ork::output {

void SetUpReportPage(QPagedPaintDevice& device) {
    device.setPageMargins(QMarginsF(kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints), QPageLayout::Point);
}

namespace {

// A PDF of the pages `print` draws (it returns how many): the file appears only when complete,
// and not at all when nothing was drawn.
int WritePdf(const std::string& path, const std::function<int(PrintCanvas&)>& print) {
    QSaveFile file(QtText(path));
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + path + ": " + file.errorString().toStdString());
    int pages = 0;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        SetUpReportPage(writer);
        writer.setTitle("ork");
        QPainter painter;
        if (!painter.begin(&writer)) throw std::runtime_error("cannot start the PDF " + path);
        QPainterCanvas canvas(painter, writer);
        pages = print(canvas);
        painter.end();
    }
    // Nothing to print: no PDF, rather than a blank page that looks like a printed report.
    if (pages == 0) {
        file.cancelWriting();
        return 0;
    }
    if (!file.commit()) throw std::runtime_error("cannot write " + path + ": " + file.errorString().toStdString());
    return pages;
}

}  // namespace

PrintOutcome PrintReportToPdf(const std::string& path, const gauge::LineList& view, const gauge::ReportLedger& ledger,
                              const PrintInputs& inputs, const gauge::ReadOut* charts) {
    PrintOutcome outcome;
    WritePdf(path, [&](PrintCanvas& canvas) {
        outcome = PrintReportPages(canvas, view, ledger, inputs);
        if (charts != nullptr && outcome.pages > 0) outcome.pages += PrintChartPages(canvas, *charts, inputs);
        return outcome.pages;
    });
    return outcome;
}

int PrintComparisonToPdf(const std::string& path, const gauge::ReadComparison& comparison, const PrintInputs& inputs) {
    return WritePdf(path, [&](PrintCanvas& canvas) { return PrintComparisonPages(canvas, comparison, inputs); });
}

}  // namespace ork::output
