#include "gauge/line_list.h"

#include <algorithm>
#include <cstring>

namespace ork::gauge {

void TextLineList::Clear() {
    text_.clear();
    ends_.clear();
}

void TextLineList::AddOne(std::string_view line) {
    text_.append(line);
    ends_.push_back(text_.size());
}

namespace {

// The first CR or LF from `from` on, or npos. Two memchr scans beat one byte loop on the
// short lines of a report, and find_first_of with a set calls memchr per byte.
std::size_t FindLineBreak(std::string_view text, std::size_t from) {
    const char* begin = text.data() + from;
    const std::size_t length = text.size() - from;
    const void* lf = std::memchr(begin, '\n', length);
    const void* cr = std::memchr(begin, '\r', length);
    if (lf == nullptr && cr == nullptr) return std::string_view::npos;
    const char* first = static_cast<const char*>(lf == nullptr ? cr : cr == nullptr ? lf : std::min(lf, cr));
    return static_cast<std::size_t>(first - text.data());
}

}  // namespace

void TextLineList::Add(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t pos = FindLineBreak(text, 0); pos != std::string_view::npos; pos = FindLineBreak(text, start)) {
        AddOne(text.substr(start, pos - start));
        if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
        start = pos + 1;
    }
    AddOne(text.substr(start));
}

std::string_view TextLineList::View(int index) const {
    if (index < 0 || index >= Count()) return {};
    const auto i = static_cast<std::size_t>(index);
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
}

std::vector<std::string> TextLineList::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(ends_.size());
    for (int i = 0; i < Count(); ++i) lines.emplace_back(View(i));
    return lines;
}

}  // namespace ork::gauge
