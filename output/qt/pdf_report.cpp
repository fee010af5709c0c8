#include "output/qt/pdf_report.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <stdexcept>

#include "output/file_chart.h"
#include "output/qt/qpainter_canvas.h"
#include "output/qt/qt_text.h"

namespace ork::output {

void SetUpReportPage(QPagedPaintDevice& device) {
    device.setPageMargins(QMarginsF(kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints), QPageLayout::Point);
}

PrintOutcome PrintReportToPdf(const std::string& path, const gauge::LineList& view, const gauge::ReportLedger& ledger,
                              const PrintInputs& inputs, const gauge::ReadOut* charts) {
    QSaveFile file(QtText(path));
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + path + ": " + file.errorString().toStdString());
    PrintOutcome outcome;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        SetUpReportPage(writer);
        writer.setTitle("ork");
        QPainter painter;
        if (!painter.begin(&writer)) throw std::runtime_error("cannot start the PDF " + path);
        QPainterCanvas canvas(painter, writer);
        outcome = PrintReportPages(canvas, view, ledger, inputs);
        if (charts != nullptr && outcome.pages > 0) outcome.pages += PrintChartPages(canvas, *charts, inputs);
        painter.end();
    }
    // No file with data: no PDF, rather than a blank page that looks like a printed report.
    if (outcome.pages == 0) {
        file.cancelWriting();
        return outcome;
    }
    if (!file.commit()) throw std::runtime_error("cannot write " + path + ": " + file.errorString().toStdString());
    return outcome;
}

}  // namespace ork::output
