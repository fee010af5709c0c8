/*
 * Gathers report lines and writes them into the text document in batches. Add splits text into
 * lines and stores them in pending_ with the current colour; Flush moves them into the document,
 * either when called or from a zero timer once the event loop runs. Until then the report is the
 * document's blocks followed by pending_, and Count and Line read both as one list.
 */
#include "app/rich_report_view.h"
#include "output/qt/qt_text.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

namespace ork::app {

namespace {

// Dark enough to read on white paper-like views, apart from red at a glance.
const QColor kAmber(0xB8, 0x6E, 0x00);

// ColorOfLine reads these formats back: a missing foreground means the automatic colour, so that
// case must set none.
QTextCharFormat FormatOf(TextColor color) {
    QTextCharFormat format;
    if (color == TextColor::Red) format.setForeground(Qt::red);
    else if (color == TextColor::Amber) format.setForeground(kAmber);
    else format.clearForeground();  // the window text colour, whatever the theme makes it
    return format;
}

}  // namespace

RichReportView::RichReportView(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);  // pasted text stays lines, not tables or frames
    // Otherwise Ctrl+Z could take back lines the commands added.
    setUndoRedoEnabled(false);
    setTabChangesFocus(true);  // Tab goes on to the next control, as in the other fields
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// An empty QTextDocument still has one block, so emptiness is asked first.
int RichReportView::DocumentLines() const { return document()->isEmpty() ? 0 : document()->blockCount(); }

int RichReportView::Count() const { return DocumentLines() + static_cast<int>(pending_.size()); }

std::string RichReportView::Line(int index) const {
    const int inDocument = DocumentLines();
    if (index < 0 || index >= Count()) return {};
    // With 3 lines in the document and 2 pending, index 4 is pending_[1].
    const QString text = index < inDocument ? document()->findBlockByNumber(index).text()
                                            : pending_[static_cast<std::size_t>(index - inDocument)].text;
    return text.toStdString();
}

// A flush already queued may still come; it finds pending_ empty and returns, or writes what was
// added since.
void RichReportView::Clear() {
    pending_.clear();
    clear();
    color_ = TextColor::WindowText;
}

void RichReportView::Add(std::string_view text) {
    const QString all = QtText(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] != u'\r' && all[i] != u'\n') continue;
        pending_.push_back({all.mid(start, i - start), color_});
        // "\r\n" is one break: "a\r\nb" gives "a" and "b". A break at the end leaves an empty last
        // line, so "a\n" gives "a" and "".
        if (all[i] == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    pending_.push_back({all.mid(start), color_});
    // One timer serves all the Adds made before control returns to the event loop.
    if (!flushQueued_) {
        flushQueued_ = true;
        QTimer::singleShot(0, this, [this] { Flush(); });
    }
}

void RichReportView::Flush() {
    flushQueued_ = false;
    if (pending_.empty()) return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    bool first = document()->isEmpty();
    // Runs of lines in one colour go in as one text.
    for (std::size_t i = 0; i < pending_.size();) {
        const TextColor color = pending_[i].color;
        QString run;
        for (; i < pending_.size() && pending_[i].color == color; ++i) {
            // The separator goes before each line but the document's first, so no empty block
            // trails. Red "a", "b" and then plain "c" make two inserts: "a", separator, "b"; then
            // separator, "c".
            if (!first) run += QChar::ParagraphSeparator;
            first = false;
            run += pending_[i].text;
        }
        cursor.insertText(run, FormatOf(color));
    }
    cursor.endEditBlock();
    pending_.clear();
    // Done after the edit block ends, when the scroll range takes in the new lines.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// Flushes first, since a pending line has no block yet; an index outside the document gives
// WindowText.
TextColor RichReportView::ColorOfLine(int index) {
    Flush();
    const QTextBlock block = document()->findBlockByNumber(index);
    if (!block.isValid()) return TextColor::WindowText;
    // An empty line has no fragment to ask, so its block's own format is used.
    const QTextCharFormat format = block.begin() != block.end() ? block.begin().fragment().charFormat() : block.charFormat();
    if (!format.hasProperty(QTextFormat::ForegroundBrush)) return TextColor::WindowText;
    const QColor color = format.foreground().color();
    return color == QColor(Qt::red) ? TextColor::Red : color == kAmber ? TextColor::Amber : TextColor::WindowText;
}

}  // namespace ork::app
