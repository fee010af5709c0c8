#include "check/test_read.h"

#include "gauge/memory_file.h"
#include "link/gauge_exchange.h"
#include "link/link_error.h"
#include "ui/memory_report_view.h"

namespace ork::check {

ReadOutcome ReadFileZero(link::DevicePort& port, bool leadingZero) {
    link::ExchangeRequest request;
    request.commandByte = link::ComposeCommandByte(false, 0, false);
    request.readLength = static_cast<std::uint32_t>(gauge::kMemoryFileSize);
    request.leadingZero = leadingZero;
    MemoryReportView view;  // the wait line goes nowhere: the check says what came of it
    link::ExchangeResult exchanged;
    ReadOutcome outcome;
    outcome.leadingZero = leadingZero;
    try {
        link::RunExchange(port, view, request, exchanged);
        outcome.answered = true;
        outcome.bytes = static_cast<std::uint32_t>(exchanged.Answer().size());
    } catch (const link::CommandAborted& aborted) {
        outcome.failure = std::string(link::LinkErrorMessage(aborted.error()));
        // The check's lines say what the system looks like; this is what the port knows.
        outcome.reason = link::FailureReason(aborted.error(), port);
    }
    return outcome;
}

}  // namespace ork::check
