/*
 * Composes a protocol from a read, the registers and the operator's choices, previews it, and
 * issues it when it is first printed or saved as a workbook. FormShow loads the registers and
 * fills the lists; each change of choice gathers Inputs again and redraws through Show. Both
 * output buttons take the same path: Prepared checks the number, the operator picks a printer or a
 * file, and Issue stores the protocol. From then on issued_ holds it, the choices are locked, and
 * further printing or saving reuses it under the same number.
 */
#include "form/protocol_form.h"

#include <array>
#include <ctime>

#include "output/protocol_document.h"
#include "archive/norms_store.h"
#include "archive/save_folders.h"
#include "output/proposed_names.h"
#include "output/protocol_print.h"

namespace ork::form {

namespace {

using enum DialogControlKind;

// The four lists share one handler, as any of them redraws the whole preview. The number field has
// none: a number typed there reaches the preview with the next choice or on issue.
constexpr std::array kControls = std::to_array<DialogControlSpec>({
    {"NumberLabel", Label, 8, 12, 120, 13, "Номер:", -1, true, "", kStays},
    {"NumberEdit", Edit, 132, 8, 180, 21, "", 0, true, "", kStays},
    {"SpecialistLabel", Label, 330, 12, 100, 13, "Специалист:", -1, true, "", kStays},
    {"SpecialistChoice", ComboBox, 434, 8, 318, 21, "", 1, true, "ChoiceChange", kWidens},
    {"ProbeLabel", Label, 8, 38, 120, 13, "Преобразователь:", -1, true, "", kStays},
    {"ProbeChoice", ComboBox, 132, 34, 180, 21, "", 2, true, "ChoiceChange", kStays},
    {"BlockLabel", Label, 330, 38, 100, 13, "СОП:", -1, true, "", kStays},
    {"BlockChoice", ComboBox, 434, 34, 318, 21, "", 3, true, "ChoiceChange", kWidens},
    {"CompareLabel", Label, 8, 64, 120, 13, "Сравнить с:", -1, true, "", kStays},
    {"CompareChoice", ComboBox, 132, 60, 620, 21, "", 4, true, "ChoiceChange", kWidens},
    {"ProtocolView", Report, 8, 90, 744, 360, "", 5, true, "", kWidens | kDeepens},
    {"IssuedLabel", Label, 8, 464, 430, 13, "", -1, true, "", kKeepsBottom},
    {"PrintButton", Button, 449, 458, 97, 25, "&Печать...", 6, true, "PrintButtonClick", kKeepsRight | kKeepsBottom},
    {"TableButton", Button, 552, 458, 97, 25, "&Таблица...", 7, true, "TableButtonClick", kKeepsRight | kKeepsBottom},
    {"CloseButton", Button, 655, 458, 97, 25, "&Закрыть", 8, true, "CloseButtonClick", kKeepsRight | kKeepsBottom},
});

constexpr DialogLayout kLayout{kProtocolCaption, 760, 491, kControls};

// Stands at index 0 of the specialist, probe and block lists, so a registered entry's place in the
// list is one more than its place in the matching pointer vector.
constexpr std::string_view kNone = "(не указан)";

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string InstrumentChoice(const gauge::Instrument& instrument) {
    return instrument.model + " № " + instrument.serial;
}

}  // namespace

const DialogLayout& ProtocolLayout() { return kLayout; }

ProtocolForm::ProtocolForm(ProtocolControls& controls, ProtocolSubject subject, Services services)
    : controls_(controls), subject_(std::move(subject)), services_(std::move(services)) {}

bool ProtocolForm::Handle(std::string_view handler) {
    if (handler == "ChoiceChange") ChoiceChange();
    else if (handler == "PrintButtonClick") PrintButtonClick();
    else if (handler == "TableButtonClick") TableButtonClick();
    else if (handler == "CloseButtonClick") CloseButtonClick();
    else return false;
    return true;
}

void ProtocolForm::FormShow() {
    // The three vectors below hold pointers into registers_, so they are cleared and refilled with
    // each load. Changing registers_ elsewhere would leave them dangling.
    registers_ = services_.registers.Load();
    specialists_.clear();
    probes_.clear();
    blocks_.clear();
    std::vector<std::string> specialists{std::string(kNone)}, probes{std::string(kNone)}, blocks{std::string(kNone)};
    int specialist = 0;
    for (const gauge::Specialist& entry : registers_.specialists) {
        specialists_.push_back(&entry);
        specialists.push_back(entry.name + ", " + std::string(gauge::LevelText(entry.level)) + " уровень");
        // The read's operator, where registered, measured: offered first.
        if (gauge::SameEntry(entry.name, subject_.read.header.operatorName)) specialist = static_cast<int>(specialists_.size());
    }
    for (const gauge::Instrument& entry : registers_.instruments) {
        // Other kinds are passed over; the gauge itself is not chosen, as Inputs finds it by the
        // read's device number.
        if (entry.kind == gauge::InstrumentKind::Probe) {
            probes_.push_back(&entry);
            probes.push_back(InstrumentChoice(entry));
        } else if (entry.kind == gauge::InstrumentKind::Block) {
            blocks_.push_back(&entry);
            blocks.push_back(InstrumentChoice(entry));
        }
    }
    controls_.SetChoices("SpecialistChoice", specialists, specialist);
    // A single registered probe is chosen in advance. With none or several the list stays at the
    // empty choice, so that no probe is named by guesswork; blocks go the same way.
    controls_.SetChoices("ProbeChoice", probes, probes_.size() == 1 ? 1 : 0);
    controls_.SetChoices("BlockChoice", blocks, blocks_.size() == 1 ? 1 : 0);
    std::vector<std::string> earlier{"(без сравнения)"};
    for (const ProtocolSubject::Earlier& read : subject_.earlier) earlier.push_back(read.label);
    controls_.SetChoices("CompareChoice", earlier, 0);
    const gauge::NormsDay today = services_.today();
    // Only a proposal, which the operator may overwrite; Prepared checks whatever stands in the
    // field.
    controls_.SetText("NumberEdit", services_.protocols.NextNumber(today.year));
    controls_.SetText("IssuedLabel", "Протокол выдаётся при печати: номер сохраняется и больше не повторится");
    // Draws the first preview. It must follow the filling of the lists and the number, since
    // Inputs reads them back from the controls.
    ChoiceChange();
    controls_.Focus("NumberEdit");
}

gauge::ProtocolInputs ProtocolForm::Inputs() const {
    gauge::ProtocolInputs inputs;
    inputs.number = Trimmed(controls_.Text("NumberEdit"));
    inputs.issued = services_.today();
    inputs.read = subject_.read;
    inputs.laboratory = registers_.laboratory;
    // The pointer shares its name with the namespace, which works because only namespaces and
    // types are looked up before "::". An unregistered device leaves inputs.gauge as it was made.
    if (const gauge::Instrument* gauge = registers_.FindInstrument(gauge::InstrumentKind::Gauge, subject_.read.header.deviceNumber)) {
        inputs.gauge = *gauge;
    }
    // Turns a place in the list into an index in the vector, with count meaning nothing chosen.
    // With two probes, 2 gives 1, while 0, -1 and 3 give 2, which the callers' "less than size"
    // test turns away.
    const auto chosen = [this](std::string_view name, std::size_t count) {
        const int index = controls_.Chosen(name);
        return index > 0 && static_cast<std::size_t>(index) <= count ? static_cast<std::size_t>(index - 1) : count;
    };
    if (const std::size_t i = chosen("SpecialistChoice", specialists_.size()); i < specialists_.size()) {
        inputs.specialist = *specialists_[i];
    }
    if (const std::size_t i = chosen("ProbeChoice", probes_.size()); i < probes_.size()) inputs.probe = *probes_[i];
    if (const std::size_t i = chosen("BlockChoice", blocks_.size()); i < blocks_.size()) inputs.block = *blocks_[i];
    if (const std::size_t i = chosen("CompareChoice", subject_.earlier.size()); i < subject_.earlier.size()) {
        inputs.older = subject_.earlier[i].read;
    }
    // Has to come before the drawing is looked up: nothing earlier here fills inputs.norms, whose
    // picture name is read next.
    gauge::PutNormsInForce(inputs, services_.norms ? services_.norms(subject_.read.header.description) : std::nullopt);
    // The object's drawing stands beside its norms, in the data folder.
    if (!inputs.norms.picture.empty() && !services_.dataFolder.empty()) {
        // A drawing that can't be had leaves the bytes empty and the protocol goes on without it.
        inputs.pictureBytes = archive::NormsStore(services_.dataFolder / "norms").Picture(inputs.norms.picture).value_or("");
    }
    return inputs;
}

// Draws from the same MakeProtocol that the printer and the workbook use, so the preview follows
// their content.
void ProtocolForm::Show(const gauge::ProtocolInputs& inputs) {
    ReportView& view = controls_.View();
    view.Clear();
    const output::ProtocolDocument document = output::MakeProtocol(inputs);
    // A line a line of the protocol; a table a row its cells apart; red what the page has red.
    for (const output::ProtocolBlock& block : document.blocks) {
        if (const auto* line = std::get_if<output::ProtocolLine>(&block)) {
            // Four spaces a level: an indent of 2 puts 8 spaces before the text.
            const std::string text = std::string(static_cast<std::size_t>(line->indent) * 4, ' ') + line->text;
            if (line->alarm) view.AddRedLine(text);
            else view.Add(text);
        } else if (const auto* table = std::get_if<output::ProtocolTable>(&block)) {
            view.Add(table->caption);
            std::string headings;
            for (const std::string& heading : table->headings) headings += (headings.empty() ? "" : " | ") + heading;
            view.Add(headings);
            for (const auto& row : table->rows) {
                std::string cells;
                bool alarm = false;
                for (std::size_t i = 0; i < row.size(); ++i) {
                    // The separator goes by position and not by what is already there, so an empty
                    // first cell keeps its column: "" and "5.2" give " | 5.2".
                    cells += (i > 0 ? " | " : "") + row[i].text;
                    // The view colours whole lines, so one alarmed cell turns its row red.
                    alarm = alarm || row[i].alarm;
                }
                if (alarm) view.AddRedLine(cells);
                else view.Add(cells);
            }
        } else if (const auto* signature = std::get_if<output::ProtocolSignature>(&block)) {
            view.Add(signature->role + "  ____________________  " + signature->name);
        }
    }
    view.Flush();
}

void ProtocolForm::ChoiceChange() {
    if (issued_) return;  // what was issued is shown as issued
    Show(Inputs());
}

// Checks without storing anything, so the operator can still back out of the printer or file
// dialog with no number used up. An empty result means a message has been shown. After issue it
// returns the stored protocol and skips the checks, which would otherwise find its own number
// already taken.
std::optional<archive::IssuedProtocol> ProtocolForm::Prepared() {
    if (issued_) return issued_;
    archive::IssuedProtocol protocol;
    protocol.inputs = Inputs();
    protocol.readName = subject_.readName;
    const int compared = controls_.Chosen("CompareChoice");
    // The list begins with the entry for no comparison, hence the minus one: choice 1 is
    // earlier[0].
    if (compared > 0 && static_cast<std::size_t>(compared) <= subject_.earlier.size()) {
        protocol.olderName = subject_.earlier[static_cast<std::size_t>(compared - 1)].name;
    }
    // The moment of issue in seconds, beside the calendar day that Inputs takes from the today
    // service.
    protocol.issuedUtc = static_cast<std::int64_t>(std::time(nullptr));
    if (const std::string fault = gauge::ProtocolNumberFault(protocol.inputs.number); !fault.empty()) {
        services_.messages->Show(fault, kProtocolCaption, kMbIconError);
        controls_.Focus("NumberEdit");
        return std::nullopt;
    }
    // A number issued already is said before any printer or file is chosen.
    for (const archive::IssuedProtocol& other : services_.protocols.List().protocols) {
        if (gauge::SameEntry(other.inputs.number, protocol.inputs.number)) {
            services_.messages->Show("Протокол № " + protocol.inputs.number + " уже выдан: номер не может повториться",
                                     kProtocolCaption, kMbIconError);
            controls_.Focus("NumberEdit");
            return std::nullopt;
        }
    }
    return protocol;
}

// Succeeds at once when already issued, so a table saved after printing does not take a second
// number.
bool ProtocolForm::Issue(archive::IssuedProtocol& protocol) {
    if (issued_) return true;
    const archive::IssueOutcome outcome = services_.protocols.Issue(protocol, true);
    if (!outcome.failure.empty()) {
        services_.messages->Show("Протокол не выдан: " + outcome.failure, kProtocolCaption, kMbIconError);
        return false;
    }
    // Written into the caller's protocol as well, because both buttons build their output from it
    // after this call; the number stored is the one that must appear on paper.
    protocol.inputs.number = outcome.number;
    issued_ = protocol;
    for (const std::string_view name : {"NumberEdit", "SpecialistChoice", "ProbeChoice", "BlockChoice", "CompareChoice"}) {
        controls_.SetEnabled(name, false);
    }
    controls_.SetText("IssuedLabel", "Протокол № " + outcome.number + " выдан и сохранён как выдан");
    // Show is called directly, since ChoiceChange does nothing once issued_ is set.
    Show(issued_->inputs);
    return true;
}

void ProtocolForm::PrintButtonClick() {
    std::optional<archive::IssuedProtocol> protocol = Prepared();
    if (!protocol) return;
    // A number may hold what a file's name cannot ("7/ЛНК"): a printer into a file proposes it made safe.
    const archive::SaveFolders places(services_.dataFolder);
    services_.printers->StartAt({places.Last(archive::SavedKind::Pdf), output::FileNameOf("Протокол " + protocol->inputs.number)});
    const std::unique_ptr<output::PrintJob> job = services_.printers->Choose();
    // No printer chosen: this leaves before Issue, so nothing is stored and the number stays free.
    if (!job) return;
    try {
        // The job is already open, so a refused issue must abort it, and an exception does so in
        // the handler below. If drawing fails after the issue, the protocol stays issued and the
        // button prints the same one again.
        if (!Issue(*protocol)) {
            job->Abort();
            return;
        }
        output::PrintProtocolPages(job->canvas(), output::MakeProtocol(protocol->inputs));
        job->End();
    } catch (...) {
        job->Abort();
        throw;
    }
    // A job that went to no file leaves the remembered folder as it was.
    if (const std::string file = job->OutputFile(); !file.empty()) places.Remember(archive::SavedKind::Pdf, file);
}

void ProtocolForm::TableButtonClick() {
    if (services_.saveDialog == nullptr || services_.workbooks == nullptr) return;
    std::optional<archive::IssuedProtocol> protocol = Prepared();
    if (!protocol) return;
    const archive::SaveFolders places(services_.dataFolder);
    services_.saveDialog->StartAt({places.Last(archive::SavedKind::Table), output::FileNameOf("Протокол " + protocol->inputs.number)});
    std::optional<std::string> path = services_.saveDialog->Execute("Сохранить протокол как книгу", "Книга Excel (*.xlsx)|*.xlsx");
    if (!path) return;
    // Done before writing, so the file written and the path remembered are the same: "report"
    // becomes "report.xlsx".
    if (!path->ends_with(".xlsx") && !path->ends_with(".XLSX")) *path += ".xlsx";
    if (!Issue(*protocol)) return;
    // A value here is a failure. The protocol is issued by now and stays so; pressing the button
    // again writes the same one, to another place if need be.
    if (const auto failure = services_.workbooks->WriteProtocol(*path, output::MakeProtocol(protocol->inputs))) {
        services_.messages->Show("Книга протокола не сохранена: " + failure->operatorText, kProtocolCaption, kMbIconError);
        return;
    }
    places.Remember(archive::SavedKind::Table, *path);
}

void ProtocolForm::CloseButtonClick() { controls_.Close(); }

}  // namespace ork::form
