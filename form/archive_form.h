// The archive window below any toolkit, as TForm1 is the main window's: the kept reads newest
// first, filtered as the search field is typed into, the first of them chosen (so that Return
// opens it); the chosen ones opened in the main
// window, saved as one results table, printed with their pictures, or removed after a
// question; and a picture of the chosen read's file. A toolkit's window builds the controls
// from the archive layout, forwards their events here by handler name and gives the form its
// controls.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/read_archive.h"
#include "form/protocol_form.h"
#include "gauge/comparison_report.h"
#include "gauge/norms.h"
#include "output/file_chart.h"
#include "output/printers.h"
#include "output/csv_writer.h"
#include "output/results_files.h"
#include "output/workbooks.h"
#include "ui/message_boxes.h"

namespace ork::form {

// One kept read as the list shows it, a text for each column.
struct ArchiveRow {
    std::array<std::string, 6> cells;  // date and time, kind, files, description, device, operator
    std::string folded;                // the cells as the search compares them
};
ArchiveRow RowOf(const archive::ReadSummary& read);

// What the archive form asks of its window's controls. Setting a state runs no handler.
class ArchiveControls {
public:
    virtual ~ArchiveControls() = default;
    virtual std::string SearchText() const = 0;
    // The list's rows; they stay valid until the next call, so that a window may show them
    // as it scrolls without copying them.
    virtual void SetRows(std::span<const ArchiveRow* const> rows) = 0;
    virtual std::vector<int> SelectedRows() const = 0;  // indices of the rows shown, in order
    virtual void SelectRows(const std::vector<int>& rows) = 0;
    virtual void SetEnabled(std::string_view name, bool enabled) = 0;
    virtual void SetText(std::string_view name, std::string_view text) = 0;  // a label's
    virtual void SetFileChoices(const std::vector<std::string>& choices, int chosen) = 0;
    virtual int FileChoice() const = 0;  // -1: none
    // The column the rows are in the order of, and which way (an arrow in its header).
    virtual void ShowSortColumn(int column, bool ascending) = 0;
    // The picture to show; nullptr for none. It stays valid until the next call.
    virtual void ShowChart(const output::FileChart* chart) = 0;
    virtual void Close() = 0;
};

class ArchiveForm {
public:
    struct Services {
        MessageBoxes* messages = nullptr;
        output::SaveDialog* saveDialog = nullptr;
        output::Printers* printers = nullptr;
        // Shows a kept read in the main window; false when the main window cannot take it now.
        std::function<bool(const gauge::ReadOut&)> open;
        // The main window's print layout and rows at the moment of printing.
        std::function<output::PrintInputs()> printFormat;
        // The norms of the object a description names, as they are now (the norms are the
        // object's, not the read's); may be empty.
        std::function<std::optional<gauge::ObjectNorms>(std::string_view description)> norms;
        // Shows a comparison of two kept reads in a window of its own.
        std::function<void(gauge::ReadComparison)> compare;
        // Writes workbooks; none: tables are CSV only.
        output::Workbooks* workbooks = nullptr;
        // Shows the window that puts a kept read right (a CorrectionForm over these texts, as
        // in use and as kept, keeping through `keep`) and returns when it is closed; none: no
        // read is put right here.
        using Keep = std::function<std::optional<std::string>(const gauge::HeaderTexts&)>;
        std::function<void(const gauge::HeaderTexts& inUse, const gauge::HeaderTexts& asKept, const Keep& keep)> correct{};
        // What was not true of a read's gauge on the day measured, nullopt where no gauge is
        // registered (the tables then have no column for it); none: the registers beside the
        // archive say.
        std::function<std::optional<std::vector<std::string>>(const gauge::ReadOut& read)> gaugeNotes{};
        // Shows the protocol window of a kept read, with the services the form gives it (the
        // registers and the protocols beside the archive, the norms, today), and returns when
        // it is closed; none: no protocol is issued here.
        std::function<void(ProtocolSubject subject, ProtocolForm::Services services)> protocol{};
    };
    ArchiveForm(ArchiveControls& controls, archive::ReadArchive archive, Services services);

    // Runs a handler by the name the archive layout gives it, as the window runs its event
    // handlers: an exception that escapes is shown in one box. False for an unknown name.
    bool Handle(std::string_view handler);
    static bool HasHandler(std::string_view handler);

    void FormShow();  // lists the archive
    // The folder the archive keeps its reads in: the user's data folder.
    const std::filesystem::path& folder() const { return archive_.folder(); }
    // Lists the archive again (a read was kept meanwhile), the search, the order and the
    // chosen reads as they were.
    void Refresh();
    void SearchEditChange();
    void ReadListSelect();
    void FileChoiceChange();
    void OpenButtonClick();
    void TableButtonClick();
    void PrintButtonClick();
    // One read chosen: compared with the newest read of its object a day or more older; two
    // chosen: those two, the older first.
    void CompareButtonClick();
    void DeleteButtonClick();
    // The chosen read's texts put right in a window of their own; the list then shows them.
    void AmendButtonClick();
    void ProtocolButtonClick();
    // What was not true of a read's gauge on the day measured (nullopt: no gauge is registered):
    // the service's, else the registers beside the archive, read once for all the reads asked of it.
    using GaugeNotesSource = std::function<std::optional<std::vector<std::string>>(const gauge::ReadOut& read)>;
    GaugeNotesSource GaugeNotesOf() const;
    void CloseButtonClick();
    // A click on the list's column header: the rows in that column's order, the other way
    // round at a second click; the chosen reads stay chosen.
    void ListColumnClick(int column);

    std::size_t readCount() const { return reads_.size(); }
    std::size_t shownCount() const { return shown_.size(); }

private:
    std::vector<std::size_t> ChosenIndices() const;  // into reads_, in the list's order
    // The chosen reads loaded whole (a read gone since the listing is left out, and said).
    std::vector<archive::KeptRead> LoadChosen();
    std::size_t ListNumber(std::size_t index) const { return reads_.size() - index; }  // ork-cli's number, from 1
    void ShowPicture();
    // Before a table or a print of kept reads: what their reports cannot vouch for, in one box.
    void SayWhatIsLeftOut(const std::vector<archive::KeptRead>& reads);
    void ListArchive();
    void SortRows();
    // Shows the rows that match the search in the list's order, with the reads `chosen`
    // (indices into reads_) chosen, or else the first row.
    void ShowRows(const std::vector<std::size_t>& chosen);

    ArchiveControls& controls_;
    archive::ReadArchive archive_;
    Services services_;
    archive::ArchiveListing listing_;
    std::vector<const archive::ReadSummary*> reads_;  // newest first
    // The first chosen read, loaded when chosen for its picture, and its name.
    std::optional<archive::KeptRead> shownRead_;
    std::string shownName_;
    std::vector<std::string> names_;               // of the same reads
    std::vector<ArchiveRow> rows_;                 // of the same reads
    std::vector<int> order_;                       // the rows in the list's order
    int sortColumn_ = 0;                           // at first by date and time, newest first
    bool ascending_ = false;
    std::vector<int> shown_;                       // the rows that match the search, in order
    std::vector<const ArchiveRow*> shownRows_;
    std::vector<int> chartFiles_;                  // the file numbers of the choices
    output::FileChart chart_;
    std::string PictureOf(const gauge::ObjectNorms& norms) const;
};

// The texts the archive window asks and tells with.
inline constexpr std::string_view kDeleteQuestionCaption = "Подтвердите удаление";
inline constexpr std::string_view kTableTitle = "Сохранить таблицу результатов";

}  // namespace ork::form
