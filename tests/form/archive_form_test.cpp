// The archive window's form on fake controls: the kept reads newest first, filtered as the
// search is typed, opened into the main form (the erase items untouched), saved as one
// table, removed only after a question, and the chosen read's file as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "form/archive_form.h"
#include "form/form_rules.h"
#include "form/check_form.h"
#include "form/comparison_form.h"
#include "form/correction_form.h"
#include "form/tform1.h"
#include "link/demo_image.h"
#include "link/demo_port.h"
#include "output/comparison_csv.h"
#include "output/results_csv.h"
#include "platform/utf8_paths.h"
#include "tests/form/fake_archive_controls.h"
#include "tests/form/fake_controls.h"
#include "tests/output/recording_canvas.h"
#include "tests/link/fake_host.h"
#include "tests/support/image_builder.h"
#include "tests/support/kept_reads.h"
#include "tests/support/temp_folder.h"
#include "ui/memory_report_view.h"

namespace ork::form {
namespace {

// A printer whose job draws on a recording canvas.
struct RecordingPrinters final : output::Printers {
    struct Job final : output::PrintJob {
        explicit Job(RecordingPrinters& printers) : printers_(printers) {}
        output::PrintCanvas& canvas() override { return printers_.canvas; }
        void End() override { ++printers_.ended; }
        void Abort() override { ++printers_.aborted; }
        RecordingPrinters& printers_;
    };
    std::unique_ptr<output::PrintJob> Choose() override { return std::make_unique<Job>(*this); }
    output::RecordingCanvas canvas;
    int ended = 0;
    int aborted = 0;
};

struct ChosenPath final : output::SaveDialog {
    std::optional<std::string> path;
    std::size_t filterEntry = 0;
    std::string filter;  // the last offered
    output::SaveStart started;  // where the last showing opened, and the name it proposed
    std::optional<std::string> Execute(std::string_view, std::string_view offered) override {
        filter = offered;
        started = TakeStart();
        return path;
    }
    std::optional<Choice> Choose(std::string_view, std::string_view offered) override {
        filter = offered;
        started = TakeStart();
        if (!path) return std::nullopt;
        return Choice{*path, filterEntry};
    }
};

// A writer of workbooks that keeps what it was given, or fails when told to.
struct RecordingWorkbooks final : output::Workbooks {
    std::optional<output::WorkbookFailure> WriteReads(const std::string& path, const output::WorkbookReads& next) override {
        paths.push_back(path);
        for (std::optional<output::WorkbookRead> read; (read = next());) reads.push_back(std::move(*read));
        return failure;
    }
    std::optional<output::WorkbookFailure> WriteComparison(const std::string& path, const gauge::ReadComparison& comparison) override {
        paths.push_back(path);
        comparisons.push_back(comparison);
        return failure;
    }
    std::vector<std::string> paths;
    std::vector<output::WorkbookRead> reads;
    std::vector<gauge::ReadComparison> comparisons;
    std::optional<output::WorkbookFailure> failure;
};

// A read of the demo gauge's memory: all ten files, or one.
archive::KeptRead DemoRead(int first, int last, const char* description, const char* operatorName, int day) {
    const std::span<const std::uint8_t> image = link::DemoMemoryImage();
    archive::KeptRead kept;
    kept.read.firstFile = first;
    kept.read.lastFile = last;
    kept.read.image.assign(image.begin() + first * 256, image.begin() + (last + 1) * 256);
    kept.read.header = {description, operatorName, "1024", ""};
    kept.read.time = {2026, 11, day, 9, 30, 0};
    kept.connection = "demo";
    return kept;
}

class ArchiveFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(archive.Keep(DemoRead(0, 9, "Резервуар РВС-5000", "Иванов", 1)), std::nullopt);
        ASSERT_EQ(archive.Keep(DemoRead(3, 3, "Трубопровод", "Петров", 2)), std::nullopt);
        ASSERT_EQ(archive.Keep(DemoRead(0, 9, "Бак", "иванов", 3)), std::nullopt);
        form.FormShow();
    }

    testing::TemporaryFolder folder;
    archive::ReadArchive archive{platform::PathFromUtf8(folder.path())};
    FakeArchiveControls controls;
    link::ScriptedMessages boxes;
    ChosenPath saveDialog;
    std::vector<gauge::ReadOut> opened;
    ArchiveForm form{controls, archive, {&boxes, &saveDialog, nullptr, [this](const gauge::ReadOut& read) {
                                             opened.push_back(read);
                                             return true;
                                         }, nullptr, nullptr, nullptr}};
};

// A click on a column's header orders the rows by it, a second click the other way round:
// dates by time, files by their range, texts as a person sorts them (numbers by value, "ё"
// with "е", any case); rows equal there stay newest first, the chosen read stays chosen,
// and the search still applies.
TEST_F(ArchiveFormTest, AColumnsHeaderOrdersTheRowsByIt) {
    archive::KeptRead small = DemoRead(5, 5, "ёмкость 2", "Сидоров", 4);
    ASSERT_EQ(archive.Keep(small), std::nullopt);
    archive::KeptRead large = DemoRead(5, 5, "Ёмкость 10", "Алексеев", 5);
    large.read.header.deviceNumber = "998";
    ASSERT_EQ(archive.Keep(large), std::nullopt);
    form.FormShow();
    using Texts = std::vector<std::string>;
    EXPECT_EQ(controls.Column(3), (Texts{"Ёмкость 10", "ёмкость 2", "Бак", "Трубопровод", "Резервуар РВС-5000"}));
    EXPECT_EQ(controls.sortColumn, 0);
    EXPECT_FALSE(controls.ascending);

    const struct {
        int column;
        bool ascending;
        Texts descriptions;
    } clicks[] = {
        {3, true, {"Бак", "ёмкость 2", "Ёмкость 10", "Резервуар РВС-5000", "Трубопровод"}},
        {3, false, {"Трубопровод", "Резервуар РВС-5000", "Ёмкость 10", "ёмкость 2", "Бак"}},
        {4, true, {"Ёмкость 10", "ёмкость 2", "Бак", "Трубопровод", "Резервуар РВС-5000"}},
        {5, true, {"Ёмкость 10", "Бак", "Резервуар РВС-5000", "Трубопровод", "ёмкость 2"}},
        {2, true, {"Бак", "Резервуар РВС-5000", "Трубопровод", "Ёмкость 10", "ёмкость 2"}},
        {2, false, {"Ёмкость 10", "ёмкость 2", "Трубопровод", "Бак", "Резервуар РВС-5000"}},
        {0, true, {"Резервуар РВС-5000", "Трубопровод", "Бак", "ёмкость 2", "Ёмкость 10"}},
        {0, false, {"Ёмкость 10", "ёмкость 2", "Бак", "Трубопровод", "Резервуар РВС-5000"}},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(std::to_string(click.column) + (click.ascending ? " up" : " down"));
        // The chosen read is Трубопровод's wherever it moves.
        const Texts before = controls.Column(3);
        controls.selected = {static_cast<int>(std::ranges::find(before, "Трубопровод") - before.begin())};
        form.ListColumnClick(click.column);
        EXPECT_EQ(controls.Column(3), click.descriptions);
        EXPECT_EQ(controls.sortColumn, click.column);
        EXPECT_EQ(controls.ascending, click.ascending);
        ASSERT_EQ(controls.selected.size(), 1u);
        EXPECT_EQ(controls.Column(3)[static_cast<std::size_t>(controls.selected[0])], "Трубопровод");
    }

    controls.search = "ЕМКОСТЬ";  // "е" typed finds "ё" written
    form.SearchEditChange();
    EXPECT_EQ(controls.Column(3), (Texts{"Ёмкость 10", "ёмкость 2"}));
    controls.search = "ёмкость";
    form.SearchEditChange();
    form.ListColumnClick(3);
    EXPECT_EQ(controls.Column(3), (Texts{"ёмкость 2", "Ёмкость 10"}));
    form.OpenButtonClick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].header.description, "Ёмкость 10") << "the first row the search chose stays chosen";
}

// A read kept while the window is open is listed at once; the search, the order and the
// chosen reads stay as they were.
TEST_F(ArchiveFormTest, ARefreshListsANewReadAndKeepsWhatTheOperatorChose) {
    form.ListColumnClick(3);  // by description
    controls.search = "а";    // Бак, Резервуар
    form.SearchEditChange();
    ASSERT_EQ(controls.Column(3), (std::vector<std::string>{"Бак", "Резервуар РВС-5000"}));
    controls.selected = {1};
    ASSERT_EQ(archive.Keep(DemoRead(0, 9, "Ангар", "Петров", 4)), std::nullopt);
    ASSERT_EQ(archive.Keep(DemoRead(0, 9, "Тамбур", "Петров", 5)), std::nullopt);

    form.Refresh();
    EXPECT_EQ(controls.Column(3), (std::vector<std::string>{"Ангар", "Бак", "Резервуар РВС-5000", "Тамбур"}));
    EXPECT_EQ(controls.sortColumn, 3);
    EXPECT_EQ(controls.selected, std::vector<int>{2}) << "Резервуар РВС-5000 stays chosen";
    EXPECT_EQ(controls.texts["StatusLabel"], "Показано 4 из 5");
}

// Every control that acts names a handler of the archive form, and the form has it.
TEST(ArchiveLayoutTable, EveryHandlerNamedIsTheForms) {
    for (const DialogControlSpec& control : ArchiveLayout().controls) {
        const bool acts = control.kind != DialogControlKind::Label && control.kind != DialogControlKind::Chart;
        EXPECT_EQ(!control.handler.empty(), acts) << control.name;
        if (acts) {
            EXPECT_TRUE(ArchiveForm::HasHandler(control.handler)) << control.name;
        }
        EXPECT_LE(control.left + control.width, kArchiveClientWidth - 8) << control.name;
        EXPECT_LE(control.top + control.height, kArchiveClientHeight - 8) << control.name;
    }
    EXPECT_FALSE(ArchiveForm::HasHandler("Button1Click"));
}

// Our windows follow the screen's pixel density and grow with their frame: every control
// scaled, inside the window and clear of the others; in the archive window the picture takes
// the room and the close button keeps to the right edge.
TEST(ArchiveLayoutTable, TheWindowScalesAndGrows) {
    const struct {
        const char* name;
        double dpi;
        int width, height;  // the window's inside; 0: the size it opens at
    } cases[] = {
        {"96 dpi", 96, 0, 0},
        {"144 dpi", 144, 0, 0},
        {"96 dpi, enlarged", 96, 1200, 900},
        {"144 dpi, enlarged", 144, 1600, 1000},
        {"below 96 dpi", 72, 0, 0},
    };
    for (const auto& c : cases) for (const DialogLayout* layout : {&ArchiveLayout(), &CheckLayout()}) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::string(layout->caption));
        const double scale = ScreenScale(c.dpi);
        const int width = c.width > 0 ? c.width : ScaledLength(layout->clientWidth, scale);
        const int height = c.height > 0 ? c.height : ScaledLength(layout->clientHeight, scale);
        std::vector<std::pair<std::string_view, ControlPlace>> places;
        for (const DialogControlSpec& control : layout->controls) {
            places.emplace_back(control.name, PlaceControl(*layout, control, width, height, scale));
        }
        for (std::size_t i = 0; i < places.size(); ++i) {
            const auto& [name, p] = places[i];
            EXPECT_GE(p.left, 0) << name;
            EXPECT_LE(p.left + p.width, width - ScaledLength(8, scale)) << name;
            EXPECT_LE(p.top + p.height, height - ScaledLength(8, scale)) << name;
            for (std::size_t j = i + 1; j < places.size(); ++j) {
                const ControlPlace& q = places[j].second;
                const bool overlap = p.left < q.left + q.width && q.left < p.left + p.width && p.top < q.top + q.height &&
                                     q.top < p.top + p.height;
                EXPECT_FALSE(overlap) << name << " and " << places[j].first;
            }
        }
        if (layout != &ArchiveLayout()) continue;
        const auto place = [&places](std::string_view name) {
            return std::ranges::find(places, name, &std::pair<std::string_view, ControlPlace>::first)->second;
        };
        EXPECT_EQ(place("ReadList").height, ScaledLength(250, scale) - ScaledLength(36, scale)) << "the list keeps its height";
        EXPECT_EQ(place("ChartView").top + place("ChartView").height, height - ScaledLength(8, scale))
            << "the picture reaches down to the margin";
        EXPECT_EQ(place("CloseButton").left + place("CloseButton").width, width - ScaledLength(8, scale));
        EXPECT_EQ(place("SearchEdit").width, ScaledLength(376, scale) - ScaledLength(56, scale) + width -
                                                 ScaledLength(kArchiveClientWidth, scale))
            << "the search takes the width";
    }
}

// A read measured before it was downloaded is listed, and ordered, by when it was measured,
// its download's day beside.
TEST_F(ArchiveFormTest, AReadIsListedWhenItWasMeasured) {
    archive::KeptRead late = DemoRead(3, 3, "Трубопровод", "Петров", 4);  // downloaded on 04.11.2026
    late.read.header.dateTime = "01.10.2026, 08:00:00";
    ASSERT_EQ(archive.Keep(late), std::nullopt);
    form.Refresh();
    EXPECT_EQ(controls.Column(0), (std::vector<std::string>{"03.11.2026 09:30:00", "02.11.2026 09:30:00", "01.11.2026 09:30:00",
                                                            "01.10.2026 08:00:00 (загружено 04.11.2026)"}));
}

TEST_F(ArchiveFormTest, TheSearchFiltersByAnyTextWhateverTheCase) {
    EXPECT_EQ(controls.Column(0), (std::vector<std::string>{"03.11.2026 09:30:00", "02.11.2026 09:30:00", "01.11.2026 09:30:00"}))
        << "newest first";
    EXPECT_EQ(controls.Column(2), (std::vector<std::string>{"0-9", "3", "0-9"}));
    EXPECT_EQ(controls.texts["StatusLabel"], "Показано 3 из 3");
    const struct {
        const char* search;
        std::vector<std::string> descriptions;
    } cases[] = {
        {"ИВАНОВ", {"Бак", "Резервуар РВС-5000"}},
        {"рвс", {"Резервуар РВС-5000"}},
        {"02.11", {"Трубопровод"}},
        {"стирание", {}},
        {"", {"Бак", "Трубопровод", "Резервуар РВС-5000"}},
    };
    for (const auto& c : cases) {
        controls.search = c.search;
        ASSERT_TRUE(form.Handle("SearchEditChange"));
        EXPECT_EQ(controls.Column(3), c.descriptions) << c.search;
    }
}

// "е" typed finds "ё" written, and the other way round: most people type "котел".
TEST_F(ArchiveFormTest, TheSearchTakesEForYo) {
    ASSERT_EQ(archive.Keep(DemoRead(0, 9, "Котёл №1", "Сёмин", 4)), std::nullopt);
    form.Refresh();
    const struct {
        const char* search;
        std::vector<std::string> descriptions;
    } cases[] = {
        {"котел", {"Котёл №1"}},
        {"КОТЁЛ", {"Котёл №1"}},
        {"семин", {"Котёл №1"}},
        {"резёрвуар", {"Резервуар РВС-5000"}},
    };
    for (const auto& c : cases) {
        controls.search = c.search;
        ASSERT_TRUE(form.Handle("SearchEditChange"));
        EXPECT_EQ(controls.Column(3), c.descriptions) << c.search;
    }
}

// Runs of blanks fold as the object match folds them: "сосуд в-12" finds both reads of
// "Сосуд  В-12" and "сосуд в-12 ", and never one text spanning two columns.
TEST_F(ArchiveFormTest, TheSearchFoldsBlanksAsTheObjectMatchDoes) {
    ASSERT_EQ(archive.Keep(DemoRead(0, 9, "Сосуд  В-12", "Сёмин", 4)), std::nullopt);
    ASSERT_EQ(archive.Keep(DemoRead(0, 9, "сосуд\tв-12 ", "Сёмин", 5)), std::nullopt);
    form.Refresh();
    const struct {
        const char* search;
        std::size_t found;
    } cases[] = {
        {"сосуд в-12", 2}, {"СОСУД   В-12", 2}, {"  сосуд в-12  ", 2}, {"сосуд в-13", 0}, {"в-12 сёмин", 0},
    };
    for (const auto& c : cases) {
        controls.search = c.search;
        ASSERT_TRUE(form.Handle("SearchEditChange"));
        EXPECT_EQ(controls.Column(3).size(), c.found) << c.search;
    }
}

// The list marks what a read's report cannot vouch for, as history list does; the delete
// question names a few reads, then says how many more.
TEST_F(ArchiveFormTest, SuspectReadsAreMarkedAndTheDeleteQuestionNamesTheReads) {
    archive::KeptRead stray = DemoRead(0, 9, "Котёл", "Сёмин", 4);
    stray.read.after.assign(10, 0x5A);
    archive::KeptRead twice = DemoRead(3, 3, "Котёл", "Сёмин", 5);
    twice.read.before.assign(256, 0x11);
    archive::KeptRead broken = DemoRead(0, 9, "Котёл", "Сёмин", 6);
    broken.read.image.resize(1000);
    broken.read.complete = false;
    broken.read.erase = true;
    for (const auto* kept : {&stray, &twice, &broken}) ASSERT_EQ(archive.Keep(*kept), std::nullopt);
    form.Refresh();
    EXPECT_EQ(controls.Column(1), (std::vector<std::string>{"стирание (неполное)", "чтение (ответ дважды)",
                                                            "чтение (лишние байты: 10)", "чтение", "чтение", "чтение"}));

    controls.selected = {0, 1, 2, 3, 4};
    boxes.answers = {MessageAnswer::No};
    form.Handle("DeleteButtonClick");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "Удалить из архива выбранные чтения (5)?\n"
              "  06.11.2026 09:30:00, стирание, Котёл\n"
              "  05.11.2026 09:30:00, чтение, Котёл\n"
              "  04.11.2026 09:30:00, чтение, Котёл\n"
              "  и ещё 2\n"
              "Их данные будут потеряны безвозвратно.");
}

TEST_F(ArchiveFormTest, TheCommandsFollowTheSelection) {
    const struct {
        std::vector<int> selected;
        bool one, some;
    } cases[] = {{{}, false, false}, {{1}, true, true}, {{0, 2}, false, true}};
    for (const auto& c : cases) {
        controls.selected = c.selected;
        form.Handle("ReadListSelect");
        EXPECT_EQ(controls.enabled["OpenButton"], c.one);
        EXPECT_EQ(controls.enabled["PrintButton"], c.one);
        EXPECT_EQ(controls.enabled["TableButton"], c.some);
        EXPECT_EQ(controls.enabled["DeleteButton"], c.some);
    }
}

// The "Файл:" box counts a file's results as its report does: a "метка" is a result.
TEST_F(ArchiveFormTest, TheFileChoiceCountsAsTheReportCounts) {
    archive::KeptRead marked = DemoRead(0, 0, "Котёл", "Сёмин", 4);
    marked.read.image[3] = 0xC0;  // result № 2: a "метка", no value
    marked.read.image[4] = 0x00;
    ASSERT_EQ(archive.Keep(marked), std::nullopt);
    form.Refresh();
    controls.selected = {0};
    form.Handle("ReadListSelect");
    ASSERT_EQ(controls.choices.size(), 1u);
    MemoryReportView report;
    gauge::ReportLedger ledger;
    gauge::WriteReadOutReport(marked.read, ledger, report);
    const std::vector<std::string> lines = report.lines().Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), " Количество сохранённых результатов измерений: 12"), lines.end());
    EXPECT_EQ(controls.choices[0], "Файл 0 (результатов: 12)");
}

// Where the read's object has a scheme placing the file's points, its drawing stands beside the
// picture: the drawing's bytes found beside the norms, each marker of its verdict.
TEST_F(ArchiveFormTest, ThePictureHasTheObjectsDrawingWithItsPoints) {
    const archive::NormsStore store(platform::PathFromUtf8(folder.path()) / "norms");
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x90\0\0\x00\xc8", 24) + std::string(40, '\0');
    ASSERT_EQ(store.SetPicture("Бак", png), std::nullopt);
    gauge::PointScheme scheme;
    scheme.files[0] = {{"1", "", 100, 100}, {"2"}};
    ASSERT_EQ(store.SetScheme("Бак", scheme), std::nullopt);
    ArchiveForm::Services services{&boxes, &saveDialog, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    services.norms = [&store](std::string_view d) { return store.Find(d); };
    ArchiveForm withNorms{controls, archive, std::move(services)};
    withNorms.FormShow();
    controls.selected = {0};  // the newest: "Бак"
    withNorms.Handle("ReadListSelect");
    ASSERT_NE(controls.chart, nullptr);
    ASSERT_TRUE(controls.chart->scheme);
    EXPECT_EQ(controls.chart->scheme->picture, png);
    ASSERT_EQ(controls.chart->scheme->markers.size(), 1u) << "point 2 has no place";
    EXPECT_EQ(controls.chart->scheme->markers[0].name, "1");
    EXPECT_EQ(controls.chart->scheme->markers[0].state, output::MarkerState::Unjudged) << "no norm for file 0";
    controls.choice = 1;
    withNorms.Handle("FileChoiceChange");
    ASSERT_NE(controls.chart, nullptr);
    EXPECT_FALSE(controls.chart->scheme) << "file 1 has no points";
}

// The picture is of the chosen read's file: the choices are its files with results.
TEST_F(ArchiveFormTest, ThePictureIsOfTheChosenFile) {
    controls.selected = {0};
    form.Handle("ReadListSelect");
    ASSERT_EQ(controls.choices.size(), 8u) << "the demo memory's files 4 and 6 hold nothing";
    EXPECT_EQ(controls.choices[0].rfind("Файл 0 (результатов: ", 0), 0u);
    ASSERT_NE(controls.chart, nullptr);
    EXPECT_EQ(controls.chart->fileNumber, 0);
    controls.choice = 4;
    form.Handle("FileChoiceChange");
    ASSERT_NE(controls.chart, nullptr);
    EXPECT_EQ(controls.chart->fileNumber, 5);
    controls.selected = {};
    form.Handle("ReadListSelect");
    EXPECT_EQ(controls.chart, nullptr);
    EXPECT_FALSE(controls.enabled["FileChoice"]);
}

TEST_F(ArchiveFormTest, OpenHandsTheChosenReadOverAndCloses) {
    controls.search = "трубо";
    form.Handle("SearchEditChange");
    controls.selected = {0};
    form.Handle("OpenButtonClick");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].header.description, "Трубопровод");
    EXPECT_EQ(opened[0].firstFile, 3);
    EXPECT_EQ(controls.closed, 1);
}

// A read the main window cannot take is not opened, and the box says why: a broken
// exchange with no whole file, or a main window busy with the gauge.
TEST_F(ArchiveFormTest, OpenSaysWhyAReadCannotBeOpened) {
    archive::KeptRead broken = DemoRead(0, 9, "Бак 2", "Петров", 4);
    broken.read.image.resize(200);
    broken.read.complete = false;
    ASSERT_EQ(archive.Keep(broken), std::nullopt);
    bool mainWindowBusy = false;
    int handedOver = 0;
    ArchiveForm opening{controls, archive, {&boxes, &saveDialog, nullptr, [&](const gauge::ReadOut&) {
                                                ++handedOver;
                                                return !mainWindowBusy;
                                            }, nullptr, nullptr, nullptr}};
    opening.FormShow();
    controls.selected = {0};  // the broken read, the newest
    opening.Handle("OpenButtonClick");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "В этом чтении нет ни одного целого файла: обмен с прибором прервался");
    EXPECT_EQ(handedOver, 0);

    mainWindowBusy = true;
    controls.selected = {1};
    opening.Handle("OpenButtonClick");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "Идёт обмен с прибором: откройте чтение, когда он закончится");
    EXPECT_EQ(controls.closed, 0);

    mainWindowBusy = false;
    opening.Handle("OpenButtonClick");
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(controls.closed, 1);
}

TEST_F(ArchiveFormTest, DeleteAsksWithNoAsTheDefaultAndRemovesOnlyOnYes) {
    controls.selected = {0, 2};
    boxes.answers = {MessageAnswer::No};
    form.Handle("DeleteButtonClick");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Подтвердите удаление");
    EXPECT_EQ(boxes.shown[0].text,
              "Удалить из архива выбранные чтения (2)?\n"
              "  03.11.2026 09:30:00, чтение, Бак\n"
              "  01.11.2026 09:30:00, чтение, Резервуар РВС-5000\n"
              "Их данные будут потеряны безвозвратно.")
        << "the reads that go are named";
    EXPECT_EQ(boxes.shown[0].flags, kMbYesNo | kMbIconWarning | kMbDefButton2);
    EXPECT_EQ(archive.Names().size(), 3u);

    controls.selected = {0, 2};
    boxes.answers = {MessageAnswer::Yes};
    form.Handle("DeleteButtonClick");
    EXPECT_EQ(archive.Names().size(), 1u);
    EXPECT_EQ(controls.Column(3), std::vector<std::string>{"Трубопровод"}) << "the list shows what is left";
    EXPECT_EQ(controls.texts["StatusLabel"], "Показано 1 из 1");
}

TEST_F(ArchiveFormTest, TheTableOfTheChosenReadsGoesWhereTheDialogSays) {
    controls.selected = {2, 0};
    saveDialog.path = folder.File("table");
    form.Handle("TableButtonClick");
    EXPECT_EQ(saveDialog.filter, output::kCsvFilter) << "a program without workbooks offers CSV only";
    const std::vector<archive::KeptRead> kept = testing::LoadedReads(archive);
    const std::vector<gauge::ReadOut> expected = {kept[0].read, kept[2].read};
    EXPECT_EQ(testing::ReadWholeFile(folder.File("table.csv")), output::ResultsCsv(expected)) << "in the list's order";
    EXPECT_TRUE(boxes.shown.empty());

    saveDialog.path = folder.File("missing/table.csv");
    form.Handle("TableButtonClick");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.rfind("Таблица не сохранена: не удалось записать файл " + folder.File("missing/table.csv") + ": ", 0), 0u)
        << boxes.shown[0].text;
}

// A table's dialog opens in the folder the last table went to, also once the window is opened
// again, and proposes the object and the day measured; a table that could not be written
// does not move it.
TEST_F(ArchiveFormTest, ATableOpensWhereTheLastWentAndProposesTheObjectAndDay) {
    std::filesystem::create_directories(platform::PathFromUtf8(folder.File("таблицы")));
    controls.selected = {1};
    saveDialog.path = folder.File("таблицы/первая.csv");
    form.Handle("TableButtonClick");
    EXPECT_EQ(saveDialog.started.folder, "") << "nothing remembered yet: the dialog's own folder";
    EXPECT_EQ(saveDialog.started.name, "Трубопровод 02.11.2026.csv");

    ArchiveForm reopened{controls, archive, {&boxes, &saveDialog, nullptr, nullptr, nullptr, nullptr, nullptr}};
    reopened.FormShow();
    controls.selected = {0, 2};
    saveDialog.path = folder.File("нет такой папки/вторая.csv");
    reopened.Handle("TableButtonClick");
    EXPECT_EQ(saveDialog.started.folder, folder.File("таблицы"));
    EXPECT_EQ(saveDialog.started.name, "Результаты 01.11.2026–03.11.2026.csv") << "two objects, two days";
    ASSERT_EQ(boxes.shown.size(), 1u) << "the table was not written";

    reopened.Handle("TableButtonClick");
    EXPECT_EQ(saveDialog.started.folder, folder.File("таблицы")) << "still where the last table went";
}

// Printing a kept read: its report as the main window prints it, with its own texts and the
// main window's layout, then a page of pictures for each file with results.
TEST_F(ArchiveFormTest, PrintGivesTheReportThenAPageOfPicturesPerFile) {
    RecordingPrinters printers;
    ArchiveForm printing{controls, archive, {&boxes, &saveDialog, &printers, nullptr, [] {
                                                 output::PrintInputs inputs;
                                                 inputs.layout = output::PrintLayout::Table;
                                                 inputs.rows = 20;
                                                 return inputs;
                                             }, nullptr, nullptr}};
    printing.FormShow();
    controls.selected = {1};  // the read of file 3
    printing.Handle("PrintButtonClick");
    ASSERT_EQ(printers.ended, 1);
    EXPECT_EQ(printers.aborted, 0);
    EXPECT_EQ(printers.canvas.PageNumber(), 2) << "one page of the report, one of pictures";
    EXPECT_EQ(printers.canvas.Get("Трубопровод").page, 1) << "the read's description heads the report";
    EXPECT_TRUE(std::any_of(printers.canvas.texts.begin(), printers.canvas.texts.end(), [](const output::DrawnText& t) {
        return t.page == 2 && t.text == " Номер файла памяти : 3";
    })) << "the page of pictures names its file";
    EXPECT_TRUE(std::any_of(printers.canvas.texts.begin(), printers.canvas.texts.end(),
                            [](const output::DrawnText& t) { return t.page == 2 && t.text == "стр. 2"; }))
        << "numbered on from the report";
    EXPECT_FALSE(printers.canvas.dots.empty());
    EXPECT_TRUE(std::all_of(printers.canvas.dots.begin(), printers.canvas.dots.end(),
                            [](const output::DrawnDot& d) { return d.page == 2; }));
}

// A table or a print of a broken exchange takes its whole files, after a box that says
// which did not arrive; of whole reads nothing is said.
TEST_F(ArchiveFormTest, ATableOrPrintOfABrokenReadSaysWhatItLeavesOut) {
    archive::KeptRead broken = DemoRead(0, 9, "Бак 2", "Петров", 4);
    broken.read.image.resize(1000);
    broken.read.complete = false;
    ASSERT_EQ(archive.Keep(broken), std::nullopt);
    RecordingPrinters printers;
    ArchiveForm printing{controls, archive, {&boxes, &saveDialog, &printers, nullptr, nullptr, nullptr, nullptr}};
    printing.FormShow();
    const std::string said = "04.11.2026 09:30:00: Чтение неполное: обмен прервался, принято 1000 байт из 2560; "
                             "файлы 3–9 пришли не целиком и опущены";

    controls.selected = {0, 1};  // the broken read and a whole one
    saveDialog.path = folder.File("table.csv");
    printing.Handle("TableButtonClick");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, said);
    EXPECT_EQ(boxes.shown[0].flags, kMbIconWarning);
    const std::string table = testing::ReadWholeFile(folder.File("table.csv"));
    EXPECT_NE(table.find(";Бак 2;1024;Петров;2;"), std::string::npos) << "file 2 arrived whole";
    EXPECT_EQ(table.find(";Бак 2;1024;Петров;3;"), std::string::npos);

    controls.selected = {0};
    printing.Handle("PrintButtonClick");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, said);
    EXPECT_EQ(printers.ended, 1);
    EXPECT_NE(printers.canvas.Find(" Номер файла памяти : 2"), nullptr);
    EXPECT_EQ(printers.canvas.Find(" Номер файла памяти : 3"), nullptr);

    controls.selected = {1};
    printing.Handle("PrintButtonClick");
    EXPECT_EQ(boxes.shown.size(), 2u) << "a whole read is printed without a word";
    EXPECT_EQ(printers.ended, 2);
}

// Opening a kept read in the main form: its report as a read writes it, its texts in the
// header fields, print and save available, the erase items as the last real read left them.
TEST(OpenKeptRead, ShowsTheReadAndLeavesTheEraseItemsAlone) {
    const archive::KeptRead kept = DemoRead(3, 3, "Трубопровод", "Петров", 2);
    for (const bool readBefore : {false, true}) {
        SCOPED_TRACE(readBefore ? "after a real read" : "before any read");
        link::DemoPort gauge{link::DemoGaugeModel()};
        FakeControls controls;
        link::ScriptedMessages boxes;
        TForm1 form(controls, gauge, true, {&boxes, nullptr, nullptr, nullptr});
        if (readBefore) form.RunHandler([&] { form.MReadAllClick(); });
        const std::map<std::string, bool> erase = {{"MErase", controls["MErase"].enabled},
                                                   {"MEraseSelected", controls["MEraseSelected"].enabled},
                                                   {"MEraseAll", controls["MEraseAll"].enabled}};

        ASSERT_TRUE(form.OpenKeptRead(kept.read));

        MemoryReportView expected;
        gauge::ReportLedger ledger;
        gauge::WriteReadOutReport(kept.read, ledger, expected);
        EXPECT_EQ(controls.view.lines().Lines(), expected.lines().Lines());
        EXPECT_EQ(controls["Edit1"].text, "Трубопровод");
        EXPECT_EQ(controls["Edit2"].text, "Петров");
        EXPECT_EQ(controls["Edit4"].text, "1024");
        EXPECT_EQ(controls["Edit3"].text, " 02.11.2026, 09:30:00");
        EXPECT_TRUE(controls["Button2"].enabled && controls["Button3"].enabled && controls["MPrint"].enabled);
        EXPECT_TRUE(form.reportComplete());
        for (const auto& [name, was] : erase) EXPECT_EQ(controls[name].enabled, was) << name;
    }
}

// The date an opened kept read puts into "Дата и время" is that read's: a read of the gauge
// made next takes the clock's time, unless the operator wrote the field anew.
TEST(OpenKeptRead, TheNextReadDoesNotTakeItsDate) {
    const archive::KeptRead kept = DemoRead(0, 9, "Бак", "Петров", 2);
    const std::string keptDate = " 02.11.2026, 09:30:00";
    const struct {
        const char* name;
        std::optional<std::string> typed;  // what the operator wrote into the field after the open
        bool clockTime;                    // the report takes the clock's time
    } cases[] = {
        {"field left as the open left it", std::nullopt, true},
        {"field written anew", "13.12.2026 смена 2", false},
        {"field emptied", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link::DemoPort gauge{link::DemoGaugeModel()};
        FakeControls controls;
        link::ScriptedMessages boxes;
        TForm1 form(controls, gauge, true, {&boxes, nullptr, nullptr, nullptr});
        ASSERT_TRUE(form.OpenKeptRead(kept.read));
        ASSERT_EQ(controls["Edit3"].text, keptDate);
        if (c.typed) controls["Edit3"].text = *c.typed;

        form.RunHandler([&] { form.MReadAllClick(); });
        const std::vector<std::string> lines = controls.view.lines().Lines();
        const auto dateLine = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Дата и время:", 0) == 0; });
        ASSERT_NE(dateLine, lines.end());
        if (c.clockTime) {
            EXPECT_EQ(dateLine->find("02.11.2026"), std::string::npos) << *dateLine;
            EXPECT_EQ(*dateLine, "Дата и время:" + controls["Edit3"].text) << "the field takes the new read's time";
        } else {
            EXPECT_EQ(*dateLine, "Дата и время: " + *c.typed);
        }
        // A read after that follows the field's own rule: its text stays.
        const std::string field = controls["Edit3"].text;
        form.RunHandler([&] { form.MReadAllClick(); });
        EXPECT_EQ(controls["Edit3"].text, field);
    }
}

// Each read kept tells the program so (an open archive window lists it); a read that could
// not be kept does not.
TEST(ReadKept, FollowsEachReadKeptAndNoOther) {
    link::DemoPort gauge{link::DemoGaugeModel()};
    FakeControls controls;
    link::ScriptedMessages boxes;
    TForm1 form(controls, gauge, true, {&boxes, nullptr, nullptr, nullptr});
    int told = 0;
    form.readKept = [&told] { ++told; };
    std::optional<std::string> keeping;
    form.SetReadKeeper([&keeping](const gauge::ReadOut&) { return keeping; });
    form.RunHandler([&] { form.MReadAllClick(); });
    EXPECT_EQ(told, 1);
    boxes.answers = {MessageAnswer::Yes};
    form.RunHandler([&] { form.MEraseAllClick(); });
    EXPECT_EQ(told, 3) << "an erase keeps the read made first and its own answer";
    keeping = "the disk is full";
    form.RunHandler([&] { form.MReadAllClick(); });
    EXPECT_EQ(told, 3);
}

// A kept read that the report cannot vouch for opens with the red lines its read had, or,
// of an exchange that broke, with the files that did not arrive whole named; the report
// holds the files that did.
TEST(OpenKeptRead, SaysWhatItsReportLeavesOut) {
    const std::string unexpected = "Вместе с ответом прибора пришли лишние байты (3): данные могут быть сдвинуты, проверьте их";
    const std::string twice =
        "Прибор ответил дважды: он старше v4.2, снимите отметку «Прибор v.4.2 и новее» в меню «Настройки»";
    const struct {
        const char* name;
        int first, last;
        std::size_t arrived;  // bytes of the answer kept
        bool complete;
        std::size_t before, after;
        int shownLast;  // the last file of the report
        std::vector<std::string> red;
    } cases[] = {
        {"whole", 0, 9, 2560, true, 0, 0, 9, {}},
        {"stray bytes after it", 0, 9, 2560, true, 0, 3, 9, {unexpected}},
        {"an older gauge's double answer", 3, 3, 256, true, 256, 0, 3, {twice}},
        {"broken in file 3", 0, 9, 1000, false, 0, 0, 2,
         {"Чтение неполное: обмен прервался, принято 1000 байт из 2560; файлы 3–9 пришли не целиком и опущены"}},
        {"broken in the last file", 0, 9, 2400, false, 0, 0, 8,
         {"Чтение неполное: обмен прервался, принято 2400 байт из 2560; файл 9 пришёл не целиком и опущен"}},
        {"broken after the whole answer", 0, 9, 2560, false, 0, 0, 9,
         {"Чтение неполное: обмен прервался, принято 2560 байт из 2560"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        archive::KeptRead kept = DemoRead(c.first, c.last, "Бак", "Петров", 2);
        kept.read.image.resize(c.arrived);
        kept.read.complete = c.complete;
        kept.read.before.assign(c.before, 0x11);
        kept.read.after.assign(c.after, 0x22);
        link::DemoPort gauge{link::DemoGaugeModel()};
        FakeControls controls;
        link::ScriptedMessages boxes;
        TForm1 form(controls, gauge, true, {&boxes, nullptr, nullptr, nullptr});

        ASSERT_TRUE(form.OpenKeptRead(kept.read));
        EXPECT_EQ(controls.view.RedLines(), c.red);
        const std::vector<std::string> lines = controls.view.lines().Lines();
        const auto shows = [&lines](int file) {
            return std::find(lines.begin(), lines.end(), " Номер файла памяти : " + std::to_string(file)) != lines.end();
        };
        EXPECT_TRUE(shows(c.shownLast));
        EXPECT_FALSE(shows(c.shownLast + 1));
    }
}


// "Сравнить" in the archive window and the comparison's own window: reads of one object a
// year apart, a read of the same visit and a read of another object between them.
class ArchiveComparison : public ::testing::Test {
protected:
    void SetUp() override {
        Keep("Котёл-1", {120, 110, 100}, {2025, 6, 1, 10, 0, 0});  // 1
        Keep("Котёл-2", {50}, {2025, 12, 1, 10, 0, 0});            // 2
        Keep("котел-1", {118, 105, 95}, {2026, 6, 1, 9, 0, 0});    // 3: the erase's read of the visit
        Keep("Котёл-1", {118, 105, 95}, {2026, 6, 1, 10, 0, 0});   // 4
        form.FormShow();  // newest first: 4, 3, 2, 1
    }

    void Keep(const char* object, const std::vector<std::uint16_t>& tenths, gauge::LocalTime time) {
        testing::ImageBuilder builder = testing::ImageBuilder::OneFile();
        builder.Results(0, gauge::ValueKind::vkThicknessTenths, tenths);
        archive::KeptRead kept;
        kept.read.image = builder.bytes();
        kept.read.firstFile = kept.read.lastFile = 2;
        kept.read.header = {object, "Иванов", "1024", ""};
        kept.read.time = time;
        ASSERT_EQ(archive.Keep(kept), std::nullopt);
    }

    static gauge::ObjectNorms Norms() {
        gauge::ObjectNorms norms;
        norms.object = "Котёл-1";
        norms.files[2] = {"Обечайка 1", 1200, 960};
        return norms;
    }

    testing::TemporaryFolder folder;
    archive::ReadArchive archive{platform::PathFromUtf8(folder.path())};
    FakeArchiveControls controls;
    link::ScriptedMessages boxes;
    std::vector<gauge::ReadComparison> compared;
    ArchiveForm form{controls, archive,
                     {&boxes, nullptr, nullptr, nullptr, nullptr,
                      [](std::string_view object) -> std::optional<gauge::ObjectNorms> {
                          if (gauge::ObjectKey(object) == gauge::ObjectKey("Котёл-1")) return Norms();
                          return std::nullopt;
                      },
                      [this](gauge::ReadComparison comparison) { compared.push_back(std::move(comparison)); }}};
};

// A read kept under a mistyped description, put right through "Исправить...": its row says
// "исправлено" with the text corrected, it joins its object's comparison, and its file's
// bytes stay as kept; "Как загружено" then takes the correction away.
TEST_F(ArchiveComparison, AReadPutRightJoinsItsObject) {
    Keep("Котёл-l", {116, 100, 90}, {2027, 6, 1, 10, 0, 0});  // 5
    struct Controls final : CorrectionControls {
        std::string Text(std::string_view name) const override { return texts.at(std::string(name)); }
        void SetText(std::string_view name, std::string_view text) override { texts[std::string(name)] = text; }
        void Focus(std::string_view) override {}
        void Close() override {}
        std::map<std::string, std::string> texts;
    } window;
    std::function<void(CorrectionForm&)> operatorDoes;
    ArchiveForm::Services services{&boxes, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   [this](gauge::ReadComparison comparison) { compared.push_back(std::move(comparison)); }};
    services.correct = [&](const gauge::HeaderTexts& inUse, const gauge::HeaderTexts& asKept,
                           const ArchiveForm::Services::Keep& keep) {
        CorrectionForm correction(window, {&boxes, keep});
        correction.FormShow(inUse, asKept);
        operatorDoes(correction);
    };
    ArchiveForm archiveWindow(controls, archive, services);
    archiveWindow.FormShow();
    const std::string name = archive.List().names.at(4);
    const std::string bytes = testing::ReadWholeFile(folder.path() + "/" + name);

    controls.selected = {0};
    archiveWindow.Handle("ReadListSelect");
    EXPECT_TRUE(controls.enabled["AmendButton"]);
    operatorDoes = [&](CorrectionForm& correction) {
        EXPECT_EQ(window.texts["DescriptionEdit"], "Котёл-l");
        window.texts["DescriptionEdit"] = "Котёл-1";
        correction.OkButtonClick();
    };
    archiveWindow.Handle("AmendButtonClick");
    EXPECT_EQ(controls.Column(1)[0], "чтение (исправлено)");
    EXPECT_EQ(controls.Column(3)[0], "Котёл-1");
    EXPECT_EQ(controls.selected, std::vector<int>{0}) << "the read stays chosen";
    EXPECT_EQ(testing::ReadWholeFile(folder.path() + "/" + name), bytes);
    archiveWindow.Handle("CompareButtonClick");
    ASSERT_EQ(compared.size(), 1u);
    EXPECT_EQ(compared[0].olderNumber, 4u);
    EXPECT_EQ(compared[0].newerNumber, 5u);
    EXPECT_TRUE(compared[0].newerCorrected);
    EXPECT_FALSE(compared[0].olderCorrected);

    operatorDoes = [&](CorrectionForm& correction) {
        EXPECT_EQ(window.texts["DescriptionKept"], "загружено: «Котёл-l»");
        correction.AsKeptButtonClick();
        correction.OkButtonClick();
    };
    archiveWindow.Handle("AmendButtonClick");
    EXPECT_EQ(controls.Column(1)[0], "чтение");
    EXPECT_EQ(controls.Column(3)[0], "Котёл-l");
    controls.selected = {0, 1};
    archiveWindow.Handle("ReadListSelect");
    EXPECT_FALSE(controls.enabled["AmendButton"]) << "one read at a time";
}

// Where the program writes workbooks, "Таблица..." offers one first: the chosen reads go to it
// in the list's order with their objects' norms, or to CSV as the operator chooses; a failure
// is said.
TEST_F(ArchiveComparison, TheTableIsAWorkbookOrCsvAsTheOperatorChooses) {
    ChosenPath saveDialog;
    RecordingWorkbooks workbooks;
    ArchiveForm tables{controls, archive, {&boxes, &saveDialog, nullptr, nullptr, nullptr,
                                           [](std::string_view object) -> std::optional<gauge::ObjectNorms> {
                                               if (gauge::ObjectKey(object) == gauge::ObjectKey("Котёл-1")) return Norms();
                                               return std::nullopt;
                                           },
                                           nullptr, &workbooks}};
    tables.FormShow();
    controls.selected = {2, 0};  // reads 2 (Котёл-2) and 4 (Котёл-1)
    tables.ReadListSelect();
    const std::vector<archive::KeptRead> kept = testing::LoadedReads(archive);

    saveDialog.path = folder.File("обход");
    tables.Handle("TableButtonClick");
    EXPECT_EQ(saveDialog.filter, output::kWorkbookOrCsvFilter);
    EXPECT_EQ(workbooks.paths, std::vector<std::string>{folder.File("обход.xlsx")});
    ASSERT_EQ(workbooks.reads.size(), 2u);
    EXPECT_EQ(workbooks.reads[0].read.header.description, "Котёл-2");
    EXPECT_EQ(workbooks.reads[0].norms, std::nullopt);
    EXPECT_EQ(workbooks.reads[1].read.image, kept[3].read.image);
    EXPECT_EQ(workbooks.reads[1].read.header.description, "Котёл-1");
    EXPECT_EQ(workbooks.reads[1].norms, std::optional<gauge::ObjectNorms>(Norms()));

    saveDialog.filterEntry = 1;
    tables.Handle("TableButtonClick");
    const std::vector<gauge::ReadOut> chosen = {kept[1].read, kept[3].read};  // oldest first
    const std::vector<std::optional<gauge::ObjectNorms>> norms = {std::nullopt, Norms()};
    EXPECT_EQ(testing::ReadWholeFile(folder.File("обход.csv")), output::ResultsCsv(chosen, {}, norms));
    EXPECT_EQ(workbooks.paths.size(), 1u) << "CSV chosen: no workbook";
    EXPECT_TRUE(boxes.shown.empty());

    saveDialog.path = folder.File("broken.xlsx");
    workbooks.failure = output::WorkbookFailure{"cannot write broken.xlsx", "не удалось записать файл broken.xlsx: нет места"};
    tables.Handle("TableButtonClick");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Таблица не сохранена: не удалось записать файл broken.xlsx: нет места")
        << "in the operator's words, not ork-cli's";
}

TEST_F(ArchiveComparison, OneReadWithTheNewestEarlierOfItsObjectOrTwoTheOlderFirst) {
    const struct {
        std::vector<int> rows;
        bool enabled;
        std::optional<std::pair<std::size_t, std::size_t>> numbers;  // A's and B's in ork-cli's list
        std::string message;
    } cases[] = {
        {{}, false, std::nullopt, ""},
        {{0}, true, std::pair<std::size_t, std::size_t>{1, 4}, ""},  // the visit's other read passed over
        {{3, 0}, true, std::pair<std::size_t, std::size_t>{1, 4}, ""},
        {{0, 3}, true, std::pair<std::size_t, std::size_t>{1, 4}, ""},
        {{1, 3}, true, std::pair<std::size_t, std::size_t>{1, 3}, ""},
        {{2}, true, std::nullopt, "Нет чтения объекта «Котёл-2», сделанного на день и более раньше: сравнивать не с чем"},
        {{0, 1, 3}, false, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.rows));
        compared.clear();
        boxes.shown.clear();
        controls.selected = c.rows;
        form.ReadListSelect();
        EXPECT_EQ(controls.enabled.at("CompareButton"), c.enabled);
        if (c.enabled) form.Handle("CompareButtonClick");
        ASSERT_EQ(compared.size(), c.numbers ? 1u : 0u);
        if (c.numbers) {
            EXPECT_EQ(std::pair(compared[0].olderNumber, compared[0].newerNumber), *c.numbers);
            EXPECT_EQ(compared[0].files.size(), 1u);
            ASSERT_TRUE(compared[0].norms.has_value()) << "the object's norms as they are now";
        }
        ASSERT_EQ(boxes.shown.size(), c.message.empty() ? 0u : 1u);
        if (!c.message.empty()) {
            EXPECT_EQ(boxes.shown[0].text, c.message);
        }
    }
}

// A read in doubt (stray bytes came with it) is never the earlier inspection "Сравнить" takes
// by itself: the comparison names it as passed over.
TEST_F(ArchiveComparison, AReadInDoubtIsPassedOverAndNamed) {
    testing::ImageBuilder builder = testing::ImageBuilder::OneFile();
    builder.Results(0, gauge::ValueKind::vkThicknessTenths, {0, 930, 0});
    archive::KeptRead suspect;
    suspect.read.image = builder.bytes();
    suspect.read.after = {0x55};
    suspect.read.firstFile = suspect.read.lastFile = 2;
    suspect.read.header = {"Котёл-1", "Иванов", "1024", ""};
    suspect.read.time = {2025, 12, 1, 10, 0, 0};  // between reads 1 and 4
    ASSERT_EQ(archive.Keep(suspect), std::nullopt);  // read 5
    form.FormShow();  // newest measured first: 4, 3, 5, 2, 1
    controls.selected = {0};  // read 4
    form.ReadListSelect();
    form.Handle("CompareButtonClick");
    ASSERT_EQ(compared.size(), 1u);
    EXPECT_EQ(std::pair(compared[0].olderNumber, compared[0].newerNumber), (std::pair<std::size_t, std::size_t>{1, 4}));
    EXPECT_EQ(compared[0].passedOver, std::vector<std::size_t>{5});
}

// The "Файл:" choice names the file's element where the object's norms give one, as the
// comparison does.
TEST_F(ArchiveComparison, TheFileChoiceNamesTheElement) {
    controls.selected = {0};  // read 4, of "Котёл-1", whose file 2 is "Обечайка 1"
    form.ReadListSelect();
    EXPECT_EQ(controls.choices, std::vector<std::string>{"Файл 2 — Обечайка 1 (результатов: 3)"});
    controls.selected = {2};  // read 2, of "Котёл-2": no norms
    form.ReadListSelect();
    EXPECT_EQ(controls.choices, std::vector<std::string>{"Файл 2 (результатов: 1)"});
}

// The comparison opens beside the archive, never over it where the screen has room, and
// always whole on the screen.
TEST(PlaceBeside, RightWhereItFitsElseLeftElseTheRoomierSide) {
    const ScreenRect screen{0, 0, 1920, 1040};
    const struct {
        const char* name;
        ScreenRect owner;
        int width, height;
        int left, top;
    } cases[] = {
        {"room on the right", {100, 80, 800, 600}, 700, 500, 900, 80},
        {"room on the left only", {1000, 80, 800, 600}, 700, 500, 300, 80},
        {"no room either side, more on the right", {300, 80, 900, 600}, 900, 500, 1020, 80},
        {"no room either side, more on the left", {700, 80, 1100, 600}, 900, 500, 0, 80},
        {"the owner low on the screen: raised to fit", {100, 800, 800, 200}, 700, 500, 900, 540},
        {"a second screen to the right", {2000, 100, 800, 600}, 700, 500, 2800, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenRect on = std::string_view(c.name).starts_with("a second") ? ScreenRect{1920, 0, 1920, 1040} : screen;
        const ScreenRect placed = PlaceBeside(c.owner, c.width, c.height, on);
        EXPECT_EQ(std::pair(placed.left, placed.top), std::pair(c.left, c.top));
        EXPECT_GE(placed.left, on.left);
        EXPECT_LE(placed.left + placed.width, on.left + on.width);
        EXPECT_LE(placed.top + placed.height, on.top + on.height);
    }
}

// A fake of the comparison window's controls.
struct FakeComparisonControls final : ComparisonControls {
    ReportView& View() override { return view; }
    void SetCaption(std::string_view text) override { caption = text; }
    void SetFileChoices(const std::vector<std::string>& shown, int chosen) override {
        choices = shown;
        choice = chosen;
    }
    int FileChoice() const override { return choice; }
    void ShowChart(const output::FileChart* shown) override { chart = shown; }
    void Close() override { ++closed; }

    MemoryReportView view;
    std::string caption;
    std::vector<std::string> choices;
    int choice = -1;
    const output::FileChart* chart = nullptr;
    int closed = 0;
};

// The comparison's window shows the protocol with what deserves the eye in red and both reads
// pictured, prints a page for the file and saves the table.
TEST_F(ArchiveComparison, TheComparisonsWindowShowsPrintsAndSavesIt) {
    controls.selected = {0};
    form.ReadListSelect();
    form.Handle("CompareButtonClick");
    ASSERT_EQ(compared.size(), 1u);
    FakeComparisonControls shown;
    RecordingPrinters printers;
    ChosenPath saveDialog;
    saveDialog.path = folder.File("comparison");
    ComparisonForm comparison{shown, compared[0], {&boxes, &saveDialog, &printers}};
    comparison.FormShow();

    EXPECT_EQ(shown.caption, "Сравнение чтений: Котёл-1");
    gauge::TextLineList expected;
    gauge::WriteComparison(compared[0], expected);
    EXPECT_EQ(shown.view.lines().Lines(), expected.Lines());
    // The least under 9.60 mm: said in red, and so is the point under it.
    EXPECT_EQ(shown.view.RedLines(), (std::vector<std::string>{
                                         " Наименьшая толщина ниже отбраковочной: остаточный ресурс исчерпан",
                                         "    3    10.00     9.50           0.50               0.50",
                                     }));
    EXPECT_EQ(shown.choices, (std::vector<std::string>{"Файл 2 — Обечайка 1"}));
    ASSERT_NE(shown.chart, nullptr);
    ASSERT_TRUE(shown.chart->earlier.has_value());
    EXPECT_EQ(shown.chart->earlier->points.size(), 3u);
    EXPECT_EQ(shown.chart->thickness.points.size(), 3u);
    EXPECT_EQ(shown.chart->rejection, std::optional<std::int32_t>(960));
    EXPECT_EQ(shown.chart->earlierName, "A 01.06.2025");

    comparison.Handle("PrintButtonClick");
    EXPECT_EQ(printers.ended, 1);
    std::vector<std::string> printed;
    for (const output::DrawnText& t : printers.canvas.texts) printed.push_back(t.text);
    for (const char* text : {"Котёл-1", " Сравнение чтений: Котёл-1", " B: чтение 4, 01.06.2026 10:00:00",
                             " Файл 2 — Обечайка 1", "9.50", " *", "стр. 1"}) {
        EXPECT_NE(std::ranges::find(printed, text), printed.end()) << text;
    }

    comparison.Handle("TableButtonClick");
    EXPECT_EQ(testing::ReadWholeFile(folder.File("comparison.csv")), output::ComparisonCsv(compared[0]));
    // Where the program writes workbooks, the comparison goes to one unless CSV is chosen.
    RecordingWorkbooks workbooks;
    ComparisonForm withWorkbooks{shown, compared[0], {&boxes, &saveDialog, &printers, &workbooks}};
    saveDialog.path = folder.File("сравнение");
    withWorkbooks.Handle("TableButtonClick");
    EXPECT_EQ(saveDialog.filter, output::kWorkbookOrCsvFilter);
    EXPECT_EQ(workbooks.paths, std::vector<std::string>{folder.File("сравнение.xlsx")});
    ASSERT_EQ(workbooks.comparisons.size(), 1u);
    EXPECT_EQ(workbooks.comparisons[0].newerNumber, compared[0].newerNumber);
    EXPECT_EQ(workbooks.comparisons[0].olderNumber, compared[0].olderNumber);
    saveDialog.filterEntry = 1;
    withWorkbooks.Handle("TableButtonClick");
    EXPECT_EQ(testing::ReadWholeFile(folder.File("сравнение.csv")), output::ComparisonCsv(compared[0]));
    EXPECT_EQ(workbooks.paths.size(), 1u);
    comparison.Handle("CloseButtonClick");
    EXPECT_EQ(shown.closed, 1);
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace ork::form
