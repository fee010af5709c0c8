// The read-out of any image of 256 or 2560 bytes, for any valid file range and any header
// texts: it must not fail, and the ledger must describe the view it wrote.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "gauge/read_out_report.h"
#include "tests/support/ledger_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ork;
    fuzz::Input input(data, size);
    const std::uint8_t shape = input.Byte();
    const bool allFiles = (shape & 1u) != 0;
    int first = input.Byte() % 10;
    int last = allFiles ? first + input.Byte() % (10 - first) : first;
    gauge::HeaderTexts header;
    header.description = input.Text();
    header.operatorName = input.Text();
    header.deviceNumber = input.Text();
    header.dateTime = (shape & 2u) != 0 ? input.Text() : std::string();

    std::vector<std::uint8_t> image(allFiles ? gauge::kAllFilesSize : gauge::kMemoryFileSize, 0);
    const std::string_view bytes = input.Rest();
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    const std::vector<std::uint8_t> raw = image;

    gauge::ReportLedger ledger;
    ledger.BeginRead(first, last);
    gauge::TextLineList view;
    view.Add("Пожалуйста, подождите...");
    const gauge::ReadOutEffects effects =
        gauge::WriteReadOutReport(gauge::MemoryImage(image), header, {2026, 12, 12, 10, 0, 0}, ledger, view);

    if (const std::string problem = testing::LedgerProblem(raw, ledger, effects, view); !problem.empty()) {
        std::fprintf(stderr, "the ledger does not describe the view: %s\n", problem.c_str());
        std::abort();
    }
    for (int i = 0; i < view.Count(); ++i) {
        if (view.View(i).empty()) {
            std::fprintf(stderr, "line %d is empty\n", i);
            std::abort();
        }
    }
    return 0;
}
