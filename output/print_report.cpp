#include "output/print_report.h"

#include <algorithm>

#include "gauge/read_out_report.h"
#include "gauge/utf8.h"
#include "output/print_blocks.h"

namespace ork::output {

namespace {

constexpr int kLeftX = 400;
constexpr int kTitleY = 50;
constexpr std::size_t kLongLine = 24;  // a results line longer than this is statistics or a rule

// What one page measures on its reference line.
struct PageMetrics {
    int textHeight;
    int lineHeight;
    int avgCharWidth;
};

PageMetrics Measure(PrintCanvas& canvas, const std::string& reference) {
    // An empty reference line (the view does not hold what the ledger says) is measured on
    // "0" instead, so that nothing divides by zero.
    const std::string measured = reference.empty() ? std::string("0") : reference;
    const int textHeight = canvas.TextHeight(measured);
    const auto chars = static_cast<int>(text::CharCount(measured));
    return {textHeight, textHeight * 11 / 10, canvas.TextWidth(measured) / chars};
}

class PagePrinter {
public:
    PagePrinter(PrintCanvas& canvas, const gauge::LineList& view, const gauge::ReportLedger& ledger,
                const PrintInputs& inputs)
        : canvas_(canvas), view_(view), ledger_(ledger), inputs_(inputs) {}

    // Prints file n's page (and the pages its results go on to) starting at its section's
    // first line; returns the line after the section.
    int PrintFile(int n, int lineIndex) {
        const auto f = static_cast<std::size_t>(n);
        StartPage(n, lineIndex);
        lineIndex += ledger_.prefaceLines[f];
        LayOutResults(n, lineIndex);
        lineIndex += ledger_.resultLines[f];

        const int first = ledger_.totalLines - (ledger_.firmwareShown ? 17 : 14);
        for (int i = first; i <= ledger_.totalLines - 4; ++i) {
            canvas_.TextOut(x_, y_, view_.Line(i));
            y_ += metrics_.textHeight;
        }
        FinishPage();
        return lineIndex;
    }

private:
    // The title, the file's preface and the results heading; y then stands where the results
    // begin.
    void StartPage(int n, int prefaceIndex) {
        x_ = kLeftX;
        const int deviceLineIndex = 2 + (inputs_.description.empty() ? 0 : 1) + (inputs_.operatorName.empty() ? 0 : 1);
        const std::string reference = view_.Line(deviceLineIndex);
        y_ = PrintTitleBlock(canvas_, inputs_.description, reference, kLeftX, kTitleY);
        metrics_ = Measure(canvas_, reference);
        // What was not true of the gauge at the measurement stands under its line, on every
        // page, red where the printer has colour.
        for (int k = deviceLineIndex + 1; k < ledger_.headerLines - 1; ++k) {
            if (!view_.Line(k).starts_with(gauge::kGaugeNotePrefix)) continue;
            canvas_.SetAlarmText(true);
            canvas_.TextOut(kLeftX, y_, view_.Line(k));
            canvas_.SetAlarmText(false);
            y_ += metrics_.lineHeight;
        }
        y_ += metrics_.lineHeight;

        for (int k = 0; k < ledger_.prefaceLines[static_cast<std::size_t>(n)]; ++k) {
            canvas_.TextOut(kLeftX, y_, view_.Line(prefaceIndex + k));
            y_ += metrics_.lineHeight;
        }
        y_ += metrics_.lineHeight;
        const bool marked = !ledger_.underRejection[static_cast<std::size_t>(n)].empty();
        canvas_.TextOut(kLeftX, y_, marked ? std::string(" Результаты: ") + kUnderRejectionNote : std::string(" Результаты: "));
        // The gauge's error's mark explained on a line of its own, where a result bears it.
        if (!ledger_.withinError[static_cast<std::size_t>(n)].empty()) {
            y_ += metrics_.lineHeight;
            canvas_.TextOut(kLeftX, y_, std::string("            ") + kWithinErrorNote);
        }
        y_ += (3 * metrics_.textHeight) / 2;
    }

    void FinishPage() { PrintPageFoot(canvas_, inputs_, metrics_.lineHeight, metrics_.avgCharWidth); }

    // The results in columns, as a list or as a table, with the statistics kept together.
    // Columns that would run past the page's right edge go on to a following page of the same
    // file, which starts as the first one did.
    void LayOutResults(int n, int lineIndex) {
        const auto f = static_cast<std::size_t>(n);
        const int prefaceIndex = lineIndex - ledger_.prefaceLines[f];
        int topY = y_;
        int maxY = y_;
        int columnWidth = 0;
        int columnBreaks = 0;
        int rowCount = 0;
        bool statsPending = true;
        bool tablePending = true;
        const int rowsFit = (canvas_.PageHeight() - y_) / metrics_.textHeight;
        const int rowsPerColumn = inputs_.layout == PrintLayout::List ? rowsFit - 6 : inputs_.rows;
        const int tailRows = 13 + (ledger_.thicknessCount[f] != 0 ? 4 : 0) + (ledger_.velocityCount[f] != 0 ? 4 : 0) +
                             ledger_.verdictLines[f];
        const int footLimit = canvas_.PageHeight() - 7 * metrics_.lineHeight;

        // The results' own lines come first, before the statistics, the verdict and the rule.
        const int results = ledger_.resultLines[f] - (ledger_.thicknessCount[f] != 0 ? 4 : 0) -
                            (ledger_.velocityCount[f] != 0 ? 4 : 0) - ledger_.verdictLines[f] - 2;
        const std::vector<std::int16_t>& under = ledger_.underRejection[f];
        const std::vector<std::int16_t>& within = ledger_.withinError[f];
        for (int i = 0; i < ledger_.resultLines[f]; ++i) {
            std::string line = view_.Line(lineIndex + i);
            if (i < results && std::binary_search(under.begin(), under.end(), static_cast<std::int16_t>(i + 1))) {
                line += kUnderRejectionMark;
            } else if (i < results && std::binary_search(within.begin(), within.end(), static_cast<std::int16_t>(i + 1))) {
                line += kWithinErrorMark;
            }
            ++rowCount;
            // A result's line naming its point is long too: only the lines after the results count.
            const bool isLong = i >= results && text::CharCount(line) > kLongLine;
            if (isLong && columnBreaks < 2 && statsPending) {
                statsPending = false;
                if (rowCount > rowsPerColumn - tailRows) rowCount += tailRows;
            }
            if (inputs_.layout == PrintLayout::Table && isLong && tablePending) {
                x_ = kLeftX;
                y_ = maxY + metrics_.lineHeight;
                tablePending = false;
            } else if (y_ > footLimit || (rowCount > rowsPerColumn && tablePending)) {
                rowCount = 1;
                ++columnBreaks;
                y_ = topY;
                x_ += columnWidth;
                if (x_ + std::max(columnWidth, canvas_.TextWidth(line)) > canvas_.PageWidth() && x_ > kLeftX) {
                    FinishPage();
                    canvas_.NewPage();
                    StartPage(n, prefaceIndex);
                    topY = maxY = y_;
                }
            }
            canvas_.TextOut(x_, y_, line);
            y_ += metrics_.textHeight;
            maxY = std::max(maxY, y_);
            columnWidth = std::max(columnWidth, canvas_.TextWidth(line) + 2 * metrics_.avgCharWidth);
        }
    }

    PrintCanvas& canvas_;
    const gauge::LineList& view_;
    const gauge::ReportLedger& ledger_;
    const PrintInputs& inputs_;
    PageMetrics metrics_{};
    int x_ = kLeftX;
    int y_ = kTitleY;
};

}  // namespace

std::string NoDataMessage(const std::vector<int>& files) {
    constexpr std::string_view kPlural = "Файлы № ";  // as many characters as " Файл № "
    std::string text = " Файл № ";
    for (const int n : files) {
        if (text::CharCount(text) > 8) {
            // A second number: the first eight characters become the plural.
            text = std::string(kPlural) + text.substr(text::FirstChars(text, 8).size()) + ", ";
        }
        text += std::to_string(n);
    }
    text += text::CharCount(text) <= 11 ? " не содержит данных для печати" : " не содержат данных для печати";
    return text;
}

void PrintPageFoot(PrintCanvas& canvas, const PrintInputs& inputs, int lineHeight, int avgCharWidth) {
    const int operatorY = PrintSignatureBlock(canvas, inputs.dateTime, inputs.operatorName, kLeftX,
                                              canvas.PageHeight() - 6 * lineHeight, lineHeight);
    const std::string number = "стр. " + std::to_string(canvas.PageNumber());
    const int numberX = canvas.PageWidth() - 10 * avgCharWidth;
    const auto reaches = [&](int lineEnd) { return lineEnd + avgCharWidth > numberX; };
    // Beside the operator line; below it when a long name reaches the number and the page
    // has room; else beside the date line, which is short. Always on the page.
    int numberY = operatorY;
    if (reaches(SignatureOperatorLineEnd(canvas, inputs.operatorName, kLeftX))) {
        const int below = operatorY + lineHeight;
        const int dateY = operatorY - 3 * lineHeight;
        if (below + canvas.TextHeight(number) <= canvas.PageHeight()) {
            numberY = below;
        } else if (!reaches(SignatureDateLineEnd(canvas, inputs.dateTime, kLeftX))) {
            numberY = dateY;
        } else {
            numberY = canvas.PageHeight() - canvas.TextHeight(number);
        }
    }
    canvas.TextOut(numberX, numberY, number);
}

PrintOutcome PrintReportPages(PrintCanvas& canvas, const gauge::LineList& view, const gauge::ReportLedger& ledger,
                              const PrintInputs& inputs) {
    PrintOutcome outcome;
    std::vector<int> withoutData;
    PagePrinter printer(canvas, view, ledger, inputs);
    int lineIndex = ledger.headerLines;
    for (int n = ledger.firstFile; n <= ledger.lastFile; ++n) {
        const auto f = static_cast<std::size_t>(n);
        if (ledger.Skipped(n)) continue;  // the report holds no section of it
        if (ledger.resultLines[f] == 0) {
            withoutData.push_back(n);
            lineIndex += ledger.prefaceLines[f] + 1;
            continue;
        }
        if (outcome.pages > 0) canvas.NewPage();
        const int firstPage = canvas.PageNumber();
        lineIndex = printer.PrintFile(n, lineIndex);
        outcome.pages += canvas.PageNumber() - firstPage + 1;
    }
    if (!withoutData.empty()) outcome.noDataMessage = NoDataMessage(withoutData);
    return outcome;
}

}  // namespace ork::output
