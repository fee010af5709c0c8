// The read-out of any image of 256 or 2560 bytes, for any valid file range, any header texts
// and any norms: it must not fail, and the ledger must describe the view it wrote.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "gauge/read_out_report.h"
#include "tests/support/ledger_invariants.h"

// Builds a read from the input, writes its report and checks the ledger against the view. The low
// three bits of the first byte choose the shape: all files or one, a date text or none, norms or
// none. The file range, header texts and norms are then taken in that order, and what is left
// becomes the memory image, so a new field taken earlier shifts the meaning of saved inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ork;
    fuzz::Input input(data, size);
    const std::uint8_t shape = input.Byte();
    const bool allFiles = (shape & 1u) != 0;
    int first = input.Byte() % 10;
    // Keeps first <= last <= 9: with first 7 the remainder is 0 to 2, so last is 7 to 9. As first
    // is at most 9, the divisor is at least 1.
    int last = allFiles ? first + input.Byte() % (10 - first) : first;
    gauge::HeaderTexts header;
    header.description = input.Text();
    header.operatorName = input.Text();
    header.deviceNumber = input.Text();
    header.dateTime = (shape & 2u) != 0 ? input.Text() : std::string();
    // Norms for the files whose bit is set, of any thicknesses the bytes give.
    gauge::ObjectNorms norms;
    const bool judged = (shape & 4u) != 0;
    if (judged) {
        const unsigned files = input.Byte() | (input.Byte() << 8);
        for (std::size_t f = 0; f < norms.files.size(); ++f) {
            if (((files >> f) & 1u) == 0) continue;
            gauge::FileNorm& norm = norms.files[f];
            norm.element = input.Text();
            // Gives 0 to 16383 (255 * 64 + 63); zero leaves the thickness unset.
            if (const int nominal = input.Byte() * 64 + input.Byte() % 64; nominal > 0) norm.nominal = nominal;
            if (const int rejection = input.Byte() * 64 + input.Byte() % 64; rejection > 0) norm.rejection = rejection;
        }
    }

    std::vector<std::uint8_t> image(allFiles ? gauge::kAllFilesSize : gauge::kMemoryFileSize, 0);
    const std::string_view bytes = input.Rest();
    // A short input leaves zeros at the image's end; bytes beyond its size are ignored.
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    const std::vector<std::uint8_t> raw = image;

    gauge::ReportLedger ledger;
    ledger.BeginRead(first, last);
    gauge::TextLineList view;
    view.Add("Пожалуйста, подождите...");
    // The clock time is fixed, so that the same input repeats the same report.
    const gauge::ReadOutEffects effects =
        gauge::WriteReadOutReport(gauge::MemoryImage(image), header, {2026, 12, 12, 10, 0, 0}, ledger, view,
                                  judged ? &norms : nullptr);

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
