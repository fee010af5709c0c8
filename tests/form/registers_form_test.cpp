// The laboratory and its registers below any toolkit: what is entered is written and shown
// again, an entry chosen is put right in its place and removed after a question, and bad input
// is refused naming the field, the keyboard in it, nothing written.
#include "form/registers_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/link/fake_host.h"
#include "tests/support/temp_folder.h"

namespace ork::form {
namespace {

// Controls of the registers window held in maps by name. A test sets texts and chosen as an
// operator would, then calls the handler itself, since nothing here raises events.
class FakeRegistersControls final : public RegistersControls {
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
    // A list the form never filled gives -1, while 0 is its first entry, the one for a new record.
    int Chosen(std::string_view name) const override {
        const auto found = chosen.find(std::string(name));
        return found != chosen.end() ? found->second : -1;
    }
    void Focus(std::string_view name) override { focused = name; }
    void Close() override { ++closed; }
    std::map<std::string, std::string> texts;
    std::map<std::string, std::vector<std::string>> choices;
    std::map<std::string, int> chosen;
    std::string focused;
    int closed = 0;
};

// Shows the form in the constructor, so each test starts from a window already filled from empty
// registers.
class RegistersFormTest : public ::testing::Test {
protected:
    RegistersFormTest() { form.FormShow(); }
    // Asks the store anew each time, so the checks see what was written and not what the fields
    // still hold.
    archive::Registers Kept() const { return store.Load(); }

    testing::TemporaryFolder data;
    archive::RegisterStore store{std::filesystem::path(data.path()) / "registers"};
    FakeRegistersControls controls;
    link::ScriptedMessages boxes;
    // Declared last because it is given the controls, boxes and store: they must exist before it
    // and outlive it.
    RegistersForm form{controls, {&boxes, store}};
};

TEST_F(RegistersFormTest, WritesTheLaboratoryAnInstrumentAndASpecialist) {
    EXPECT_EQ(controls.focused, "LabNameEdit");
    EXPECT_EQ(controls.choices["InstrumentChoice"], std::vector<std::string>{"(новая запись)"});
    // The spaces around the name are deliberate: it has to be kept as "ЛНК" without them.
    controls.SetText("LabNameEdit", " ЛНК ");
    controls.SetText("LabAttestedEdit", "01.02.2024");
    controls.SetText("LabUntilEdit", "01.02.2029");
    controls.SetText("LabHeadEdit", "Сидоров С. С.");
    ASSERT_TRUE(form.Handle("LabKeepButtonClick"));
    EXPECT_EQ(Kept().laboratory.name, "ЛНК");
    // Typed as day, month, year but built as year, month, day: "01.02.2029" is {2029, 2, 1}.
    EXPECT_EQ(Kept().laboratory.attestationUntil, (gauge::NormsDay{2029, 2, 1}));

    // Index 2 in the list of kinds is the block, as the record compared below shows.
    controls.chosen["InstrumentKind"] = 2;
    controls.SetText("InstrumentModelEdit", "КУСОТ-180");
    controls.SetText("InstrumentSerialEdit", "77");
    controls.SetText("InstrumentUntilEdit", "01.01.2027");
    form.InstrumentKeepButtonClick();
    ASSERT_EQ(Kept().instruments.size(), 1u);
    // The whole record is compared. The verification was never typed, so it stays empty and does
    // not stop the entry from being written.
    EXPECT_EQ(Kept().instruments[0], (gauge::Instrument{gauge::InstrumentKind::Block, "КУСОТ-180", "77", "", gauge::NormsDay{2027, 1, 1}}));
    EXPECT_EQ(controls.choices["InstrumentChoice"],
              (std::vector<std::string>{"(новая запись)", "СОП КУСОТ-180 № 77, до 01.01.2027"}));
    EXPECT_EQ(controls.chosen["InstrumentChoice"], 1) << "the entry written stays chosen";

    // Chosen, put right in its place: a new verification, not a second block.
    controls.SetText("InstrumentVerificationEdit", "С-ВЯ/5");
    controls.SetText("InstrumentUntilEdit", "01.01.2028");
    form.InstrumentKeepButtonClick();
    ASSERT_EQ(Kept().instruments.size(), 1u);
    EXPECT_EQ(Kept().instruments[0].verification, "С-ВЯ/5");

    controls.SetText("SpecialistNameEdit", "Петров П. П.");
    // Levels count from 0, so index 2 is level III.
    controls.chosen["SpecialistLevel"] = 2;
    controls.SetText("SpecialistCertificateEdit", "0045");
    form.SpecialistKeepButtonClick();
    ASSERT_EQ(Kept().specialists.size(), 1u);
    EXPECT_EQ(Kept().specialists[0].level, gauge::QualificationLevel::III);
    EXPECT_TRUE(boxes.shown.empty());

    // Shown again as written.
    form.FormShow();
    EXPECT_EQ(controls.Text("LabNameEdit"), "ЛНК");
    // Index 1 is the first specialist, as entry 0 is the new record. The fields follow only when
    // the change handler runs.
    controls.chosen["SpecialistChoice"] = 1;
    form.SpecialistChoiceChange();
    EXPECT_EQ(controls.Text("SpecialistCertificateEdit"), "0045");
    EXPECT_EQ(controls.chosen["SpecialistLevel"], 2);

    // Removed after a question: No keeps it, Yes removes it.
    controls.chosen["InstrumentChoice"] = 1;
    // Answers are used in order, one for each removal. The choice is not set again between the two
    // clicks, so No must leave the entry chosen for Yes to remove it.
    boxes.answers = {MessageAnswer::No, MessageAnswer::Yes};
    form.InstrumentRemoveButtonClick();
    EXPECT_EQ(Kept().instruments.size(), 1u);
    form.InstrumentRemoveButtonClick();
    EXPECT_TRUE(Kept().instruments.empty());
    EXPECT_EQ(controls.chosen["InstrumentChoice"], 0);
}

// Each case spoils one field of otherwise good input, so the one message expected can only be
// about that field. The limits are tested closely: 301 letters against 300 allowed, and an end day
// before the attestation's 01.02.2024.
TEST_F(RegistersFormTest, BadInputIsRefusedNamingTheFieldNothingWritten) {
    const struct {
        std::string field, text, handler, said;
    } cases[] = {
        {"InstrumentSerialEdit", "  ", "InstrumentKeepButtonClick", "заводской номер: не указано"},
        {"InstrumentUntilEdit", "31.02.2026", "InstrumentKeepButtonClick",
         "действительно до: «31.02.2026» — не дата вида ДД.ММ.ГГГГ"},
        {"SpecialistCertificateEdit", "", "SpecialistKeepButtonClick", "удостоверение: не указано"},
        {"LabAddressEdit", std::string(301, 'x'), "LabKeepButtonClick", "адрес: длиннее 300 знаков"},
        {"LabUntilEdit", "01.01.2020", "LabKeepButtonClick", "аттестат действителен до: раньше даты аттестата"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Clears what the case before left in the fields. Without this the 301-letter address of
        // the fourth case would still be there in the fifth and could be refused first.
        form.FormShow();
        controls.SetText("InstrumentModelEdit", "ОРВЕН-К5");
        controls.SetText("InstrumentSerialEdit", "1024");
        controls.SetText("SpecialistNameEdit", "Петров");
        controls.SetText("SpecialistCertificateEdit", "45");
        controls.SetText("LabAttestedEdit", "01.02.2024");
        // Set after the good values so that it replaces one of them, as with the certificate "45"
        // made empty.
        controls.SetText(c.field, c.text);
        boxes.shown.clear();
        // True says that the handler's name was known, not that the input was accepted: these
        // cases are all refused.
        ASSERT_TRUE(form.Handle(c.handler));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.said);
        EXPECT_EQ(controls.focused, c.field);
    }
    // The file must not even have been created, which an empty register read back would not prove.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(data.path()) / "registers" / "instruments.txt"));
    EXPECT_TRUE(Kept().specialists.empty());
    EXPECT_TRUE(Kept().laboratory.empty());
}

}  // namespace
}  // namespace ork::form
