// The comparison of two kept reads in a window of its own, below any toolkit: the reads named,
// each file's summary and its points, what deserves the eye in red; the picture of a file's
// two reads with its rejection line; a protocol page per file printed, and the table saved.
// A toolkit's window builds the controls from the comparison layout, forwards their events
// here by handler name and gives the form its controls.
#pragma once

#include <filesystem>

#include <string>
#include <string_view>
#include <vector>

#include "form/dialog_layout.h"
#include "gauge/comparison_report.h"
#include "output/file_chart.h"
#include "output/printers.h"
#include "output/results_files.h"
#include "output/workbooks.h"
#include "ui/message_boxes.h"
#include "ui/report_view.h"

namespace ork::form {

const DialogLayout& ComparisonLayout();

inline constexpr std::string_view kComparisonCaption = "Сравнение чтений";
inline constexpr std::string_view kComparisonTableTitle = "Сохранить таблицу сравнения";

// What the comparison form asks of its window's controls. Setting a state runs no handler.
class ComparisonControls {
public:
    virtual ~ComparisonControls() = default;
    virtual ReportView& View() = 0;  // the comparison's lines, emphasised ones in red
    virtual void SetCaption(std::string_view caption) = 0;
    virtual void SetFileChoices(const std::vector<std::string>& choices, int chosen) = 0;
    virtual int FileChoice() const = 0;  // -1: none
    // The picture to show; nullptr for none. It stays valid until the next call.
    virtual void ShowChart(const output::FileChart* chart) = 0;
    virtual void Close() = 0;
};

class ComparisonForm {
public:
    struct Services {
        MessageBoxes* messages = nullptr;
        output::SaveDialog* saveDialog = nullptr;
        output::Printers* printers = nullptr;
        output::Workbooks* workbooks = nullptr;  // none: the table is CSV only
        // The user's data folder, where the folders last saved into are kept; empty: none.
        std::filesystem::path dataFolder{};
    };
    ComparisonForm(ComparisonControls& controls, gauge::ReadComparison comparison, Services services);

    // Runs a handler by the name the comparison layout gives it: an exception that escapes is
    // shown in one box. False for an unknown name.
    bool Handle(std::string_view handler);

    void FormShow();  // the lines, the choice of files and the first file's picture
    void FileChoiceChange();
    void PrintButtonClick();
    void TableButtonClick();
    void CloseButtonClick();

    const gauge::ReadComparison& comparison() const { return comparison_; }

private:
    // The name its save and print dialogs propose: the object and the two days.
    std::string ProposedName() const;
    ComparisonControls& controls_;
    gauge::ReadComparison comparison_;
    Services services_;
    output::FileChart chart_;
};

}  // namespace ork::form
