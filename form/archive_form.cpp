/*
 * Lists the archive's reads, lets the operator search, sort and choose among them, and opens,
 * prints, tabulates, compares, corrects, certifies or deletes the chosen ones. ListArchive fills
 * reads_, names_ and rows_, which share one index, newest first, while listing_ stays oldest
 * first. SortRows arranges indices in order_, and ShowRows filters them into shown_, the map from
 * a row on screen back to the shared index. The three must run in that order after the archive
 * changes. Button handlers go from ChosenIndices to LoadChosen and pass the result to a service;
 * Handle turns their exceptions into messages.
 */
#include "form/archive_form.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "archive/norms_store.h"
#include "archive/registers_store.h"
#include "archive/save_folders.h"
#include "commands/local_clock.h"
#include "commands/read_commands.h"
#include "form/table_saving.h"
#include "gauge/line_list.h"
#include "gauge/norms.h"
#include "gauge/number_format.h"
#include "gauge/text_order.h"
#include "gauge/utf8.h"
#include "output/print_report.h"
#include "output/proposed_names.h"
#include "output/results_csv.h"
#include "output/results_table.h"
#include "platform/atomic_file.h"

namespace ork::form {

namespace {

constexpr std::string_view kCaption = "Архив чтений";

// A text from a file on one row: control characters (a line break above all) become blanks.
std::string OnOneLine(std::string text) {
    for (char& c : text) {
        // The cast matters: where char is signed, the bytes of Cyrillic letters in UTF-8 are
        // negative and would pass for control characters. As unsigned they are 0x80 or more and
        // stay untouched.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    return text;
}


// The file with its element where the object's norms name one, as the comparison names it; the
// results counted as the report counts them: "метка" results too.
std::string ChoiceText(const output::FileChart& chart, const std::optional<gauge::ObjectNorms>& norms) {
    std::string text = "Файл " + std::to_string(chart.fileNumber);
    // The file number indexes norms->files directly, so it must be one of the gauge's file
    // numbers. Without norms or an element name, file 3 with 12 results reads "Файл 3
    // (результатов: 12)".
    if (norms && !norms->files[static_cast<std::size_t>(chart.fileNumber)].element.empty()) {
        text += " — " + norms->files[static_cast<std::size_t>(chart.fileNumber)].element;
    }
    return text + " (результатов: " + std::to_string(chart.resultCount) + ")";
}


using Handler = void (ArchiveForm::*)();

// Maps a handler's name to the method that runs it, or to nullptr for a name not in the table. A
// new handler needs a row here, or HasHandler and Handle will both deny it. ListColumnClick is not
// listed, because it takes a column and does not fit the Handler type.
Handler FindHandler(std::string_view name) {
    static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
        {"SearchEditChange", &ArchiveForm::SearchEditChange}, {"ReadListSelect", &ArchiveForm::ReadListSelect},
        {"FileChoiceChange", &ArchiveForm::FileChoiceChange}, {"OpenButtonClick", &ArchiveForm::OpenButtonClick},
        {"TableButtonClick", &ArchiveForm::TableButtonClick}, {"PrintButtonClick", &ArchiveForm::PrintButtonClick},
        {"CompareButtonClick", &ArchiveForm::CompareButtonClick}, {"DeleteButtonClick", &ArchiveForm::DeleteButtonClick},
        {"CloseButtonClick", &ArchiveForm::CloseButtonClick}, {"AmendButtonClick", &ArchiveForm::AmendButtonClick},
        {"ProtocolButtonClick", &ArchiveForm::ProtocolButtonClick},
    };
    const auto found = std::ranges::find(kHandlers, name, &std::pair<std::string_view, Handler>::first);
    return found != std::end(kHandlers) ? found->second : nullptr;
}

}  // namespace

// Builds what the list shows of one read from its summary alone, so that the archive can be listed
// without loading the reads themselves. The order of the cells is what ListColumnClick and
// SortRows count columns by: 0 is the date and 2 the range of files.
ArchiveRow RowOf(const archive::ReadSummary& read) {
    ArchiveRow row;
    // When it was measured; the day it was downloaded too where that is another.
    const gauge::LocalTime measured = gauge::MeasuredAt(read);
    row.cells[0] = gauge::LocalTimeText(measured);
    // Only the dates are compared, so a read downloaded some hours after the measurement, but on
    // the same day, gets no second date.
    if (gauge::DateText(measured) != gauge::DateText(read.time)) row.cells[0] += " (загружено " + gauge::DateText(read.time) + ")";
    // What the read's report cannot vouch for is marked where the operator chooses it.
    std::vector<std::string> marks;
    if (!read.complete) marks.emplace_back("неполное");
    if (read.afterBytes > 0) marks.push_back("лишние байты: " + std::to_string(read.afterBytes));
    if (read.beforeBytes > 0) marks.emplace_back("ответ дважды");
    if (read.correction == archive::Correction::Made) marks.emplace_back("исправлено");
    row.cells[1] = read.erase ? "стирание" : "чтение";
    // The first mark opens the bracket and later ones follow a comma: an incomplete read with 3
    // extra bytes becomes "чтение (неполное, лишние байты: 3)". Without marks no bracket is
    // opened, hence the test before closing it.
    for (std::size_t i = 0; i < marks.size(); ++i) row.cells[1] += (i == 0 ? " (" : ", ") + marks[i];
    if (!marks.empty()) row.cells[1] += ")";
    row.cells[2] = read.firstFile == read.lastFile ? std::to_string(read.firstFile)
                                                    : std::to_string(read.firstFile) + "-" + std::to_string(read.lastFile);
    row.cells[3] = OnOneLine(read.header.description);
    row.cells[4] = OnOneLine(read.header.deviceNumber);
    row.cells[5] = OnOneLine(read.header.operatorName);
    // Each cell folded as an object's description is matched (case, "ё", runs of blanks), kept
    // apart so that a search never spans two.
    for (const std::string& cell : row.cells) row.folded += gauge::ObjectKey(cell) + '\n';
    return row;
}

ArchiveForm::ArchiveForm(ArchiveControls& controls, archive::ReadArchive archive, Services services)
    : controls_(controls), archive_(std::move(archive)), services_(std::move(services)) {}

bool ArchiveForm::HasHandler(std::string_view handler) { return FindHandler(handler) != nullptr; }

// The result tells whether the name is known, not whether the handler succeeded: one that threw a
// std::exception has been reported to the operator and still gives true.
bool ArchiveForm::Handle(std::string_view handler) {
    const Handler run = FindHandler(handler);
    if (run == nullptr) return false;
    try {
        (this->*run)();
    } catch (const std::exception& error) {
        services_.messages->Show(error.what(), kCaption, kMbIconError);
    }
    return true;
}

// Lists the archive afresh with no selection to restore, so ShowRows falls back to the first row.
// The search text and the sort column stay as they are.
void ArchiveForm::FormShow() {
    ListArchive();
    SortRows();
    ShowRows({});
}

void ArchiveForm::Refresh() {
    // The choice is remembered by name, because the indices change meaning once ListArchive has
    // run: one newly kept read shifts the older ones by one. A name that has left the archive
    // simply drops out of the choice.
    std::vector<std::string> chosenNames;
    for (const std::size_t index : ChosenIndices()) chosenNames.push_back(names_[index]);
    ListArchive();
    SortRows();
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (std::ranges::find(chosenNames, names_[i]) != chosenNames.end()) chosen.push_back(i);
    }
    ShowRows(chosen);
}

// Replaces the listing and what is derived from it. reads_ holds pointers into listing_.reads, so
// it has to be rebuilt whenever listing_ is assigned. Until SortRows and ShowRows have run,
// order_, shown_ and shownRows_ still describe the old rows and must not be used.
void ArchiveForm::ListArchive() {
    listing_ = archive_.List();
    reads_.clear();
    names_.clear();
    rows_.clear();
    // The index is tested before it is decremented, which lets an unsigned count run down to 0 and
    // skips an empty listing. Of 5 reads, listing_.reads[4] becomes reads_[0].
    for (std::size_t i = listing_.reads.size(); i-- > 0;) {
        reads_.push_back(&listing_.reads[i]);
        names_.push_back(listing_.names[i]);
        rows_.push_back(RowOf(listing_.reads[i]));
    }
}

void ArchiveForm::SearchEditChange() { ShowRows({}); }

void ArchiveForm::ListColumnClick(int column) {
    if (column < 0 || static_cast<std::size_t>(column) >= std::tuple_size_v<decltype(ArchiveRow::cells)>) return;
    // Compared before sortColumn_ is overwritten: a second click on the same column reverses the
    // order, and a click on another one starts ascending.
    ascending_ = column == sortColumn_ ? !ascending_ : true;
    sortColumn_ = column;
    // Taken before ShowRows rebuilds shown_, through which the selection is read. The indices
    // point into rows_, which sorting leaves in place, so they still name the same reads
    // afterwards.
    const std::vector<std::size_t> chosen = ChosenIndices();
    SortRows();
    ShowRows(chosen);
}

// Sorts the indices in order_ and moves no row, so that reads_, names_ and rows_ keep their common
// index. Sort keys are worked out once for each row beforehand, since the comparison runs many
// more times than there are rows.
void ArchiveForm::SortRows() {
    order_.resize(rows_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    // Ascending: the older read, the lower range of files, the lesser text first. Rows that
    // are equal there stay newest first.
    constexpr int kDateColumn = 0;
    constexpr int kFilesColumn = 2;
    std::vector<std::string> keys;
    std::vector<std::int64_t> measured;  // each read's moment, read once, as a number in its order
    if (sortColumn_ == kDateColumn) {
        for (const archive::ReadSummary* read : reads_) {
            const gauge::LocalTime t = gauge::MeasuredAt(*read);
            // A number in mixed bases, each factor larger than the greatest value of the field it
            // makes room for: 13 for months up to 12, 32 for days up to 31. December 2023 gives
            // 2023 * 13 + 12 = 26311 and January 2024 gives 26313, so order is kept across the
            // year. The result counts no real seconds and serves only to compare. It outgrows 32
            // bits, hence the int64 from the first term on.
            measured.push_back(((((std::int64_t{t.year} * 13 + t.month) * 32 + t.day) * 24 + t.hour) * 60 + t.minute) * 60 + t.second);
        }
    } else if (sortColumn_ != kFilesColumn) {
        for (const ArchiveRow& row : rows_) keys.push_back(text::OrderKey(row.cells[static_cast<std::size_t>(sortColumn_)]));
    }
    const auto less = [this, &keys, &measured](int a, int b) {
        if (sortColumn_ == kDateColumn) {  // by the moment measured; of one moment, as kept (rows_ are newest first)
            const std::int64_t x = measured[static_cast<std::size_t>(a)];
            const std::int64_t y = measured[static_cast<std::size_t>(b)];
            // Of two reads measured at one moment the larger index is the earlier kept, and it
            // counts as the lesser, so reversing the order reverses such pairs too.
            return x != y ? x < y : a > b;
        }
        if (sortColumn_ == kFilesColumn) {
            const archive::ReadSummary& x = *reads_[static_cast<std::size_t>(a)];
            const archive::ReadSummary& y = *reads_[static_cast<std::size_t>(b)];
            // Compared by first file and then by last, as numbers: file 2 comes before the range
            // 2-5, and that before file 3.
            return std::pair(x.firstFile, x.lastFile) < std::pair(y.firstFile, y.lastFile);
        }
        return text::NaturalLess(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
    };
    // Descending order swaps the arguments instead of reversing the result, so that rows equal in
    // the column keep the order they had, newest first, in both directions.
    std::ranges::stable_sort(order_, [&less, this](int a, int b) { return ascending_ ? less(a, b) : less(b, a); });
    controls_.ShowSortColumn(sortColumn_, ascending_);
}

// Fills the list with the rows that match the search, in sorted order, and restores the selection.
// The chosen indices are into rows_; those hidden by the search lose their selection, and if none
// is left the first row shown is selected.
void ArchiveForm::ShowRows(const std::vector<std::size_t>& chosen) {
    // Folded by the same function as row.folded, without which a search typed in another case
    // would find nothing. An empty result lets every row through.
    const std::string wanted = gauge::ObjectKey(controls_.SearchText());
    shown_.clear();
    shownRows_.clear();
    std::vector<int> selected;
    for (const int i : order_) {
        const ArchiveRow& row = rows_[static_cast<std::size_t>(i)];
        if (!wanted.empty() && row.folded.find(wanted) == std::string::npos) continue;
        if (std::ranges::find(chosen, static_cast<std::size_t>(i)) != chosen.end()) {
            // The size before the push is the position this row is about to take on screen, which
            // is what SelectRows expects, unlike the index i.
            selected.push_back(static_cast<int>(shown_.size()));
        }
        shown_.push_back(i);
        shownRows_.push_back(&row);
    }
    controls_.SetRows(shownRows_);
    if (selected.empty() && !shownRows_.empty()) selected.push_back(0);
    if (!selected.empty()) controls_.SelectRows(selected);
    // A listing problem is told before emptiness, so that an archive that cannot be read is not
    // reported as an empty one.
    std::string status = !listing_.problem.empty() ? "Архив не читается: " + listing_.problem
                         : rows_.empty()           ? std::string("Архив пуст")
                                                   : "Показано " + std::to_string(shown_.size()) + " из " +
                                                       std::to_string(rows_.size());
    if (listing_.passedOver > 0) status += "; пропущено файлов: " + std::to_string(listing_.passedOver);
    if (listing_.correctionsPassedOver > 0) {
        status += "; пропущено повреждённых исправлений: " + std::to_string(listing_.correctionsPassedOver);
    }
    if (!listing_.indexPassedOver.empty()) status += "; индекс архива не используется (папка .orkcache не наша)";
    controls_.SetText("StatusLabel", status);
    // Called here so that the buttons, the file choice and the picture follow the new selection,
    // an empty list included.
    ReadListSelect();
}

// Turns the selected screen rows into indices for reads_, names_ and rows_. If sorting and search
// left shown_ as {7, 2}, selected row 1 gives index 2. Rows outside shown_ are dropped.
std::vector<std::size_t> ArchiveForm::ChosenIndices() const {
    std::vector<std::size_t> chosen;
    for (const int row : controls_.SelectedRows()) {
        if (row >= 0 && static_cast<std::size_t>(row) < shown_.size()) {
            chosen.push_back(static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)]));
        }
    }
    return chosen;
}

// Loads the chosen reads in the order of the selection. Reads that cannot be loaded are skipped
// after one message for them together, so the result may be shorter than the selection, even
// empty, and its positions need not match those of ChosenIndices. Callers stop on an empty result
// without a further message.
std::vector<archive::KeptRead> ArchiveForm::LoadChosen() {
    std::vector<archive::KeptRead> loaded;
    std::size_t gone = 0;
    for (const std::size_t index : ChosenIndices()) {
        if (std::optional<archive::KeptRead> kept = archive_.Load(names_[index])) {
            loaded.push_back(std::move(*kept));
        } else {
            ++gone;
        }
    }
    if (gone > 0) {
        services_.messages->Show("Выбранных чтений больше нет в архиве или они повреждены: " + std::to_string(gone) +
                                     ". Они пропущены.",
                                 kCaption, kMbIconWarning);
    }
    return loaded;
}

// Brings the buttons, the file choice and the picture in line with the selection. A button whose
// service is not set stays disabled, whatever is chosen. With several reads chosen, the picture is
// the first one's.
void ArchiveForm::ReadListSelect() {
    const std::vector<std::size_t> chosen = ChosenIndices();
    controls_.SetEnabled("OpenButton", chosen.size() == 1);
    controls_.SetEnabled("PrintButton", chosen.size() == 1);
    controls_.SetEnabled("TableButton", !chosen.empty());
    controls_.SetEnabled("DeleteButton", !chosen.empty());
    controls_.SetEnabled("AmendButton", chosen.size() == 1 && services_.correct);
    controls_.SetEnabled("ProtocolButton", chosen.size() == 1 && services_.protocol);
    controls_.SetEnabled("CompareButton", (chosen.size() == 1 || chosen.size() == 2) && services_.compare);
    // The first chosen read is decoded for its picture when it is chosen, not before.
    std::vector<std::string> choices;
    chartFiles_.clear();
    if (chosen.empty()) {
        shownRead_.reset();
        // The loaded read is kept under its name, so sorting or searching with the same first
        // choice does not load it again. An empty shownRead_ forces a load, which also retries one
        // that failed before.
        shownName_.clear();
    } else if (shownName_ != names_[chosen.front()] || !shownRead_) {
        shownName_ = names_[chosen.front()];
        shownRead_ = archive_.Load(shownName_);
    }
    if (shownRead_) {
        std::optional<gauge::ObjectNorms> norms =
            services_.norms ? services_.norms(shownRead_->read.header.description) : std::nullopt;
        // Norms are kept in versions, and the element names must come from the version in force
        // for this read, as they do in ShowPicture.
        if (norms) norms = gauge::NormsInForceFor(*norms, shownRead_->read);
        for (const gauge::DecodedFile& file : shownRead_->read.Files()) {
            // No norms are passed, as this chart serves only to count the results; ShowPicture
            // builds the one that is drawn.
            const output::FileChart chart = output::ChartOf(file, nullptr);
            if (chart.thickness.stats.count + chart.velocity.stats.count == 0) continue;
            choices.push_back(ChoiceText(chart, norms));
            // Files without results are left out, so a position in the choice is not a file
            // number: with results in files 0, 3 and 7, position 1 means file 3. This push must
            // stay paired with the one to choices.
            chartFiles_.push_back(file.number);
        }
    }
    controls_.SetFileChoices(choices, choices.empty() ? -1 : 0);
    controls_.SetEnabled("FileChoice", !choices.empty());
    ShowPicture();
}

void ArchiveForm::FileChoiceChange() { ShowPicture(); }

// Gives the bytes of the object's drawing, or an empty string when the norms name none or the
// store does not have it.
std::string ArchiveForm::PictureOf(const gauge::ObjectNorms& norms) const {
    // The object's drawing stands beside its norms, in the data folder.
    if (norms.picture.empty()) return {};
    return archive::NormsStore(archive_.folder() / "norms").Picture(norms.picture).value_or("");
}

void ArchiveForm::ShowPicture() {
    const int choice = controls_.FileChoice();
    // Covers a read that could not be loaded, no file chosen and a position outside chartFiles_;
    // the old chart is then taken down instead of being left beside another read.
    if (!shownRead_ || choice < 0 || static_cast<std::size_t>(choice) >= chartFiles_.size()) {
        controls_.ShowChart(nullptr);
        return;
    }
    const gauge::ReadOut& read = shownRead_->read;
    for (const gauge::DecodedFile& file : read.Files()) {
        if (file.number != chartFiles_[static_cast<std::size_t>(choice)]) continue;
        std::optional<gauge::ObjectNorms> norms = services_.norms ? services_.norms(read.header.description) : std::nullopt;
        if (norms) norms = gauge::NormsInForceFor(*norms, read);  // in force on the day measured
        // Kept in a member, so that the pointer given to the controls stays good after this method
        // returns. This assignment replaces the whole chart, so the scheme has to be added after
        // it.
        chart_ = output::ChartOf(file, norms ? &norms->files[static_cast<std::size_t>(file.number)] : nullptr);
        if (norms) chart_.scheme = output::SchemeDrawingOf(file, *norms, PictureOf(*norms));
        controls_.ShowChart(&chart_);
        return;
    }
    controls_.ShowChart(nullptr);
}

void ArchiveForm::OpenButtonClick() {
    // Checked again although the button is disabled for other selections, since Handle runs a
    // handler by its name whatever the button's state.
    if (ChosenIndices().size() != 1 || !services_.open) return;
    const std::vector<archive::KeptRead> chosen = LoadChosen();
    if (chosen.empty()) return;
    if (!chosen.front().read.WholeFiles()) {
        services_.messages->Show("В этом чтении нет ни одного целого файла: обмен с прибором прервался", kCaption,
                                 kMbIconInformation);
        return;
    }
    // The main window takes no read while it is exchanging with the gauge.
    if (!services_.open(chosen.front().read)) {
        services_.messages->Show("Идёт обмен с прибором: откройте чтение, когда он закончится", kCaption,
                                 kMbIconInformation);
        return;
    }
    controls_.Close();
}

// Warns of what a table or a print of these reads will not show, in the words used under a report.
// Nothing is shown when there is nothing to tell.
void ArchiveForm::SayWhatIsLeftOut(const std::vector<archive::KeptRead>& reads) {
    constexpr int kMostLines = 10;
    std::string text;
    int lines = 0;
    for (const archive::KeptRead& kept : reads) {
        for (const std::string& line : commands::LinesAfterReport(kept.read)) {
            // The count goes on past the limit while the text stops growing: of 13 lines, 10 are
            // written and the last row says "и ещё 3".
            if (++lines <= kMostLines) text += gauge::LocalTimeText(kept.read.time) + ": " + line + "\n";
        }
    }
    if (lines == 0) return;
    if (lines > kMostLines) text += "и ещё " + std::to_string(lines - kMostLines) + "\n";
    // Drops the final line break; the text cannot be empty here, because at least one line was
    // counted.
    text.pop_back();
    services_.messages->Show(text, kCaption, kMbIconWarning);
}

void ArchiveForm::TableButtonClick() {
    const std::vector<archive::KeptRead> chosen = LoadChosen();
    SayWhatIsLeftOut(chosen);
    std::vector<gauge::ReadOut> reads;
    std::vector<std::optional<gauge::ObjectNorms>> norms;
    // Where a gauge is registered, what was not true of each read's gauge, in a column of its own.
    std::vector<std::optional<std::vector<std::string>>> notes;
    // Fetched once before the loop, since without a service it loads the registers from disk.
    const GaugeNotesSource gaugeNotes = GaugeNotesOf();
    for (const archive::KeptRead& kept : chosen) {
        if (auto whole = kept.read.WholeFiles()) {
            // norms, notes and reads must grow together, because the writers match them by
            // position; a read without a whole file adds to none of them. The read is pushed last,
            // as the move empties it while the two others still need it.
            norms.push_back(services_.norms ? services_.norms(whole->header.description) : std::nullopt);
            notes.push_back(gaugeNotes(*whole));
            reads.push_back(std::move(*whole));
        }
    }
    if (reads.empty()) return;
    // Opened where the last table went, the name the object's and its day.
    std::vector<const gauge::ReadOut*> named;
    // The addresses are taken after reads has stopped growing, as a further push could move its
    // elements.
    for (const gauge::ReadOut& read : reads) named.push_back(&read);
    output::TableWriters writers;
    writers.csv = [&] {
        // The first read decides whether the table has the column of notes. Once it does, a read
        // without notes gets an empty list, so that said keeps one entry for each read.
        if (notes.empty() || !notes.front()) return output::ResultsCsv(reads, {}, norms);
        std::vector<std::vector<std::string>> said;
        for (const auto& note : notes) said.push_back(note.value_or(std::vector<std::string>{}));
        return output::ResultsCsv(reads, {}, norms, &said);
    };
    // One answer for the whole workbook, so that its reads get the same columns even if only one
    // object has them. It is worked out before the workbook writer moves the norms away.
    const bool pointColumns = std::ranges::any_of(norms, [](const std::optional<gauge::ObjectNorms>& n) {
        return n && output::HasPointColumns(&*n);
    });
    writers.workbook = [&](const std::string& path) {
        std::size_t next = 0;
        // The workbook pulls its reads one at a time, and an empty answer ends them. Each is moved
        // out with its norms and notes, so no second copy is held, but the three vectors are spent
        // after one run.
        return services_.workbooks->WriteReads(path, [&]() -> std::optional<output::WorkbookRead> {
            if (next == reads.size()) return std::nullopt;
            output::WorkbookRead read{std::move(reads[next]), std::move(norms[next]), std::move(notes[next]), pointColumns};
            ++next;
            return read;
        });
    };
    SaveTable({services_.saveDialog, services_.workbooks, services_.messages, archive_.folder()}, kTableTitle, kCaption,
              output::ProposedName(named), writers);
}

// Prints the chosen read without opening it in the main window: the report is written into a
// ledger and a list of its own, then its pages and the chart pages go into one job.
void ArchiveForm::PrintButtonClick() {
    if (ChosenIndices().size() != 1) return;
    const std::vector<archive::KeptRead> chosen = LoadChosen();
    if (chosen.empty()) return;
    const auto read = chosen.front().read.WholeFiles();
    if (!read) return;
    SayWhatIsLeftOut(chosen);
    gauge::ReportLedger ledger;
    gauge::TextLineList view;
    const std::optional<gauge::ObjectNorms> norms = services_.norms ? services_.norms(read->header.description) : std::nullopt;
    const std::vector<std::string> notes = GaugeNotesOf()(*read).value_or(std::vector<std::string>{});
    // PrintReportPages finds the lines through the ledger, so both must come from this same call.
    const gauge::ReadOutEffects effects = gauge::WriteReadOutReport(*read, ledger, view, norms ? &*norms : nullptr, notes);
    output::PrintInputs inputs = services_.printFormat ? services_.printFormat() : output::PrintInputs{};
    // The read's own texts replace whatever printFormat supplied, so that the sheet names the
    // object and operator of this read.
    inputs.description = read->header.description;
    inputs.norms = norms;
    if (norms) inputs.pictureBytes = PictureOf(*norms);
    inputs.operatorName = read->header.operatorName;
    inputs.dateTime = effects.dateTimeField.value_or(read->header.dateTime);
    const archive::SaveFolders places(archive_.folder());
    const gauge::ReadOut* const printed[] = {&*read};
    // Must come before Choose, which is where the proposed folder and name can be used.
    services_.printers->StartAt({places.Last(archive::SavedKind::Pdf), output::ProposedName(printed)});
    const std::unique_ptr<output::PrintJob> job = services_.printers->Choose();
    if (!job) return;
    try {
        const output::PrintOutcome outcome = output::PrintReportPages(job->canvas(), view, ledger, inputs);
        if (outcome.pages == 0) {
            // With no page for any file the job is given up before the charts are drawn, so
            // nothing is sent to the printer.
            job->Abort();
            services_.messages->Show(output::kNothingToPrintMessage, kCaption, kMbIconInformation);
            return;
        }
        output::PrintChartPages(job->canvas(), *read, inputs);
        job->End();
    } catch (...) {
        job->Abort();
        throw;
    }
    // Done after End, so a print that failed or was given up does not change the remembered
    // folder. A job without an output file leaves it alone as well.
    if (const std::string file = job->OutputFile(); !file.empty()) places.Remember(archive::SavedKind::Pdf, file);
}

void ArchiveForm::CompareButtonClick() {
    std::vector<std::size_t> chosen = ChosenIndices();  // into reads_, newest first
    if (chosen.empty() || chosen.size() > 2 || !services_.compare) return;
    std::vector<std::size_t> passedOver;  // reads in doubt, in the listing
    if (chosen.size() == 1) {
        // The listing is oldest first, as ork-cli numbers the reads; reads_ is newest first.
        const std::size_t newer = reads_.size() - 1 - chosen.front();
        const std::optional<std::size_t> earlier = gauge::NewestEarlierRead(listing_.reads, newer, &passedOver);
        const std::string& object = reads_[chosen.front()]->header.description;
        if (!earlier) {
            services_.messages->Show(
                object.empty() ? std::string("У чтения нет описания объекта: выберите два чтения, чтобы сравнить их")
                               : "Нет чтения объекта «" + OnOneLine(object) +
                                     "», сделанного на день и более раньше: сравнивать не с чем",
                kCaption, kMbIconInformation);
            return;
        }
        chosen.push_back(reads_.size() - 1 - *earlier);
    }
    std::size_t older = chosen[0], newer = chosen[1];
    // Decided by when the reads were measured, not by the order of selection or of keeping. With
    // one read chosen, chosen[0] is the newer one, and this swap puts the pair right. Two reads of
    // the same moment stay as selected.
    if (gauge::DaysBetween(gauge::MeasuredAt(*reads_[older]), gauge::MeasuredAt(*reads_[newer])) < 0) std::swap(older, newer);
    std::optional<archive::KeptRead> a = archive_.Load(names_[older]);
    std::optional<archive::KeptRead> b = archive_.Load(names_[newer]);
    if (!a || !b) {
        services_.messages->Show("Чтения для сравнения больше нет в архиве или оно повреждено", kCaption, kMbIconWarning);
        return;
    }
    // The description and the correction marks are copied out first, because the call below moves
    // both reads away.
    const std::string object = b->read.header.description;
    const bool olderCorrected = a->correction == archive::Correction::Made;
    const bool newerCorrected = b->correction == archive::Correction::Made;
    gauge::ReadComparison comparison =
        gauge::CompareKeptReads(std::move(a->read), ListNumber(older), std::move(b->read), ListNumber(newer),
                                services_.norms ? services_.norms(object) : std::nullopt);
    // Indices into the listing start at 0 and the operator's numbers at 1, so index 4 is told as
    // read 5. With two reads chosen by hand there is nothing to add.
    for (const std::size_t i : passedOver) comparison.passedOver.push_back(i + 1);  // numbered as listed
    comparison.olderCorrected = olderCorrected;
    comparison.newerCorrected = newerCorrected;
    if (comparison.files.empty()) {
        services_.messages->Show("Ни в одном файле нет результатов толщины в обоих чтениях: сравнивать нечего", kCaption,
                                 kMbIconInformation);
        return;
    }
    services_.compare(std::move(comparison));
}

void ArchiveForm::AmendButtonClick() {
    const std::vector<std::size_t> indices = ChosenIndices();
    if (indices.size() != 1 || !services_.correct) return;
    const std::string name = names_[indices.front()];
    const std::vector<archive::KeptRead> chosen = LoadChosen();
    if (chosen.empty()) return;
    const archive::KeptRead& kept = chosen.front();
    bool corrected = false;
    // The second argument is the header as first kept; a read never corrected has no separate one,
    // so its present header stands in. The callback returns why the correction was refused, or
    // nothing on success. It refers to locals of this method, so it must be called before correct
    // returns.
    services_.correct(kept.read.header, kept.asKept.value_or(kept.read.header),
                      [&](const gauge::HeaderTexts& wanted) -> std::optional<std::string> {
                          const archive::HeaderCorrection change{wanted.description, wanted.operatorName,
                                                                 wanted.deviceNumber, wanted.dateTime};
                          std::optional<std::string> why = archive_.Correct(name, change, archive::ReadArchive::Wording::Operator);
                          corrected = !why;
                          return why;
                      });
    if (!corrected) return;
    // The name has not changed, so without this ReadListSelect would go on showing the read loaded
    // before the correction.
    shownRead_.reset();  // its texts, and its object's norms with them, as corrected
    Refresh();
}

// Gathers what a protocol needs: the chosen read, up to ten earlier reads of the same object to
// compare it with, and the stores in the data folder. A read in doubt is refused before anything
// is gathered.
void ArchiveForm::ProtocolButtonClick() {
    const std::vector<std::size_t> indices = ChosenIndices();
    if (indices.size() != 1 || !services_.protocol) return;
    const std::vector<archive::KeptRead> chosen = LoadChosen();
    if (chosen.empty()) return;
    const gauge::ReadOut& read = chosen.front().read;
    if (const gauge::ReadDoubt doubt = gauge::DoubtOf(read); doubt != gauge::ReadDoubt::None) {
        services_.messages->Show("Это чтение не может ручаться за свои данные (" + gauge::DoubtText(doubt) +
                                     "): протокол по нему не выдаётся",
                                 kCaption, kMbIconWarning);
        return;
    }
    ProtocolSubject subject{read, names_[indices.front()], {}};
    // The earlier reads of its object that can vouch for their data, a day or more older,
    // newest first: the few an inspector compares with.
    constexpr std::size_t kEarlierOffered = 10;
    const std::string key = gauge::ObjectKey(read.header.description);
    // The whole listing, whatever the list shows now (its search, its order), oldest kept first.
    std::vector<std::size_t> older;
    for (std::size_t i = 0; i < listing_.reads.size(); ++i) {
        const archive::ReadSummary& other = listing_.reads[i];
        // Matched by the folded description, so case and spacing do not part reads of one object.
        // The distance of a day or more also keeps the chosen read itself out, being 0 days from
        // itself.
        if (gauge::ObjectKey(other.header.description) == key && archive::DoubtOf(other) == gauge::ReadDoubt::None &&
            gauge::DaysBetween(gauge::MeasuredAt(other), gauge::MeasuredAt(read)) >= 1.0) {
            older.push_back(i);
        }
    }
    std::ranges::stable_sort(older, [this](std::size_t a, std::size_t b) {
        // A positive distance from b to a means that a was measured later, so a goes first. Reads
        // of one moment keep the listing's order.
        return gauge::DaysBetween(gauge::MeasuredAt(listing_.reads[b]), gauge::MeasuredAt(listing_.reads[a])) > 0;
    });
    for (const std::size_t i : older) {
        // The limit counts the reads that loaded, so one that fails leaves its place to the next
        // older. Testing before the load avoids reading an eleventh for nothing.
        if (subject.earlier.size() == kEarlierOffered) break;
        if (std::optional<archive::KeptRead> kept = archive_.Load(listing_.names[i])) {
            subject.earlier.push_back(
                {gauge::LocalTimeText(gauge::MeasuredAt(listing_.reads[i])), listing_.names[i], std::move(kept->read)});
        }
    }
    ProtocolForm::Services services;
    services.protocols = archive::ProtocolStore(archive_.folder() / "protocols");
    services.registers = archive::RegisterStore(archive_.folder() / "registers");
    services.norms = services_.norms;
    services.dataFolder = archive_.folder();
    // Asks the clock at each call, so a form left open past midnight gets the new day.
    services.today = [] {
        const gauge::LocalTime now = commands::LocalTimeNow();
        return gauge::NormsDay{now.year, now.month, now.day};
    };
    services_.protocol(std::move(subject), std::move(services));
}

ArchiveForm::GaugeNotesSource ArchiveForm::GaugeNotesOf() const {
    if (services_.gaugeNotes) return services_.gaugeNotes;
    // The registers stand beside the archive, in the user's data folder.
    return [registers = archive::RegisterStore(archive_.folder() / "registers").Load()](const gauge::ReadOut& read) {
        return archive::GaugeNotes(registers, read);
    };
}

void ArchiveForm::DeleteButtonClick() {
    // These point into listing_, so they serve for the question only; FormShow below replaces the
    // listing.
    std::vector<const archive::ReadSummary*> chosen;
    for (const std::size_t index : ChosenIndices()) chosen.push_back(reads_[index]);
    if (chosen.empty()) return;
    // The reads named, so that the operator sees what goes: a few, then how many more.
    constexpr std::size_t kNamed = 3;
    std::string question = "Удалить из архива выбранные чтения (" + std::to_string(chosen.size()) + ")?\n";
    // Of 5 chosen reads, 3 are named and the text adds "и ещё 2"; with 3 or fewer that line is
    // left out.
    for (std::size_t i = 0; i < std::min(chosen.size(), kNamed); ++i) {
        const archive::ReadSummary& read = *chosen[i];
        question += "  " + gauge::LocalTimeText(read.time) + ", " + (read.erase ? "стирание" : "чтение");
        if (!read.header.description.empty()) question += ", " + OnOneLine(read.header.description);
        question += "\n";
    }
    if (chosen.size() > kNamed) question += "  и ещё " + std::to_string(chosen.size() - kNamed) + "\n";
    question += "Их данные будут потеряны безвозвратно.";
    // The second button, No, is the default, so Enter alone deletes nothing.
    if (services_.messages->Show(question, kDeleteQuestionCaption, kMbYesNo | kMbIconWarning | kMbDefButton2) !=
        MessageAnswer::Yes) {
        return;
    }
    std::vector<std::string> names;
    for (const std::size_t index : ChosenIndices()) names.push_back(names_[index]);
    const archive::PruneResult removed = archive_.Remove(names);
    // Relisted even when some removals failed, and before that is told, so that the list behind
    // the message already shows what is left.
    FormShow();
    if (removed.failed > 0) {
        services_.messages->Show("Не удалось удалить чтений: " + std::to_string(removed.failed) + " (" + removed.operatorWhy + ")",
                                 kCaption, kMbIconError);
    }
}

void ArchiveForm::CloseButtonClick() { controls_.Close(); }

}  // namespace ork::form
