#include "output/qt/pdf_report.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <functional>
#include <stdexcept>

#include "output/comparison_print.h"
#include "output/file_chart.h"
#include "output/protocol_print.h"
#include "output/qt/qpainter_canvas.h"
#include "platform/atomic_file.h"

namespace ork::output {

void SetUpReportPage(QPagedPaintDevice& device) {
    device.setPageMargins(QMarginsF(kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints), QPageLayout::Point);
}

namespace {

// A PDF of the pages `print` draws (it returns how many), made in memory and written as every
// file the program writes: it appears only when complete (a device or a pipe named is written
// into, never replaced), and not at all when nothing was drawn.
int WritePdf(const std::string& path, const std::function<int(PrintCanvas&)>& print, const QString& title = "ork") {
    if (const platform::WriteResult writable = platform::CheckWritable(path); !writable.ok()) {
        throw std::runtime_error(writable.message);
    }
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        SetUpReportPage(writer);
        writer.setTitle(title);
        QPainter painter;
        if (!painter.begin(&writer)) throw std::runtime_error("cannot start the PDF " + path);
        QPainterCanvas canvas(painter, writer);
        pages = print(canvas);
        painter.end();
    }
    // Nothing to print: no PDF, rather than a blank page that looks like a printed report.
    if (pages == 0) return 0;
    const QByteArray& bytes = file.buffer();
    const platform::WriteResult written =
        platform::WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!written.ok()) throw std::runtime_error(written.message);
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

int PrintProtocolToPdf(const std::string& path, const ProtocolDocument& document) {
    return WritePdf(path, [&](PrintCanvas& canvas) { return PrintProtocolPages(canvas, document); },
                    QString::fromUtf8(document.heading.data(), static_cast<qsizetype>(document.heading.size())));
}

}  // namespace ork::output
