/*
 * Turns a report view into text and a ledger into JSON, and finds out whether written output
 * really arrived. The JSON is built by appending to one string, so the order of the calls is the
 * order of the members. The failure mark lives in the stream itself, so separate pieces of code
 * holding the same stream can share it.
 */
#include "cli/report_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli/arguments.h"
#include "output/results_text.h"

namespace ork::cli {

namespace {

// Starts with a comma, so it can never write an object's first member; AppendNumber does that with
// `first` set.
template <typename Array>
void AppendArray(std::string& out, std::string_view name, const Array& values) {
    out.append(",\"").append(name).append("\":[");
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(values[i]);
    }
    out += ']';
}

void AppendNumber(std::string& out, std::string_view name, long long value, bool first = false) {
    out.append(first ? "\"" : ",\"").append(name).append("\":").append(std::to_string(value));
}

}  // namespace

std::string FlushFailure(std::ostream& out) {
    // Cleared so that an older error is not reported as this one. If it is still 0 after a
    // failure, general words are returned.
    errno = 0;
    out.flush();
    bool failed = out.fail();
    // Flushing std::cout may only move bytes into the C library's buffer, so stdout is flushed and
    // checked too.
    if (&out == &std::cout && !failed) failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (!failed) return {};
    const int error = errno;
    return error != 0 ? std::string(std::strerror(error)) : std::string("the write failed");
}

namespace {

int FailureSaidSlot() {
    // xalloc hands out a new index at each call; the static keeps one index for marking and
    // asking.
    static const int slot = std::ios_base::xalloc();
    return slot;
}

}  // namespace

void MarkFailureSaid(std::ostream& out) { out.iword(FailureSaidSlot()) = 1; }
bool FailureSaid(std::ostream& out) { return out.iword(FailureSaidSlot()) != 0; }

Encoding ParseEncoding(std::string_view name) {
    if (name == "utf-8") return Encoding::Utf8;
    if (name == "cp1251") return Encoding::Cp1251;
    throw UsageError("--encoding takes utf-8 or cp1251");
}

std::string FormatReport(const gauge::LineList& view, Encoding encoding) {
    if (encoding == Encoding::Cp1251) return output::ComposeResultsText(view);
    std::string text;
    for (int i = 0; i < view.Count(); ++i) text.append(view.Line(i)).append("\n");
    return text;
}

std::string LedgerToJson(const gauge::ReportLedger& ledger) {
    std::string json = "{";
    AppendNumber(json, "firstFile", ledger.firstFile, true);
    AppendNumber(json, "lastFile", ledger.lastFile);
    AppendNumber(json, "headerLines", ledger.headerLines);
    AppendArray(json, "prefaceLines", ledger.prefaceLines);
    AppendArray(json, "resultLines", ledger.resultLines);
    AppendNumber(json, "totalLines", ledger.totalLines);
    AppendArray(json, "thicknessCount", ledger.thicknessCount);
    AppendArray(json, "velocityCount", ledger.velocityCount);
    AppendNumber(json, "firmwareChecksum", ledger.firmwareChecksum);
    json += '}';
    return json;
}

}  // namespace ork::cli
