// The protocol of a kept read from the archive window, below any toolkit: the read chosen and
// its object's earlier reads offered, the next number of the year, the protocol shown with
// what must not pass unseen in red; printing issues it once, prints it again as issued, and a
// number issued already is refused before any printer is chosen.
#include "form/protocol_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "form/archive_form.h"
#include "platform/utf8_paths.h"
#include "tests/form/fake_archive_controls.h"
#include "tests/link/fake_host.h"
#include "tests/output/recording_canvas.h"
#include "tests/support/kept_reads.h"
#include "tests/support/temp_folder.h"
#include "ui/memory_report_view.h"

namespace ork::form {
namespace {

// Controls of the protocol window held in maps by name. The tests play the operator by writing
// into texts or chosen directly, which tells the form nothing: the matching handler must be called
// afterwards for the form to take notice.
class FakeProtocolControls final : public ProtocolControls {
public:
    ReportView& View() override { return view; }
    std::string Text(std::string_view name) const override {
        // A name never set reads as empty text, not as an error, so a mistyped name in a test
        // looks like an empty field.
        const auto found = texts.find(std::string(name));
        return found != texts.end() ? found->second : std::string();
    }
    void SetText(std::string_view name, std::string_view text) override { texts[std::string(name)] = text; }
    void SetChoices(std::string_view name, const std::vector<std::string>& list, int choice) override {
        choices[std::string(name)] = list;
        chosen[std::string(name)] = choice;
    }
    int Chosen(std::string_view name) const override {
        // -1 marks a list never filled; 0 could not, being the first entry.
        const auto found = chosen.find(std::string(name));
        return found != chosen.end() ? found->second : -1;
    }
    void SetEnabled(std::string_view name, bool on) override { enabled[std::string(name)] = on; }
    void Focus(std::string_view name) override { focused = name; }
    void Close() override { ++closed; }
    // Looks for the text inside each line shown, so words broken over two lines are not found.
    bool Holds(std::string_view text) const {
        for (int i = 0; i < view.Count(); ++i) {
            if (view.Line(i).find(text) != std::string::npos) return true;
        }
        return false;
    }

    MemoryReportView view;
    std::map<std::string, std::string> texts;
    std::map<std::string, std::vector<std::string>> choices;
    std::map<std::string, int> chosen;
    std::map<std::string, bool> enabled;
    std::string focused;
    int closed = 0;
};

// Printers whose jobs all draw on one canvas kept here, not in the job, so a test can read what
// was drawn after the form has let its job go. Each Job refers back to this object and must not
// outlive it.
struct RecordingPrinters final : output::Printers {
    struct Job final : output::PrintJob {
        explicit Job(RecordingPrinters& printers) : printers_(printers) {}
        output::PrintCanvas& canvas() override { return printers_.canvas; }
        void End() override { ++printers_.ended; }
        void Abort() override { ++printers_.aborted; }
        RecordingPrinters& printers_;
    };
    std::unique_ptr<output::PrintJob> Choose() override {
        // Counted before cancel is looked at, so a cancelled dialog counts too; null is how the
        // form learns of it.
        ++chosen;
        return cancel ? nullptr : std::make_unique<Job>(*this);
    }
    output::RecordingCanvas canvas;
    int chosen = 0, ended = 0, aborted = 0;
    bool cancel = false;
};

// Takes the subject from a real ArchiveForm instead of building it by hand, so the tests also
// cover what that form passes on. The windows under test then work with Services(), not with
// given_.
class ProtocolFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its reads.
        ASSERT_TRUE(testing::KeepReadsAYearApart(archive));
        ASSERT_EQ(registers.Change(archive::Register::Instruments, [](archive::Registers& r) {
            // Valid to 31.05.2026, one day short of the newest read's 01.06.2026: that one day
            // brings up the red line the first test looks for.
            r.instruments.push_back({gauge::InstrumentKind::Gauge, "ОРВЕН-К5", "1024", "С-1", gauge::NormsDay{2026, 5, 31}});
            r.instruments.push_back({gauge::InstrumentKind::Block, "КУСОТ-180", "77", "С-5", std::nullopt});
            return std::string();
        }), std::nullopt);
        ASSERT_EQ(registers.Change(archive::Register::Specialists, [](archive::Registers& r) {
            r.specialists.push_back({"Иванов", gauge::QualificationLevel::II, "0045", std::nullopt});
            return std::string();
        }), std::nullopt);
        // The archive window's button hands over the newest read and its object's earlier one.
        ArchiveForm::Services services;
        services.messages = &boxes;
        services.norms = [](std::string_view) { return std::optional(testing::NormsOfTheReadsAYearApart()); };
        // archiveForm is gone when SetUp ends, so both arguments are moved into the fixture for
        // the tests to use.
        services.protocol = [this](ProtocolSubject given, ProtocolForm::Services offered) {
            subject = std::move(given);
            given_ = std::move(offered);
        };
        ArchiveForm archiveForm(archiveControls, archive, services);
        archiveForm.FormShow();
        archiveControls.selected = {0};
        archiveForm.ReadListSelect();
        // at() throws if the form never touched the button, where operator[] would quietly insert
        // false.
        ASSERT_TRUE(archiveControls.enabled.at("ProtocolButton"));
        ASSERT_TRUE(archiveForm.Handle("ProtocolButtonClick"));
    }

    // Each window gets its own Services over the same fixture stores, so a number issued in one is
    // known to the next. The day is fixed, so results do not depend on when the tests run.
    ProtocolForm::Services Services() {
        return {&boxes, &printers, protocols, registers,
                [](std::string_view) { return std::optional(testing::NormsOfTheReadsAYearApart()); },
                [] { return gauge::NormsDay{2026, 12, 14}; }};
    }

    // The folder is declared before the stores: they take their paths from it while being built,
    // and it is destroyed after them.
    testing::TemporaryFolder folder;
    archive::ReadArchive archive{platform::PathFromUtf8(folder.File("archive"))};
    archive::RegisterStore registers{platform::PathFromUtf8(folder.File("registers"))};
    archive::ProtocolStore protocols{platform::PathFromUtf8(folder.File("protocols"))};
    FakeArchiveControls archiveControls;
    FakeProtocolControls controls;
    link::ScriptedMessages boxes;
    RecordingPrinters printers;
    ProtocolSubject subject;
    // Empty until the archive form has called its service, so the first test asserts it before
    // looking inside.
    std::optional<ProtocolForm::Services> given_;  // what the archive form gives the window
};

TEST_F(ProtocolFormTest, ShowsTheProtocolIssuesItOnceAndPrintsItAgainAsIssued) {
    ASSERT_TRUE(given_.has_value());
    // These folders are only compared. What this test issues goes to the fixture's own "protocols"
    // folder, next to the archive folder and not within it.
    EXPECT_EQ(given_->protocols.folder(), platform::PathFromUtf8(folder.File("archive")) / "protocols")
        << "the protocols stand beside the archive";
    EXPECT_EQ(given_->registers.folder(), platform::PathFromUtf8(folder.File("archive")) / "registers");
    // The header carries no date, so MeasuredAt has to find the year elsewhere in the read.
    ASSERT_EQ(subject.read.header.dateTime, "");
    EXPECT_EQ(gauge::MeasuredAt(subject.read).year, 2026);
    ASSERT_EQ(subject.earlier.size(), 1u);
    EXPECT_EQ(subject.earlier[0].label, "01.06.2025 10:00:00");

    ProtocolForm form(controls, subject, Services());
    form.FormShow();
    EXPECT_EQ(controls.Text("NumberEdit"), "1-2026");
    // Entry 0 stands for nobody chosen, so the first registered specialist is at index 1.
    EXPECT_EQ(controls.choices["SpecialistChoice"], (std::vector<std::string>{"(не указан)", "Иванов, II уровень"}));
    EXPECT_EQ(controls.chosen["SpecialistChoice"], 1) << "the read's operator, registered";
    EXPECT_EQ(controls.chosen["BlockChoice"], 1) << "the only block";
    EXPECT_TRUE(controls.Holds("ПРОТОКОЛ № 1-2026/УТ"));
    // The search compares whole lines, so the four leading spaces are part of what is expected.
    const std::vector<std::string> red = controls.view.RedLines();
    EXPECT_NE(std::ranges::find(red, "    поверка истекла 31.05.2026"), red.end()) << "measured 01.06.2026";
    EXPECT_FALSE(controls.Holds("Сравнение с обследованием"));

    // Setting the index alone leaves the view as it was; ChoiceChange makes the form show the
    // comparison.
    controls.chosen["CompareChoice"] = 1;
    ASSERT_TRUE(form.Handle("ChoiceChange"));
    EXPECT_TRUE(controls.Holds("Сравнение с обследованием от 01.06.2025"));

    // Cancelled at the printer's dialog: nothing issued, the number not spent.
    printers.cancel = true;
    form.PrintButtonClick();
    EXPECT_TRUE(protocols.List().protocols.empty());
    printers.cancel = false;

    // The comparison chosen above outlives the cancelled attempt, which is why the protocol issued
    // here carries the older read.
    form.PrintButtonClick();
    ASSERT_EQ(printers.ended, 1);
    ASSERT_EQ(protocols.List().protocols.size(), 1u);
    const archive::IssuedProtocol kept = protocols.List().protocols[0];
    EXPECT_EQ(kept.inputs.number, "1-2026");
    EXPECT_TRUE(kept.inputs.older.has_value());
    EXPECT_EQ(kept.olderName, subject.earlier[0].name);
    EXPECT_EQ(kept.readName, subject.readName);
    EXPECT_NE(printers.canvas.Find("ПРОТОКОЛ № 1-2026/УТ"), nullptr);
    // Once issued, the number can no longer be edited in this window, so a second print cannot go
    // out under another one.
    EXPECT_FALSE(controls.enabled["NumberEdit"]);
    EXPECT_EQ(controls.Text("IssuedLabel"), "Протокол № 1-2026 выдан и сохранён как выдан");

    // Again: the same protocol printed, nothing issued anew.
    form.PrintButtonClick();
    EXPECT_EQ(printers.ended, 2);
    EXPECT_EQ(protocols.List().protocols.size(), 1u);
    EXPECT_TRUE(boxes.shown.empty());

    // Another window offers the next number; the one issued, typed, is refused before any printer.
    FakeProtocolControls other;
    ProtocolForm second(other, subject, Services());
    second.FormShow();
    EXPECT_EQ(other.Text("NumberEdit"), "2-2026");
    other.SetText("NumberEdit", "1-2026");
    // Compared with its value before the click, not with zero: the cancelled attempt and the
    // prints above are already counted.
    const int chosenBefore = printers.chosen;
    second.PrintButtonClick();
    EXPECT_EQ(printers.chosen, chosenBefore);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Протокол № 1-2026 уже выдан: номер не может повториться");
    EXPECT_EQ(other.focused, "NumberEdit");
}

// "Таблица..." issues the protocol as printing does and saves it as a workbook where the
// operator says; cancelled at the dialog, nothing is issued.
TEST_F(ProtocolFormTest, TheTableIssuesTheProtocolAndSavesItsWorkbook) {
    // A save dialog answering with path; left unset, it stands for the operator cancelling. The
    // start the form prepared is taken before returning, so the proposed name can be checked even
    // after a cancel.
    struct Dialog final : output::SaveDialog {
        std::optional<std::string> path;
        output::SaveStart started;
        std::optional<std::string> Execute(std::string_view, std::string_view) override {
            started = TakeStart();
            return path;
        }
    } dialog;
    // Writes no files. Only WriteProtocol records its call; an empty result means no failure, so
    // the form goes on as after a successful save.
    struct Books final : output::Workbooks {
        std::optional<output::WorkbookFailure> WriteReads(const std::string&, const output::WorkbookReads&) override { return {}; }
        std::optional<output::WorkbookFailure> WriteComparison(const std::string&, const gauge::ReadComparison&) override {
            return {};
        }
        std::optional<output::WorkbookFailure> WriteProtocol(const std::string& path, const output::ProtocolDocument& document) override {
            written.emplace_back(path, document.heading);
            return {};
        }
        std::vector<std::pair<std::string, std::string>> written;
    } books;
    ProtocolForm::Services services = Services();
    // The form gets plain pointers, so dialog and books are declared before it and outlive it.
    services.saveDialog = &dialog;
    services.workbooks = &books;
    ProtocolForm form(controls, subject, services);
    form.FormShow();
    controls.SetText("NumberEdit", "12/ЛНК");
    ASSERT_TRUE(form.Handle("TableButtonClick"));
    EXPECT_TRUE(protocols.List().protocols.empty()) << "cancelled: nothing issued";
    EXPECT_EQ(dialog.started.name, "Протокол 12_ЛНК") << "the number made a file's name";
    dialog.path = folder.File("протокол");
    form.TableButtonClick();
    ASSERT_EQ(books.written.size(), 1u);
    // The dialog's path had no extension, and the form added ".xlsx". The heading keeps the slash
    // of "12/ЛНК": only the proposed file name had it replaced.
    EXPECT_EQ(books.written[0], std::pair(folder.File("протокол.xlsx"), std::string("ПРОТОКОЛ № 12/ЛНК/УТ")));
    ASSERT_EQ(protocols.List().protocols.size(), 1u);
    EXPECT_EQ(protocols.List().protocols[0].inputs.number, "12/ЛНК");
}

}  // namespace
}  // namespace ork::form
