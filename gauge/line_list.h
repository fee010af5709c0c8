// The report is a list of lines: the read-out writes it, printing and saving read it back.
// The window's report view is one implementation; TextLineList keeps the lines in memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ork::gauge {

class LineList {
public:
    virtual ~LineList() = default;

    virtual void Clear() = 0;
    // Adds one line, or one more line for each line break (CR LF, CR or LF) in the text.
    virtual void Add(std::string_view text) = 0;
    // Adds a line that deserves the eye (a result under its norm): a view shows it in red,
    // a list of texts keeps the text alone.
    virtual void AddEmphasised(std::string_view text) { Add(text); }
    // Adds a line to be looked at twice (a result within the gauge's error above its norm): a
    // view shows it in amber, a list of texts keeps the text alone.
    virtual void AddCautioned(std::string_view text) { Add(text); }
    virtual int Count() const = 0;
    // An index outside the list reads as an empty text.
    virtual std::string Line(int index) const = 0;
};

// Lines in one contiguous buffer, so a report of a thousand lines costs no allocation per
// line once the buffer has grown.
class TextLineList final : public LineList {
public:
    void Clear() override;
    void Add(std::string_view text) override;
    int Count() const override { return static_cast<int>(ends_.size()); }
    std::string Line(int index) const override { return std::string(View(index)); }

    std::string_view View(int index) const;
    std::vector<std::string> Lines() const;

private:
    void AddOne(std::string_view line);

    std::string text_;
    std::vector<std::size_t> ends_;  // end of each line in text_
};

}  // namespace ork::gauge
