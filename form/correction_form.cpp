/*
 * Lets the operator edit four header texts of a read and hands them to the keep service as a
 * correction. One table of rows ties each edit field and the label below it to a member of
 * HeaderTexts, and showing, restoring and collecting all walk that table. FormShow has to run
 * before the other handlers, as it fills the fields and stores the texts as kept. Only OK calls
 * the service; the other buttons touch nothing but the window.
 */
#include "form/correction_form.h"

#include <array>

#include "gauge/read_out.h"

namespace ork::form {

namespace {

using enum DialogControlKind;

// A row a text: its name, its field, and below the field what was kept where it differs.
constexpr std::array kControls = std::to_array<DialogControlSpec>({
    {"DescriptionLabel", Label, 8, 12, 112, 13, "Описание:", -1, true, "", kStays},
    {"DescriptionEdit", Edit, 128, 8, 344, 21, "", 0, true, "", kWidens},
    {"DescriptionKept", Label, 128, 32, 344, 13, "", -1, true, "", kWidens},
    {"OperatorLabel", Label, 8, 56, 112, 13, "Оператор:", -1, true, "", kStays},
    {"OperatorEdit", Edit, 128, 52, 344, 21, "", 1, true, "", kWidens},
    {"OperatorKept", Label, 128, 76, 344, 13, "", -1, true, "", kWidens},
    {"DeviceLabel", Label, 8, 100, 112, 13, "Номер прибора:", -1, true, "", kStays},
    {"DeviceEdit", Edit, 128, 96, 344, 21, "", 2, true, "", kWidens},
    {"DeviceKept", Label, 128, 120, 344, 13, "", -1, true, "", kWidens},
    {"DateLabel", Label, 8, 144, 112, 13, "Дата и время:", -1, true, "", kStays},
    {"DateEdit", Edit, 128, 140, 344, 21, "", 3, true, "", kWidens},
    {"DateKept", Label, 128, 164, 344, 13, "", -1, true, "", kWidens},
    {"AsKeptButton", Button, 8, 192, 120, 25, "&Как загружено", 4, true, "AsKeptButtonClick", kKeepsBottom},
    {"OkButton", Button, 292, 192, 86, 25, "OK", 5, true, "OkButtonClick", kKeepsRight | kKeepsBottom},
    {"CancelButton", Button, 386, 192, 86, 25, "Отмена", 6, true, "CancelButtonClick", kKeepsRight | kKeepsBottom},
});

// The size leaves 8 pixels around the controls: CancelButton ends at 386 + 86 = 472 of 480, and at
// 192 + 25 = 217 of 225.
constexpr DialogLayout kLayout{kCorrectionCaption, 480, 225, kControls};

// The names must match those in kControls, since the controls are reached by name only.
struct Row {
    std::string_view edit, kept;
    std::string gauge::HeaderTexts::*text;
};
// The size is written out, so a new row needs a new count too. A count larger than the rows given
// would leave an empty row whose null member pointer the loops would then use.
constexpr std::array<Row, 4> kRows = {{
    {"DescriptionEdit", "DescriptionKept", &gauge::HeaderTexts::description},
    {"OperatorEdit", "OperatorKept", &gauge::HeaderTexts::operatorName},
    {"DeviceEdit", "DeviceKept", &gauge::HeaderTexts::deviceNumber},
    {"DateEdit", "DateKept", &gauge::HeaderTexts::dateTime},
}};

}  // namespace

const DialogLayout& CorrectionLayout() { return kLayout; }

CorrectionForm::CorrectionForm(CorrectionControls& controls, Services services)
    : controls_(controls), services_(std::move(services)) {}

bool CorrectionForm::Handle(std::string_view handler) {
    if (handler == "OkButtonClick") OkButtonClick();
    else if (handler == "AsKeptButtonClick") AsKeptButtonClick();
    else if (handler == "CancelButtonClick") CancelButtonClick();
    else return false;
    return true;
}

void CorrectionForm::FormShow(const gauge::HeaderTexts& inUse, const gauge::HeaderTexts& asKept) {
    // Copied because AsKeptButtonClick needs these texts after this call has ended.
    asKept_ = asKept;
    for (const Row& row : kRows) {
        controls_.SetText(row.edit, inUse.*row.text);
        // The texts are compared exactly, so a difference of one space counts as a correction.
        // Where they are equal the label is set to empty, which also clears what an earlier show
        // left there.
        const bool corrected = inUse.*row.text != asKept.*row.text;
        controls_.SetText(row.kept, corrected ? "загружено: «" + asKept.*row.text + "»" : "");
    }
    controls_.Focus("DescriptionEdit");
}

// Changes the edit fields only: nothing is kept until OK, and Cancel still leaves the read as it
// was.
void CorrectionForm::AsKeptButtonClick() {
    for (const Row& row : kRows) controls_.SetText(row.edit, asKept_.*row.text);
    controls_.Focus("DescriptionEdit");
}

void CorrectionForm::OkButtonClick() {
    gauge::HeaderTexts wanted;
    for (const Row& row : kRows) wanted.*row.text = controls_.Text(row.edit);
    // A returned text is the reason for failure. The window then stays open with the typed texts,
    // so the operator can try again, and kept_ is not set.
    if (const auto why = services_.keep(wanted)) {
        services_.messages->Show("Исправление не сохранено: " + *why, kCorrectionCaption, kMbIconError);
        return;
    }
    // Set before the date is looked at, because an unreadable date brings a warning but does not
    // undo the correction. An empty date, or one of spaces only, brings no warning.
    kept_ = true;
    // Kept as typed; said once, since the comparison and the lists then go by the download.
    if (wanted.dateTime.find_first_not_of(' ') != std::string::npos && !gauge::MomentIn(wanted.dateTime)) {
        services_.messages->Show("«" + wanted.dateTime + "» в «Дата и время» не читается как дата: временем измерения "
                                 "считается загрузка чтения",
                                 kCorrectionCaption, kMbIconWarning);
    }
    controls_.Close();
}

void CorrectionForm::CancelButtonClick() { controls_.Close(); }

}  // namespace ork::form
