// The norms window below any toolkit: what it shows of an object's norms, what OK keeps, and
// each bad input refused with a clear word, the field chosen and nothing kept.
#include "form/norms_form.h"

#include <gtest/gtest.h>

#include <map>

#include "link/demo_port.h"
#include "tests/link/fake_host.h"

namespace ork::form {
namespace {

// Reads a field that was never set as empty, unlike a lookup that throws, so a test needs to fill
// only the fields it is about.
class FakeNormsControls final : public NormsControls {
public:
    std::string Text(std::string_view name) const override {
        const auto found = texts.find(std::string(name));
        return found != texts.end() ? found->second : std::string();
    }
    void SetText(std::string_view name, std::string_view text) override { texts[std::string(name)] = text; }
    void Focus(std::string_view name) override { focused = name; }
    void SetCaption(std::string_view text) override { caption = text; }
    void Close() override { ++closed; }

    std::map<std::string, std::string> texts;
    std::string focused, caption;
    int closed = 0;
};

// Stands in for the store on both sides of the window: the lookup returns stored, and OK appends
// to kept. Nothing kept is written back to stored, so showing the form again starts from the same
// norms whatever was kept before.
class NormsFormTest : public ::testing::Test {
protected:
    NormsFormTest() {
        stored.object = "Котёл-1";
        stored.inService = 1998;
        // Thicknesses are whole hundredths: 1200 shows as "12.0" and 950 as "9.5".
        stored.files[0] = {"Обечайка 1", 1200, 950};
        // Comes after stored is filled, because the lookup reads it during this call. The name has
        // stray spaces, a small letter and е for ё, yet must find "Котёл-1".
        form.FormShow("  котел-1 ");
    }

    gauge::ObjectNorms stored;
    std::vector<gauge::ObjectNorms> kept;
    FakeNormsControls controls;
    link::ScriptedMessages boxes;
    // Declared after the controls and boxes it is given. The callbacks reach stored through this,
    // so a change a test makes to it shows at the next FormShow. The year is fixed at 2026, which
    // keeps the range check independent of the clock.
    NormsForm form{controls,
                   {&boxes,
                    [this](std::string_view d) -> std::optional<gauge::ObjectNorms> {
                        // Both names go through ObjectKey, so spelling variants with the same key
                        // meet.
                        if (gauge::ObjectKey(d) == gauge::ObjectKey(stored.object)) return stored;
                        return std::nullopt;
                    },
                    [this](const gauge::ObjectNorms& n) -> std::optional<std::string> {
                        kept.push_back(n);
                        return std::nullopt;
                    },
                    [] { return 2026; }}};
};

TEST_F(NormsFormTest, ShowsTheObjectsNormsAndKeepsWhatOkTakes) {
    EXPECT_EQ(controls.caption, "Нормы толщины: Котёл-1") << "the name the object was kept under";
    EXPECT_EQ(controls.Text("Element0"), "Обечайка 1");
    EXPECT_EQ(controls.Text("Nominal0"), "12.0");
    EXPECT_EQ(controls.Text("Rejection0"), "9.5");
    EXPECT_EQ(controls.Text("Nominal1"), "");
    EXPECT_EQ(controls.Text("YearEdit"), "1998");
    EXPECT_EQ(controls.focused, "Element0");

    controls.SetText("Element3", " Днище ");
    // A comma serves as the decimal sign too: "8,05" is kept as 805. The spaces around "Днище" are
    // dropped.
    controls.SetText("Nominal3", "8,05");
    // Emptying a field removes its value, so the expected rejection is nullopt and not zero.
    controls.SetText("Rejection0", "");
    // The latest year allowed, equal to the current year the form was given.
    controls.SetText("YearEdit", "2026");
    EXPECT_TRUE(form.Handle("OkButtonClick"));
    ASSERT_EQ(kept.size(), 1u);
    // Built from a copy of stored, so the comparison also proves that the fields left alone come
    // through unchanged.
    gauge::ObjectNorms expected = stored;
    expected.files[0].rejection.reset();
    expected.files[3] = {"Днище", 805, std::nullopt};
    expected.inService = 2026;
    EXPECT_EQ(kept[0], expected);
    EXPECT_EQ(controls.closed, 1);
    EXPECT_TRUE(form.kept());
    EXPECT_TRUE(boxes.shown.empty());
}

// A file whose results hold hundredths shows its norms in hundredths, as its report does; the
// others in tenths unless the value needs hundredths.
TEST_F(NormsFormTest, EachFilesNormsAtTheFilesResolution) {
    // File 1 is not marked as fine, so 1400 shows as "14.0", but 1125 would lose its last digit in
    // tenths and shows as "11.25".
    stored.files[1] = {"", 1400, 1125};
    FakeNormsControls shown;
    NormsForm fine{shown,
                   {&boxes, [this](std::string_view) -> std::optional<gauge::ObjectNorms> { return stored; },
                    [](const gauge::ObjectNorms&) -> std::optional<std::string> { return std::nullopt; }, [] { return 2026; },
                    [] {
                        // The braces set every flag to false; only file 0 is then marked as
                        // holding hundredths.
                        std::array<bool, gauge::kMemoryFileCount> hundredths{};
                        hundredths[0] = true;
                        return hundredths;
                    }}};
    fine.FormShow("Котёл-1");
    EXPECT_EQ(shown.Text("Nominal0"), "12.00");
    EXPECT_EQ(shown.Text("Rejection0"), "9.50");
    EXPECT_EQ(shown.Text("Nominal1"), "14.0");
    EXPECT_EQ(shown.Text("Rejection1"), "11.25") << "a value that needs hundredths keeps them";
}

// The gauge's error has a field of its own in each row: shown at the file's resolution, changed,
// cleared; an error without a rejection thickness is refused in the rejection's field.
TEST_F(NormsFormTest, TheGaugesErrorIsEditedInItsRow) {
    // The constructor has already shown the form, so it must be shown again for this error to
    // reach the field.
    stored.files[0].error = 20;
    form.FormShow("Котёл-1");
    EXPECT_EQ(controls.Text("Error0"), "0.2");
    EXPECT_EQ(controls.Text("Error1"), "");
    const struct {
        const char* text;
        std::optional<int> kept;
    } cases[] = {{"0,15", 15}, {"", std::nullopt}, {" 0.1 ", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Reloads the row from stored, so a text typed in the round before cannot carry over.
        form.FormShow("Котёл-1");
        controls.SetText("Error0", c.text);
        EXPECT_TRUE(form.Handle("OkButtonClick"));
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.back().files[0].error, c.kept);
        EXPECT_EQ(kept.back().files[0].rejection, std::optional<int>(950));
    }
    // The rounds above have already kept norms, so a refusal is seen as an unchanged count and not
    // as an empty list.
    const std::size_t keeps = kept.size();
    form.FormShow("Котёл-1");
    controls.SetText("Rejection0", "");
    // True although the norms are refused: Handle tells that the click was known, not that it
    // succeeded.
    EXPECT_TRUE(form.Handle("OkButtonClick"));
    EXPECT_EQ(kept.size(), keeps) << "nothing kept";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Файл 0: погрешность задана без отбраковочной толщины");
    EXPECT_EQ(controls.focused, "Rejection0");
}

// The window names the day the norms shown apply from and the versions they replaced; a change
// applies from the day in its field, today unless typed otherwise; a day that is no date is
// refused in its field.
TEST_F(NormsFormTest, TheVersionShownItsDayAndTheDayAChangeAppliesFrom) {
    FakeNormsControls shown;
    gauge::ObjectNorms versions = stored;
    versions.from = gauge::NormsDay{2026, 6, 1};
    versions.earlier.push_back({stored.files, gauge::NormsDay{2025, 1, 1}, 0});
    // Put in front, so the earlier versions run from oldest to newest. The one without a day
    // applied from the first read. The label names them the other way round, newest first.
    versions.earlier.insert(versions.earlier.begin(), gauge::NormsVersion{stored.files, std::nullopt, 0});
    // Takes two more callbacks than the fixture's form: the one for hundredths is left empty, and
    // the last gives today as 14.12.2026.
    NormsForm window{shown,
                     {&boxes, [&](std::string_view) -> std::optional<gauge::ObjectNorms> { return versions; },
                      [this](const gauge::ObjectNorms& n) -> std::optional<std::string> {
                          kept.push_back(n);
                          return std::nullopt;
                      },
                      [] { return 2026; }, {}, [] { return gauge::NormsDay{2026, 12, 14}; }}};
    window.FormShow("Котёл-1");
    EXPECT_EQ(shown.Text("VersionLabel"), "Действуют с 01.06.2026; прежние: с 01.01.2025, с первого чтения");
    EXPECT_EQ(shown.Text("FromEdit"), "14.12.2026");
    // The day field is untouched, so the change applies from today and not from the 01.06.2026 of
    // the version shown.
    window.OkButtonClick();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].from, (gauge::NormsDay{2026, 12, 14}));
    window.FormShow("Котёл-1");
    shown.SetText("FromEdit", " 01.07.2026 ");
    window.OkButtonClick();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].from, (gauge::NormsDay{2026, 7, 1}));
    window.FormShow("Котёл-1");
    // Well formed, but June has 30 days: the day must exist and not just match the pattern.
    shown.SetText("FromEdit", "31.06.2026");
    window.OkButtonClick();
    EXPECT_EQ(kept.size(), 2u);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, "Изменения действуют с: «31.06.2026» — не дата вида ДД.ММ.ГГГГ");
    EXPECT_EQ(shown.focused, "FromEdit");

    // This is the fixture's own window, shown by the constructor with norms that have no day.
    EXPECT_EQ(controls.Text("VersionLabel"), "Действуют с первого чтения") << "norms kept before versions";
    FakeNormsControls none;
    NormsForm fresh{none, {&boxes, [](std::string_view) { return std::optional<gauge::ObjectNorms>(); },
                           [](const gauge::ObjectNorms&) -> std::optional<std::string> { return std::nullopt; },
                           [] { return 2026; }}};
    fresh.FormShow("Бак");
    EXPECT_EQ(none.Text("VersionLabel"), "Нормы объекта ещё не заданы");
    EXPECT_EQ(none.Text("FromEdit"), "");
}

// Each case spoils one field of norms that are otherwise valid, so the message and the focus can
// come from that field alone. The rejection of "12.0" equals the nominal 1200 and is refused, so
// it must be strictly smaller; 1899 and 2027 lie just outside the years allowed.
TEST_F(NormsFormTest, BadInputIsRefusedWithTheFieldChosenAndNothingKept) {
    const struct {
        const char* field;
        const char* text;
        const char* why;
    } cases[] = {
        {"Nominal2", "12a", "Файл 2, номинальная толщина: «12a» — не число"},
        {"Rejection4", "0", "Файл 4, отбраковочная толщина: толщина должна быть больше нуля"},
        {"Nominal5", "-3", "Файл 5, номинальная толщина: «-3» — не число"},
        {"Nominal6", "9.125", "Файл 6, номинальная толщина: у толщины не больше двух знаков после запятой"},
        {"Rejection0", "12.0", "Файл 0: отбраковочная толщина должна быть меньше номинальной"},
        {"Error3", "0,1a", "Файл 3, погрешность: «0,1a» — не число"},
        {"YearEdit", "1899", "Год ввода в эксплуатацию — целое число от 1900 до 2026"},
        {"YearEdit", "2027", "Год ввода в эксплуатацию — целое число от 1900 до 2026"},
        {"YearEdit", "двадцать", "Год ввода в эксплуатацию — целое число от 1900 до 2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.text);
        boxes.shown.clear();
        // Puts back the field spoiled by the case before, which would otherwise still be there to
        // be refused.
        form.FormShow("Котёл-1");
        controls.SetText(c.field, c.text);
        form.OkButtonClick();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.why);
        EXPECT_EQ(controls.focused, c.field);
        // Holds across the whole loop, since kept is not cleared between cases.
        EXPECT_TRUE(kept.empty());
        EXPECT_EQ(controls.closed, 0);
    }
    form.CancelButtonClick();
    EXPECT_EQ(controls.closed, 1);
    EXPECT_TRUE(kept.empty());
    EXPECT_FALSE(form.kept());
}

// The object's details, as its protocols name it, are shown and kept with the norms; one the
// protocol could not hold is refused naming its field, nothing kept.
TEST_F(NormsFormTest, TheObjectsDetailsAreShownAndKeptWithTheNorms) {
    // Set after the constructor showed the form, hence the second FormShow.
    stored.details.factoryNumber = "3412";
    stored.details.methodDocs = "ГОСТ Р ИСО 16809-2015";
    form.FormShow("котел-1");
    EXPECT_EQ(controls.Text("FactoryEdit"), "3412");
    EXPECT_EQ(controls.Text("MethodEdit"), "ГОСТ Р ИСО 16809-2015");
    EXPECT_EQ(controls.Text("PlaceEdit"), "");
    controls.SetText("PlaceEdit", " цех 3 ");
    // One character over the limit of 300.
    controls.SetText("CustomerEdit", std::string(301, 'x'));
    form.OkButtonClick();
    EXPECT_TRUE(kept.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Объект: заказчик: длиннее 300 знаков");
    EXPECT_EQ(controls.focused, "CustomerEdit");
    controls.SetText("CustomerEdit", "АО «Завод»");
    // The form is not shown again after the refusal, so the place typed earlier is still in its
    // field and is kept now, without its spaces.
    form.OkButtonClick();
    ASSERT_EQ(kept.size(), 1u);
    gauge::ObjectDetails expected = stored.details;
    expected.place = "цех 3";
    expected.customer = "АО «Завод»";
    EXPECT_EQ(kept[0].details, expected);
}

}  // namespace
}  // namespace ork::form
