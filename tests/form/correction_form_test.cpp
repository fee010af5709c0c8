// The window that puts a kept read right, on fake controls: it shows the texts in use with
// what was kept beside each one corrected; OK keeps, or says why not and stays; "Как
// загружено" puts every field back; a date that names no moment is kept and said.
#include "form/correction_form.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/link/fake_host.h"

namespace ork::form {
namespace {

// Holds the window's fields as a plain map that tests both read and type into. Text uses at(), so
// reading a field that nobody has set throws instead of passing for an empty one; the form must
// therefore be shown before OK is pressed.
struct FakeCorrectionControls final : CorrectionControls {
    std::string Text(std::string_view name) const override { return texts.at(std::string(name)); }
    void SetText(std::string_view name, std::string_view text) override { texts[std::string(name)] = text; }
    void Focus(std::string_view name) override { focus = name; }
    void Close() override { ++closed; }
    std::map<std::string, std::string> texts;
    std::string focus;
    int closed = 0;
};

// The keep callback notes the texts it is given and then answers with refusal: nullopt means they
// were kept, a string is the reason they were not. So keeps counts attempts, refused ones
// included.
class CorrectionFormTest : public ::testing::Test {
protected:
    FakeCorrectionControls controls;
    link::ScriptedMessages boxes;
    std::vector<gauge::HeaderTexts> keeps;
    std::optional<std::string> refusal;
    CorrectionForm form{controls, {&boxes, [this](const gauge::HeaderTexts& texts) {
                                       keeps.push_back(texts);
                                       return refusal;
                                   }}};
    // Differs from inUse in two fields: the description ends in the letter l where inUse has the
    // digit 1, and the date is another day with a time. Operator and device are equal, so their
    // "Kept" labels must stay empty.
    const gauge::HeaderTexts asKept{"Котёл-l", "Иванов", "1024", "20.12.2026, 09:30:00"};
    const gauge::HeaderTexts inUse{"Котёл-1", "Иванов", "1024", "01.12.2026"};
};

TEST_F(CorrectionFormTest, ShowsWhatWasKeptBesideEachTextCorrected) {
    form.FormShow(inUse, asKept);
    EXPECT_EQ(controls.texts["DescriptionEdit"], "Котёл-1");
    EXPECT_EQ(controls.texts["DescriptionKept"], "загружено: «Котёл-l»");
    EXPECT_EQ(controls.texts["OperatorKept"], "");
    EXPECT_EQ(controls.texts["DeviceKept"], "");
    EXPECT_EQ(controls.texts["DateEdit"], "01.12.2026");
    EXPECT_EQ(controls.texts["DateKept"], "загружено: «20.12.2026, 09:30:00»");
    EXPECT_EQ(controls.focus, "DescriptionEdit");

    // Typed straight into the control, as a user would. OK has to read the fields again to pick it
    // up.
    controls.texts["OperatorEdit"] = "Петров";
    form.Handle("OkButtonClick");
    ASSERT_EQ(keeps.size(), 1u);
    EXPECT_EQ(keeps[0].description, "Котёл-1");
    EXPECT_EQ(keeps[0].operatorName, "Петров");
    EXPECT_EQ(keeps[0].dateTime, "01.12.2026");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(form.kept());
    EXPECT_EQ(controls.closed, 1);
}

TEST_F(CorrectionFormTest, AsKeptPutsEveryFieldBack) {
    form.FormShow(inUse, asKept);
    controls.texts["OperatorEdit"] = "Петров";
    // Undoes both the typed operator and the corrections the window opened with; the OK that
    // follows must hand over asKept's texts.
    form.Handle("AsKeptButtonClick");
    form.Handle("OkButtonClick");
    ASSERT_EQ(keeps.size(), 1u);
    EXPECT_EQ(keeps[0].description, asKept.description);
    EXPECT_EQ(keeps[0].operatorName, asKept.operatorName);
    EXPECT_EQ(keeps[0].dateTime, asKept.dateTime);
}

TEST_F(CorrectionFormTest, AFailureIsSaidAndTheWindowStays) {
    form.FormShow(inUse, asKept);
    // Read when OK is pressed, so it can be set after the window is shown.
    refusal = "не удалось записать файл";
    form.Handle("OkButtonClick");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Исправление не сохранено: не удалось записать файл");
    EXPECT_FALSE(form.kept());
    EXPECT_EQ(controls.closed, 0);
    form.Handle("CancelButtonClick");
    EXPECT_EQ(controls.closed, 1);
    // Still the one refused attempt: Cancel closes the window without calling the keep callback.
    EXPECT_EQ(keeps.size(), 1u);
}

TEST_F(CorrectionFormTest, ADateThatNamesNoMomentIsKeptAndSaid) {
    const struct {
        const char* date;
        // Whether a box is expected. An empty date passes silently, while "32.12.2026" has the
        // right shape but no such day and is reported. In both cases the text is kept as typed.
        bool said;
    } cases[] = {{"01.12.2026", false}, {"01.12.2026 10:00", false}, {"", false}, {"декабрь", true}, {"32.12.2026", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        // The boxes are shared by all the cases, so the last case's message must go before this
        // one's are counted.
        boxes.shown.clear();
        form.FormShow(inUse, asKept);
        controls.texts["DateEdit"] = c.date;
        form.Handle("OkButtonClick");
        EXPECT_EQ(keeps.back().dateTime, c.date);
        ASSERT_EQ(boxes.shown.size(), c.said ? 1u : 0u);
        if (c.said) {
            EXPECT_EQ(boxes.shown[0].text, "«" + std::string(c.date) +
                                               "» в «Дата и время» не читается как дата: временем измерения считается "
                                               "загрузка чтения");
        }
    }
}

}  // namespace
}  // namespace ork::form
