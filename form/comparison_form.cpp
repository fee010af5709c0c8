/*
 * Shows the comparison of two reads as report lines with one file's chart at a time, and prints it
 * or saves it as a table. The comparison is moved in at construction and no handler changes it;
 * the lines, the choices, the pages and the table are all derived from it. FormShow has to come
 * first, since it fills the choice that FileChoiceChange reads back as an index into the
 * comparison's files. Events come in through Handle, which turns a handler's exception into a
 * message box.
 */
#include "form/comparison_form.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "archive/save_folders.h"
#include "form/table_saving.h"
#include "output/comparison_csv.h"
#include "output/comparison_print.h"
#include "output/proposed_names.h"
#include "platform/atomic_file.h"

namespace ork::form {

namespace {

using enum DialogControlKind;

// The extra height goes to ComparisonView alone, and all below it moves down by as much. In a
// window 100 pixels taller at scale 1 the view grows from 250 to 350 and ChartView's top goes from
// 294 to 394, so the two keep their gap.
constexpr std::array kControls = std::to_array<DialogControlSpec>({
    {"ComparisonView", Report, 8, 8, 744, 250, "", 0, true, "", kWidens | kDeepens},
    {"FileLabel", Label, 8, 270, 44, 13, "Файл:", -1, true, "", kKeepsBottom},
    {"FileChoice", ComboBox, 56, 266, 200, 21, "", 1, true, "FileChoiceChange", kKeepsBottom},
    {"ChartView", Chart, 8, 294, 744, 180, "", -1, true, "", kWidens | kKeepsBottom},
    {"PrintButton", Button, 8, 484, 97, 25, "&Печать...", 2, true, "PrintButtonClick", kKeepsBottom},
    {"TableButton", Button, 111, 484, 97, 25, "&Таблица...", 3, true, "TableButtonClick", kKeepsBottom},
    {"CloseButton", Button, 655, 484, 97, 25, "&Закрыть", 4, true, "CloseButtonClick", kKeepsBottom | kKeepsRight},
});

constexpr DialogLayout kLayout{kComparisonCaption, 760, 517, kControls};

using Handler = void (ComparisonForm::*)();

Handler FindHandler(std::string_view name) {
    static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
        {"FileChoiceChange", &ComparisonForm::FileChoiceChange},
        {"PrintButtonClick", &ComparisonForm::PrintButtonClick},
        {"TableButtonClick", &ComparisonForm::TableButtonClick},
        {"CloseButtonClick", &ComparisonForm::CloseButtonClick},
    };
    const auto found = std::ranges::find(kHandlers, name, &std::pair<std::string_view, Handler>::first);
    return found != std::end(kHandlers) ? found->second : nullptr;
}


}  // namespace

const DialogLayout& ComparisonLayout() { return kLayout; }

ComparisonForm::ComparisonForm(ComparisonControls& controls, gauge::ReadComparison comparison, Services services)
    : controls_(controls), comparison_(std::move(comparison)), services_(services) {}

bool ComparisonForm::Handle(std::string_view handler) {
    const Handler run = FindHandler(handler);
    if (run == nullptr) return false;
    try {
        (this->*run)();
    } catch (const std::exception& error) {
        // The error ends here and Handle still returns true: false is kept for a name without a
        // handler.
        services_.messages->Show(error.what(), kComparisonCaption, kMbIconError);
    }
    return true;
}

void ComparisonForm::FormShow() {
    controls_.SetCaption(std::string(kComparisonCaption) + ": " + comparison_.newer.header.description);
    ReportView& view = controls_.View();
    view.Clear();
    gauge::WriteComparison(comparison_, view);
    view.Flush();
    std::vector<std::string> choices;
    // One choice for each file, in the same order and with none skipped, because FileChoiceChange
    // takes the chosen index as the index of the file. A file without a norm, or whose norm names
    // no element, is listed by its number alone.
    for (const gauge::FileComparison& file : comparison_.files) {
        std::string choice = "Файл " + std::to_string(file.file);
        if (const gauge::FileNorm* norm = comparison_.NormOf(file.file); norm != nullptr && !norm->element.empty()) {
            choice += " — " + norm->element;
        }
        choices.push_back(std::move(choice));
    }
    // Setting the choices runs no handler, so the first picture needs the direct call below. With
    // no files the choice is -1, and that call clears the picture.
    controls_.SetFileChoices(choices, choices.empty() ? -1 : 0);
    FileChoiceChange();
}

void ComparisonForm::FileChoiceChange() {
    const int choice = controls_.FileChoice();
    if (choice < 0 || static_cast<std::size_t>(choice) >= comparison_.files.size()) {
        controls_.ShowChart(nullptr);
        return;
    }
    const std::optional<output::FileChart> chart =
        output::ComparisonChartOf(comparison_, comparison_.files[static_cast<std::size_t>(choice)].file);
    if (!chart) {
        controls_.ShowChart(nullptr);
        return;
    }
    // The control may use the pointer after this handler has returned, so it gets the member and
    // not the local chart.
    chart_ = *chart;
    controls_.ShowChart(&chart_);
}

void ComparisonForm::PrintButtonClick() {
    const archive::SaveFolders places(services_.dataFolder);
    services_.printers->StartAt({places.Last(archive::SavedKind::Pdf), ProposedName()});
    const std::unique_ptr<output::PrintJob> job = services_.printers->Choose();
    if (!job) return;
    try {
        // A count of 0 pages drops the job without a message, and no folder is remembered.
        if (output::PrintComparisonPages(job->canvas(), comparison_, output::ComparisonPrintInputs(comparison_)) == 0) {
            job->Abort();
            return;
        }
        job->End();
    } catch (...) {
        // The job is dropped before the error goes on to Handle, which shows it.
        job->Abort();
        throw;
    }
    // Reached only after End, so a print that was dropped or failed leaves the remembered folder
    // as it was.
    if (const std::string file = job->OutputFile(); !file.empty()) places.Remember(archive::SavedKind::Pdf, file);
}

void ComparisonForm::TableButtonClick() {
    output::TableWriters writers;
    // The writers build the table only when they are called; they hold this form by pointer, so
    // they must not outlive it.
    writers.csv = [this] { return output::ComparisonCsv(comparison_); };
    writers.workbook = [this](const std::string& path) { return services_.workbooks->WriteComparison(path, comparison_); };
    SaveTable({services_.saveDialog, services_.workbooks, services_.messages, services_.dataFolder}, kComparisonTableTitle,
              kComparisonCaption, ProposedName(), writers);
}

std::string ComparisonForm::ProposedName() const {
    const gauge::ReadOut* const reads[] = {&comparison_.older, &comparison_.newer};
    return output::ProposedName(reads);
}

void ComparisonForm::CloseButtonClick() { controls_.Close(); }

}  // namespace ork::form
