// An object's scheme in its window below any toolkit: points written, put right, moved and
// removed per file; a click on the drawing placing the chosen point; a table read in; OK keeping
// the scheme as a version from the day given; bad fields refused naming them, nothing kept.
#include "form/scheme_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "output/scheme_csv.h"
#include "tests/link/fake_host.h"
#include "tests/support/temp_folder.h"

namespace ork::form {
namespace {

// Controls of the scheme window held in maps by name, with the last drawing, caption and focus
// kept for the checks. Choices written by a test reach the form only through its handlers.
class FakeSchemeControls final : public SchemeControls {
public:
    std::string Text(std::string_view name) const override {
        const auto found = texts.find(std::string(name));
        return found != texts.end() ? found->second : std::string();
    }
    void SetText(std::string_view name, std::string_view text) override { texts[std::string(name)] = text; }
    void SetChoices(std::string_view name, const std::vector<std::string>& list, int choice) override {
        choices[std::string(name)] = list;
        chosen[std::string(name)] = choice;
    }
    int Chosen(std::string_view name) const override {
        const auto found = chosen.find(std::string(name));
        return found != chosen.end() ? found->second : -1;
    }
    void Focus(std::string_view name) override { focused = name; }
    // Keeps the pointer, not a copy, so a test must read the drawing while the form that owns it
    // still lives.
    void ShowDrawing(const output::SchemeDrawing* shown) override { drawing = shown; }
    void SetCaption(std::string_view text) override { caption = text; }
    void Close() override { ++closed; }
    std::map<std::string, std::string> texts;
    std::map<std::string, std::vector<std::string>> choices;
    std::map<std::string, int> chosen;
    std::string focused, caption;
    const output::SchemeDrawing* drawing = nullptr;
    int closed = 0;
};

// Opens the window for one object over an empty store. The form is held by pointer because its
// services are completed in the constructor body first; declared last, it is destroyed before the
// controls and store it uses.
class SchemeFormTest : public ::testing::Test {
protected:
    SchemeFormTest() {
        SchemeForm::Services services{&boxes, store, [] { return gauge::NormsDay{2026, 6, 1}; }};
        // Both lambdas read the fixture's members when called, so a test can change chosenFile and
        // table after the form is built.
        services.chooseFile = [this](std::string_view, std::string_view) { return chosenFile; };
        services.readFile = [this](const std::string& path, std::size_t) -> std::optional<std::string> {
            // Any other path counts as a file that cannot be read.
            if (path != "схема.csv") return std::nullopt;
            return table;
        };
        form = std::make_unique<SchemeForm>(controls, std::move(services));
        // The spaces are deliberate: the caption must show the name without them.
        form->FormShow(" Котёл-1 ");
    }
    // A point typed into the fields and written.
    void Write(const std::string& name, const std::string& place = "", const std::string& x = "", const std::string& y = "") {
        controls.SetText("NameEdit", name);
        controls.SetText("PlaceEdit", place);
        controls.SetText("XEdit", x);
        controls.SetText("YEdit", y);
        ASSERT_TRUE(form->Handle("ApplyButtonClick"));
    }

    testing::TemporaryFolder data;
    archive::NormsStore store{std::filesystem::path(data.path()) / "norms"};
    FakeSchemeControls controls;
    link::ScriptedMessages boxes;
    std::optional<std::string> chosenFile;
    std::string table;
    std::unique_ptr<SchemeForm> form;
};

TEST_F(SchemeFormTest, PointsWrittenMovedPlacedAndKeptAsAVersion) {
    EXPECT_EQ(controls.caption, "Схема точек: Котёл-1");
    EXPECT_EQ(controls.choices["FileChoice"].size(), 10u);
    EXPECT_EQ(controls.choices["PointChoice"], std::vector<std::string>{"(новая точка)"});
    EXPECT_EQ(controls.Text("FromEdit"), "01.06.2026");
    Write("1", "обечайка 1, север", "10", "20");
    Write("3");
    Write("2");
    // Points stand in the order written, not sorted by name, with the entry for a new one last.
    EXPECT_EQ(controls.choices["PointChoice"],
              (std::vector<std::string>{"1 — обечайка 1, север", "3", "2", "(новая точка)"}));
    EXPECT_EQ(controls.chosen["PointChoice"], 3) << "the next new point offered";
    // "2" up above "3"; a click on the drawing places it.
    controls.chosen["PointChoice"] = 2;
    form->PointChoiceChange();
    EXPECT_EQ(controls.Text("NameEdit"), "2");
    // Up swaps "2" with "3" before it, and the choice moves along with the point, from index 2 to
    // 1.
    form->UpButtonClick();
    EXPECT_EQ(controls.choices["PointChoice"], (std::vector<std::string>{"1 — обечайка 1, север", "2", "3", "(новая точка)"}));
    EXPECT_EQ(controls.chosen["PointChoice"], 1);
    // Clicks come in tenths of a percent: 505 is 50.5, and 1200 is held to 1000, which is 100. The
    // position goes straight into the scheme, as no ApplyButtonClick follows and it is still kept
    // below.
    form->DrawingClick(505, 1200);
    EXPECT_EQ(controls.Text("XEdit"), "50.5");
    EXPECT_EQ(controls.Text("YEdit"), "100") << "a click past the edge is at the edge";
    ASSERT_NE(controls.drawing, nullptr);
    // Two markers for three points: "3" has no position and so is not drawn.
    ASSERT_EQ(controls.drawing->markers.size(), 2u);
    EXPECT_EQ(controls.drawing->markers[1], (output::SchemeMarker{"2", 505, 1000, output::MarkerState::Unfit})) << "the chosen in red";
    // A point of another file; the first file's stay.
    controls.chosen["FileChoice"] = 4;
    form->FileChoiceChange();
    Write("С1-С");
    controls.chosen["FileChoice"] = 0;
    form->FileChoiceChange();
    // After the move up, index 2 is "3"; before it, the same index was "2".
    controls.chosen["PointChoice"] = 2;
    form->RemoveButtonClick();  // "3"

    form->OkButtonClick();
    EXPECT_EQ(controls.closed, 1);
    EXPECT_TRUE(form->kept());
    // Opened as " Котёл-1 " and found as "котел-1": outer spaces, capitals and ё do not make
    // another object.
    const std::optional<gauge::ObjectNorms> kept = store.Find("котел-1");
    ASSERT_TRUE(kept && kept->Scheme());
    ASSERT_EQ(kept->schemes.size(), 1u);
    EXPECT_EQ(kept->schemes[0].from, (gauge::NormsDay{2026, 6, 1}));
    // The table writes decimals with a comma, "50,5", where the field shows "50.5". Values holding
    // a comma are quoted though the separator is a semicolon, and a point without a position
    // leaves both columns empty.
    EXPECT_EQ(output::SchemeCsv(*kept->Scheme()),
              "\xEF\xBB\xBF" "Файл;Точка;Место;X;Y\r\n0;1;\"обечайка 1, север\";10;20\r\n0;2;;\"50,5\";100\r\n4;С1-С;;;\r\n");
    EXPECT_TRUE(boxes.shown.empty());

    // Opened again and closed with OK, nothing changed: no version of the same points.
    FakeSchemeControls again;
    // A month later than the first version, so a version kept needlessly would have its own
    // starting day and be counted below.
    SchemeForm reopened(again, {&boxes, store, [] { return gauge::NormsDay{2026, 7, 1}; }});
    reopened.FormShow("Котёл-1");
    reopened.OkButtonClick();
    EXPECT_EQ(again.closed, 1);
    EXPECT_EQ(store.Find("котел-1")->schemes.size(), 1u);
}

TEST_F(SchemeFormTest, BadFieldsAndTablesAreRefusedNamingThemNothingKept) {
    // Gives the first case a name to collide with and the loop a count of one that must not grow.
    Write("1");
    // field is where the bad text goes, focused where the keyboard must end up. They differ for a
    // lone Y, where the missing X is asked for.
    const struct {
        const char* name;
        std::string field, text;
        const char* focused;
        const char* said;
    } cases[] = {
        {"a name given twice", "NameEdit", " 1 ", "NameEdit", "точка «1» названа дважды"},
        {"no name", "NameEdit", "  ", "NameEdit", "не указано"},
        {"X past the drawing", "XEdit", "101", "XEdit", "X: «101» — не число от 0 до 100 с одним знаком после запятой"},
        {"Y alone", "YEdit", "5", "XEdit", "положение задаётся обеими координатами"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Refused text stays in the fields, so all four are set to good values before one is
        // spoilt.
        controls.SetText("NameEdit", "2");
        controls.SetText("PlaceEdit", "");
        controls.SetText("XEdit", "");
        controls.SetText("YEdit", "");
        controls.SetText(c.field, c.text);
        boxes.shown.clear();
        form->ApplyButtonClick();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.said);
        EXPECT_EQ(controls.focused, c.focused);
        EXPECT_EQ(form->scheme().files[0].size(), 1u);
    }
    // A table that is no scheme: said with its line and column, the scheme as it was.
    chosenFile = "схема.csv";
    table = "Файл;Точка;Место;X;Y\n0;1;;;\n0;2;;150;1\n";
    boxes.shown.clear();
    form->ImportButtonClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Таблица не принята: строка 3, столбец «X»: положение вне рисунка (от 0 до 100 %)");
    table = "Файл;Точка;Место;X;Y\n0;1;;;\n0;2а;;;\n";
    form->ImportButtonClick();
    // The table takes the place of the points held before: the "1" written at the start is not
    // doubled.
    EXPECT_EQ(controls.choices["PointChoice"], (std::vector<std::string>{"1", "2а", "(новая точка)"}));
    // A day that is no day: nothing kept, the window stays.
    controls.SetText("FromEdit", "31.02.2026");
    boxes.shown.clear();
    form->OkButtonClick();
    EXPECT_EQ(controls.focused, "FromEdit");
    EXPECT_EQ(controls.closed, 0);
    // Not even the object is in the store, though the window holds two good points.
    EXPECT_EQ(store.Find("котел-1"), std::nullopt);
}

}  // namespace
}  // namespace ork::form
