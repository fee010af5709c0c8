// The archive window's controls without a toolkit: the rows and picture the form shows, the
// selection and search text a test sets, and the states of the layout's controls.
#pragma once

#include <map>
#include <string>

#include "form/archive_form.h"
#include "form/archive_layout.h"

namespace ork::form {

class FakeArchiveControls final : public ArchiveControls {
public:
    FakeArchiveControls() {
        for (const DialogControlSpec& control : ArchiveLayout().controls) enabled[std::string(control.name)] = control.enabled;
    }

    std::string SearchText() const override { return search; }
    void SetRows(std::span<const ArchiveRow* const> shown) override {
        rows.assign(shown.begin(), shown.end());
        selected.clear();  // a new list, as a list control starts it
    }
    std::vector<int> SelectedRows() const override { return selected; }
    void SelectRows(const std::vector<int>& rowsChosen) override { selected = rowsChosen; }
    void SetEnabled(std::string_view name, bool on) override { enabled.at(std::string(name)) = on; }
    void SetText(std::string_view name, std::string_view text) override { texts[std::string(name)] = text; }
    void SetFileChoices(const std::vector<std::string>& shown, int chosen) override {
        choices = shown;
        choice = chosen;
    }
    int FileChoice() const override { return choice; }
    void ShowSortColumn(int column, bool up) override {
        sortColumn = column;
        ascending = up;
    }
    void ShowChart(const output::FileChart* shown) override { chart = shown; }
    void Close() override { ++closed; }

    // The cells of the rows shown, for a test to compare.
    std::vector<std::string> Column(std::size_t column) const {
        std::vector<std::string> cells;
        for (const ArchiveRow* row : rows) cells.push_back(row->cells[column]);
        return cells;
    }

    std::string search;
    std::vector<const ArchiveRow*> rows;
    std::vector<int> selected;
    std::map<std::string, bool, std::less<>> enabled;
    std::map<std::string, std::string, std::less<>> texts;
    std::vector<std::string> choices;
    int choice = -1;
    const output::FileChart* chart = nullptr;
    int closed = 0;
    int sortColumn = -1;
    bool ascending = true;
};

}  // namespace ork::form
