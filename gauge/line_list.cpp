#include "gauge/line_list.h"

namespace ork::gauge {

void TextLineList::Clear() {
    text_.clear();
    ends_.clear();
}

void TextLineList::AddOne(std::string_view line) {
    text_.append(line);
    ends_.push_back(text_.size());
}

void TextLineList::Add(std::string_view text) {
    // A plain scan: find_first_of with a set of two calls memchr once per set character and
    // position, which costs more than the whole line on a report of short lines.
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] != '\r' && text[pos] != '\n') continue;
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
