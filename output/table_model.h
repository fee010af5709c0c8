// One cell of a table as every writer of it takes it (the CSV, the workbook): a text, a whole
// number, a figure with its decimals, a moment or a day, each with the text a CSV shows and
// the value a spreadsheet keeps, so that no writer reads a figure or a date back out of a text.
#pragma once

#include <cstdint>
#include <string>

#include "gauge/read_out.h"

namespace ork::output {

struct TableCell {
    enum class Kind { Empty, Text, Whole, Figure, Moment, Day };
    Kind kind = Kind::Empty;
    std::string text{};         // as written, a figure with "." for its decimal mark
    double value = 0;           // of a whole number or a figure
    int decimals = 0;           // of a figure
    gauge::LocalTime moment{};  // of a moment or a day
    bool alarm = false;         // what deserves the eye (under the rejection thickness): red where a writer can

    static TableCell Text(std::string text) { return {Kind::Text, std::move(text)}; }
    static TableCell Whole(std::int64_t value) {
        return {Kind::Whole, std::to_string(value), static_cast<double>(value)};
    }
    // A figure as the report writes it ("12.00", "0.5"): its value and decimals from its text.
    static TableCell Figure(std::string text);
    static TableCell Moment(const gauge::LocalTime& moment) {
        return {Kind::Moment, gauge::LocalTimeText(moment), 0, 0, moment};
    }
    static TableCell Day(const gauge::LocalTime& day) { return {Kind::Day, gauge::DateText(day), 0, 0, day}; }
    TableCell Alarmed(bool on) && {
        alarm = on;
        return std::move(*this);
    }
};

}  // namespace ork::output
