/*
 * Queues coloured lines in memory, writes them to a rich edit control in batches, and reads the
 * control's text back as paragraphs so that lines can be counted and fetched by index. Add queues
 * a line and asks the parent window for a flush; Flush moves the queue into the control and drops
 * the paragraph cache, which Paragraphs rebuilds on the next read. Indexes run through the shown
 * paragraphs first and then through the lines still queued.
 */
#include "win32/rich_edit_view.h"

#include <richedit.h>

#include "platform/utf8_paths.h"

namespace ork::win32 {

namespace {

// A line's text with each line break as a paragraph mark, as the control keeps it.
std::wstring ParagraphText(std::string_view utf8) {
    std::wstring text = platform::WideFromUtf8(utf8);
    std::wstring marked;
    marked.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is skipped and the LF then becomes the mark, so "a\r\nb" gives
        // "a\rb" with one break, not two. A lone CR passes through as it is.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
        marked.push_back(text[i] == L'\n' ? L'\r' : text[i]);
    }
    return marked;
}

// Dark enough to read on the view's white, apart from red at a glance.
constexpr COLORREF kAmber = RGB(0xB8, 0x6E, 0x00);

CHARFORMAT2W ColorFormat(TextColor color) {
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_COLOR;
    if (color == TextColor::Red) {
        format.crTextColor = RGB(255, 0, 0);
    } else if (color == TextColor::Amber) {
        format.crTextColor = kAmber;
    } else {
        format.dwEffects = CFE_AUTOCOLOR;
    }
    return format;
}

}  // namespace

void RichEditView::Clear() {
    pending_.clear();
    paragraphs_.reset();
    SetWindowTextW(control_, L"");
}

void RichEditView::Add(std::string_view text) {
    // Only the first line of a batch posts the message; later ones wait for the same flush. The
    // test has to come before the push, after which the queue is no longer empty.
    if (pending_.empty()) PostMessageW(GetParent(control_), kFlushReportMessage, 0, 0);
    pending_.push_back({ParagraphText(text), color_});
}

void RichEditView::Flush() {
    if (pending_.empty()) return;
    bool empty = GetWindowTextLengthW(control_) == 0;
    std::size_t first = 0;
    while (first < pending_.size()) {
        // One edit a run of lines of one colour.
        std::size_t end = first;
        std::wstring run;
        while (end < pending_.size() && pending_[end].color == pending_[first].color) {
            // The mark goes before a line, never after it, so no empty paragraph trails the text.
            // Lines a, b, c of one colour in an empty control become "a\rb\rc"; a later d is added
            // as "\rd".
            if (!empty || end > first) run += L'\r';
            run += pending_[end].text;
            ++end;
        }
        CHARRANGE atEnd{-1, -1};
        SendMessageW(control_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&atEnd));
        CHARFORMAT2W format = ColorFormat(pending_[first].color);
        // The colour is set on the empty selection at the end, so it has to come after the
        // selection and before the text that takes it.
        SendMessageW(control_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        SendMessageW(control_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(run.c_str()));
        empty = false;
        first = end;
    }
    pending_.clear();
    paragraphs_.reset();
    SendMessageW(control_, EM_SETMODIFY, FALSE, 0);
}

const std::vector<std::wstring>& RichEditView::Paragraphs() const {
    // The operator's typing marks the control modified; the view's own edits do not count.
    if (paragraphs_ && SendMessageW(control_, EM_GETMODIFY, 0, 0) == 0) return *paragraphs_;
    GETTEXTLENGTHEX lengthOf{GTL_NUMCHARS | GTL_PRECISE, 1200};
    const auto length = static_cast<std::size_t>(SendMessageW(control_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthOf), 0));
    std::wstring text(length + 1, L'\0');
    GETTEXTEX get{};
    get.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    // GT_DEFAULT leaves each paragraph mark a single CR, which the split below and the positions
    // in ParagraphStart both count on.
    get.flags = GT_DEFAULT;
    get.codepage = 1200;
    const auto copied = static_cast<std::size_t>(
        SendMessageW(control_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data())));
    text.resize(copied);
    std::vector<std::wstring> paragraphs;
    // An empty control gives no paragraphs, not one empty one, so Count starts at 0.
    if (!text.empty()) {
        std::size_t start = 0;
        for (std::size_t mark = text.find(L'\r'); mark != std::wstring::npos; mark = text.find(L'\r', start)) {
            paragraphs.push_back(text.substr(start, mark - start));
            start = mark + 1;
        }
        paragraphs.push_back(text.substr(start));
    }
    paragraphs_ = std::move(paragraphs);
    SendMessageW(control_, EM_SETMODIFY, FALSE, 0);
    return *paragraphs_;
}

int RichEditView::Count() const { return static_cast<int>(Paragraphs().size() + pending_.size()); }

std::string RichEditView::Line(int index) const {
    const std::vector<std::wstring>& shown = Paragraphs();
    const auto at = static_cast<std::size_t>(index);
    if (index < 0 || at >= shown.size() + pending_.size()) return {};
    // With three shown paragraphs and two queued lines, index 4 reads the second queued line and
    // index 5 has already returned empty.
    return platform::Utf8FromWide(at < shown.size() ? shown[at] : pending_[at - shown.size()].text);
}

int RichEditView::ParagraphStart(int index) const {
    const std::vector<std::wstring>& shown = Paragraphs();
    int start = 0;
    for (int i = 0; i < index && static_cast<std::size_t>(i) < shown.size(); ++i) {
        // The extra one is the paragraph mark: for "ab", "c", "d" the line at index 2 starts at 3
        // + 2 = 5.
        start += static_cast<int>(shown[static_cast<std::size_t>(i)].size()) + 1;
    }
    return start;
}

TextColor RichEditView::ColorOfLine(int index) const {
    const int start = ParagraphStart(index);
    CHARRANGE first{start, start + 1};
    SendMessageW(control_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&first));
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_COLOR;
    SendMessageW(control_, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    if ((format.dwEffects & CFE_AUTOCOLOR) != 0) return TextColor::WindowText;
    return format.crTextColor == RGB(255, 0, 0) ? TextColor::Red
           : format.crTextColor == kAmber       ? TextColor::Amber
                                                : TextColor::WindowText;
}

}  // namespace ork::win32
