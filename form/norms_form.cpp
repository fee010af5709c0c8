/*
 * Shows an object's norms in a grid of named edit fields and, on OK, reads the fields back, checks
 * them and hands the result to the keep service. FormShow comes first: it fills the fields and
 * sets object_, the name Entered later puts into the norms. Entered builds a fresh set and stops
 * at the first bad field, telling the operator through Refuse, so the keep service gets no
 * half-checked set. kept_ turns true once that service reports no failure, just before the window
 * closes; after a failure the window stays open with what was typed.
 */
#include "form/norms_form.h"

#include <array>
#include <utility>

#include "gauge/registers.h"
#include "gauge/utf8.h"

namespace ork::form {

namespace {

using enum DialogControlKind;

// A row a memory file: its element, its nominal and its rejection thickness and the gauge's
// error; Tab goes along a row and then down; the year and the buttons below.
constexpr std::array kControls = std::to_array<DialogControlSpec>({
    {"HeadingFile", Label, 8, 12, 30, 13, "Файл", -1, true, "", kStays},
    {"HeadingElement", Label, 40, 12, 240, 13, "Элемент", -1, true, "", kStays},
    {"HeadingNominal", Label, 288, 12, 110, 13, "Номинальная, мм", -1, true, "", kKeepsRight},
    {"HeadingRejection", Label, 406, 12, 110, 13, "Отбраковочная, мм", -1, true, "", kKeepsRight},
    {"HeadingError", Label, 524, 12, 110, 13, "Погрешность, мм", -1, true, "", kKeepsRight},
    {"FileLabel0", Label, 8, 40, 30, 13, "0", -1, true, "", kStays},
    {"Element0", Edit, 40, 36, 240, 21, "", 0, true, "", kWidens},
    {"Nominal0", Edit, 288, 36, 110, 21, "", 1, true, "", kKeepsRight},
    {"Rejection0", Edit, 406, 36, 110, 21, "", 2, true, "", kKeepsRight},
    {"Error0", Edit, 524, 36, 110, 21, "", 3, true, "", kKeepsRight},
    {"FileLabel1", Label, 8, 66, 30, 13, "1", -1, true, "", kStays},
    {"Element1", Edit, 40, 62, 240, 21, "", 4, true, "", kWidens},
    {"Nominal1", Edit, 288, 62, 110, 21, "", 5, true, "", kKeepsRight},
    {"Rejection1", Edit, 406, 62, 110, 21, "", 6, true, "", kKeepsRight},
    {"Error1", Edit, 524, 62, 110, 21, "", 7, true, "", kKeepsRight},
    {"FileLabel2", Label, 8, 92, 30, 13, "2", -1, true, "", kStays},
    {"Element2", Edit, 40, 88, 240, 21, "", 8, true, "", kWidens},
    {"Nominal2", Edit, 288, 88, 110, 21, "", 9, true, "", kKeepsRight},
    {"Rejection2", Edit, 406, 88, 110, 21, "", 10, true, "", kKeepsRight},
    {"Error2", Edit, 524, 88, 110, 21, "", 11, true, "", kKeepsRight},
    {"FileLabel3", Label, 8, 118, 30, 13, "3", -1, true, "", kStays},
    {"Element3", Edit, 40, 114, 240, 21, "", 12, true, "", kWidens},
    {"Nominal3", Edit, 288, 114, 110, 21, "", 13, true, "", kKeepsRight},
    {"Rejection3", Edit, 406, 114, 110, 21, "", 14, true, "", kKeepsRight},
    {"Error3", Edit, 524, 114, 110, 21, "", 15, true, "", kKeepsRight},
    {"FileLabel4", Label, 8, 144, 30, 13, "4", -1, true, "", kStays},
    {"Element4", Edit, 40, 140, 240, 21, "", 16, true, "", kWidens},
    {"Nominal4", Edit, 288, 140, 110, 21, "", 17, true, "", kKeepsRight},
    {"Rejection4", Edit, 406, 140, 110, 21, "", 18, true, "", kKeepsRight},
    {"Error4", Edit, 524, 140, 110, 21, "", 19, true, "", kKeepsRight},
    {"FileLabel5", Label, 8, 170, 30, 13, "5", -1, true, "", kStays},
    {"Element5", Edit, 40, 166, 240, 21, "", 20, true, "", kWidens},
    {"Nominal5", Edit, 288, 166, 110, 21, "", 21, true, "", kKeepsRight},
    {"Rejection5", Edit, 406, 166, 110, 21, "", 22, true, "", kKeepsRight},
    {"Error5", Edit, 524, 166, 110, 21, "", 23, true, "", kKeepsRight},
    {"FileLabel6", Label, 8, 196, 30, 13, "6", -1, true, "", kStays},
    {"Element6", Edit, 40, 192, 240, 21, "", 24, true, "", kWidens},
    {"Nominal6", Edit, 288, 192, 110, 21, "", 25, true, "", kKeepsRight},
    {"Rejection6", Edit, 406, 192, 110, 21, "", 26, true, "", kKeepsRight},
    {"Error6", Edit, 524, 192, 110, 21, "", 27, true, "", kKeepsRight},
    {"FileLabel7", Label, 8, 222, 30, 13, "7", -1, true, "", kStays},
    {"Element7", Edit, 40, 218, 240, 21, "", 28, true, "", kWidens},
    {"Nominal7", Edit, 288, 218, 110, 21, "", 29, true, "", kKeepsRight},
    {"Rejection7", Edit, 406, 218, 110, 21, "", 30, true, "", kKeepsRight},
    {"Error7", Edit, 524, 218, 110, 21, "", 31, true, "", kKeepsRight},
    {"FileLabel8", Label, 8, 248, 30, 13, "8", -1, true, "", kStays},
    {"Element8", Edit, 40, 244, 240, 21, "", 32, true, "", kWidens},
    {"Nominal8", Edit, 288, 244, 110, 21, "", 33, true, "", kKeepsRight},
    {"Rejection8", Edit, 406, 244, 110, 21, "", 34, true, "", kKeepsRight},
    {"Error8", Edit, 524, 244, 110, 21, "", 35, true, "", kKeepsRight},
    {"FileLabel9", Label, 8, 274, 30, 13, "9", -1, true, "", kStays},
    {"Element9", Edit, 40, 270, 240, 21, "", 36, true, "", kWidens},
    {"Nominal9", Edit, 288, 270, 110, 21, "", 37, true, "", kKeepsRight},
    {"Rejection9", Edit, 406, 270, 110, 21, "", 38, true, "", kKeepsRight},
    {"Error9", Edit, 524, 270, 110, 21, "", 39, true, "", kKeepsRight},
    {"YearLabel", Label, 8, 304, 270, 13, "Год ввода в эксплуатацию:", -1, true, "", kStays},
    {"YearEdit", Edit, 288, 300, 110, 21, "", 40, true, "", kKeepsRight},
    // The day the norms as edited apply from, the version they replace and the earlier ones.
    {"FromLabel", Label, 8, 332, 270, 13, "Изменения действуют с (ДД.ММ.ГГГГ):", -1, true, "", kStays},
    {"FromEdit", Edit, 288, 328, 110, 21, "", 41, true, "", kKeepsRight},
    {"VersionLabel", Label, 8, 358, 626, 13, "", -1, true, "", kWidens},
    // The object itself, as its protocols name it.
    {"DetailsLabel", Label, 8, 386, 626, 13, "Объект в протоколах:", -1, true, "", kStays},
    {"FactoryLabel", Label, 8, 410, 120, 13, "Зав. №:", -1, true, "", kStays},
    {"FactoryEdit", Edit, 128, 406, 184, 21, "", 42, true, "", kStays},
    {"RegLabel", Label, 330, 410, 112, 13, "Рег. №:", -1, true, "", kStays},
    {"RegEdit", Edit, 450, 406, 184, 21, "", 43, true, "", kWidens},
    {"InventoryLabel", Label, 8, 436, 120, 13, "Инв. №:", -1, true, "", kStays},
    {"InventoryEdit", Edit, 128, 432, 184, 21, "", 44, true, "", kStays},
    {"CustomerLabel", Label, 330, 436, 112, 13, "Заказчик:", -1, true, "", kStays},
    {"CustomerEdit", Edit, 450, 432, 184, 21, "", 45, true, "", kWidens},
    {"PlaceLabel", Label, 8, 462, 120, 13, "Место:", -1, true, "", kStays},
    {"PlaceEdit", Edit, 128, 458, 506, 21, "", 46, true, "", kWidens},
    {"MethodLabel", Label, 8, 488, 120, 13, "Методика:", -1, true, "", kStays},
    {"MethodEdit", Edit, 128, 484, 506, 21, "", 47, true, "", kWidens},
    {"AssessmentLabel", Label, 8, 514, 120, 13, "Нормы оценки:", -1, true, "", kStays},
    {"AssessmentEdit", Edit, 128, 510, 506, 21, "", 48, true, "", kWidens},
    {"OkButton", Button, 454, 544, 86, 25, "OK", 49, true, "OkButtonClick", kKeepsRight | kKeepsBottom},
    {"CancelButton", Button, 548, 544, 86, 25, "Отмена", 50, true, "CancelButtonClick", kKeepsRight | kKeepsBottom},
});

// The size leaves 8 beyond the last button: 548 + 86 + 8 = 642 across and 544 + 25 + 8 = 577 down.
// Moving the bottom row means changing it here too.
constexpr DialogLayout kLayout{kNormsCaption, 642, 577, kControls};

// The object's details, each with its field and the word a refusal names it by.
struct DetailField {
    std::string_view edit;
    // A pointer to the member lets FormShow write and Entered read the details with the same
    // table, so a field can't be shown from one member and kept in another.
    std::string gauge::ObjectDetails::*member;
};
// The order of the rows is the order in which Entered checks them. The count is written out: a new
// row must raise it, and a count above the rows would leave entries with a null member pointer,
// which the loops would follow.
constexpr std::array<DetailField, 7> kDetailFields{{
    {"FactoryEdit", &gauge::ObjectDetails::factoryNumber},
    {"RegEdit", &gauge::ObjectDetails::registrationNumber},
    {"InventoryEdit", &gauge::ObjectDetails::inventoryNumber},
    {"CustomerEdit", &gauge::ObjectDetails::customer},
    {"PlaceEdit", &gauge::ObjectDetails::place},
    {"MethodEdit", &gauge::ObjectDetails::methodDocs},
    {"AssessmentEdit", &gauge::ObjectDetails::assessmentDocs},
}};

// "Действуют с 01.06.2026; прежние: с 01.01.2025, с первого чтения" — the version shown and
// those it replaced, newest first.
std::string VersionsText(const gauge::ObjectNorms& norms) {
    // Only the rows and the earlier versions count here: an object with just a year or details
    // entered still reads as having no norms.
    if (norms.files == gauge::ObjectNorms{}.files && norms.earlier.empty()) return "Нормы объекта ещё не заданы";
    // A version without a day is the one in force since the first read.
    const auto from = [](const std::optional<gauge::NormsDay>& day) {
        return day ? "с " + gauge::NormsDayText(*day) : std::string("с первого чтения");
    };
    std::string text = "Действуют " + from(norms.from);
    // Walked backwards to name the last version in the list first. That first step brings the
    // heading for the earlier ones, each later step a comma; with no earlier version the loop adds
    // nothing.
    for (auto version = norms.earlier.rbegin(); version != norms.earlier.rend(); ++version) {
        text += (version == norms.earlier.rbegin() ? "; прежние: " : ", ") + from(version->from);
    }
    return text;
}

// "Nominal" and 3 give "Nominal3". The result must match a name in kControls letter for letter, as
// the compiler can't check it.
std::string Field(std::string_view kind, int file) { return std::string(kind) + std::to_string(file); }

// Strips spaces alone, not tabs. For "  a b " the first kept position is 2 and the last 4, so 4 -
// 2 + 1 = 3 characters remain: "a b". Text of nothing but spaces gives an empty string, which
// Entered takes as a field left blank.
std::string Trimmed(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

const DialogLayout& NormsLayout() { return kLayout; }

// The controls are held by reference, so they must outlive the form.
NormsForm::NormsForm(NormsControls& controls, Services services) : controls_(controls), services_(std::move(services)) {}

// The names are those in the last rows of kControls; a new button needs its name in both places.
bool NormsForm::Handle(std::string_view handler) {
    if (handler == "OkButtonClick") {
        OkButtonClick();
        return true;
    }
    if (handler == "CancelButtonClick") {
        CancelButtonClick();
        return true;
    }
    return false;
}

void NormsForm::FormShow(std::string_view description) {
    // Stands as the object's name when no norms are found, or when those found carry no name.
    object_ = Trimmed(std::string(description));
    // The lookup gets the description as it came, spaces included. An object not found starts from
    // empty norms, so the same code below fills a blank form.
    const gauge::ObjectNorms norms = services_.find(description).value_or(gauge::ObjectNorms{});
    if (!norms.object.empty()) object_ = norms.object;  // the name it was first kept under
    controls_.SetCaption(std::string(kNormsCaption) + ": " + object_);
    // A file's norms as fine as its results, as its report shows them.
    const std::array<bool, gauge::kMemoryFileCount> fine =
        services_.hundredths ? services_.hundredths() : std::array<bool, gauge::kMemoryFileCount>{};
    for (int f = 0; f < gauge::kMemoryFileCount; ++f) {
        const gauge::FileNorm& norm = norms.files[static_cast<std::size_t>(f)];
        const bool hundredths = fine[static_cast<std::size_t>(f)];
        controls_.SetText(Field("Element", f), norm.element);
        // An absent value shows as an empty field and not as zero; Entered reads an empty field
        // back as absent, so the two stay distinct through showing and keeping.
        controls_.SetText(Field("Nominal", f), norm.nominal ? gauge::ThicknessText(*norm.nominal, hundredths) : "");
        controls_.SetText(Field("Rejection", f), norm.rejection ? gauge::ThicknessText(*norm.rejection, hundredths) : "");
        controls_.SetText(Field("Error", f), norm.error ? gauge::ThicknessText(*norm.error, hundredths) : "");
    }
    controls_.SetText("YearEdit", norms.inService ? std::to_string(*norms.inService) : "");
    // The field starts at today and not at norms.from, because it dates the change about to be
    // made. The day the shown norms apply from is in VersionLabel.
    controls_.SetText("FromEdit", services_.today ? gauge::NormsDayText(services_.today()) : "");
    controls_.SetText("VersionLabel", VersionsText(norms));
    // The dot binds tighter than .*, so this takes norms.details first and then the member the row
    // points to.
    for (const DetailField& field : kDetailFields) controls_.SetText(field.edit, norms.details.*field.member);
    controls_.Focus("Element0");
}

// The box comes before the focus, so that the keyboard ends in the bad field once the message is
// dismissed. services_.messages is used without a test and must be set by then; WithBoxes can
// supply it.
bool NormsForm::Refuse(const std::string& field, const std::string& why) {
    services_.messages->Show(why, kNormsCaption, kMbIconError);
    controls_.Focus(field);
    return false;
}

// Checks run from the top of the window down: the rows, the year, the details, then the day. An
// empty result means the operator has already been told why, so the caller adds no message of its
// own.
std::optional<gauge::ObjectNorms> NormsForm::Entered() {
    gauge::ObjectNorms norms;
    norms.object = object_;
    for (int f = 0; f < gauge::kMemoryFileCount; ++f) {
        gauge::FileNorm& norm = norms.files[static_cast<std::size_t>(f)];
        norm.element = Trimmed(controls_.Text(Field("Element", f)));
        // Each name is paired with the address of its value inside this row, so the parsed number
        // lands directly in norms.
        for (const auto& [kind, value] : {std::pair{"Nominal", &norm.nominal}, std::pair{"Rejection", &norm.rejection},
                                          std::pair{"Error", &norm.error}}) {
            const std::string text = Trimmed(controls_.Text(Field(kind, f)));
            // Blank is allowed and leaves the value absent; whether the row can do without it is
            // for NormFault to say.
            if (text.empty()) continue;
            const gauge::ThicknessOrWhy parsed = gauge::ParseThickness(text);
            if (!parsed.hundredths) {
                // kind is a plain character pointer here, so it is made a string to compare the
                // text and not the addresses.
                const std::string what = std::string(kind) == "Nominal"     ? "номинальная толщина"
                                         : std::string(kind) == "Rejection" ? "отбраковочная толщина"
                                                                            : "погрешность";
                Refuse(Field(kind, f), "Файл " + std::to_string(f) + ", " + what + ": " + parsed.why);
                return std::nullopt;
            }
            *value = parsed.hundredths;
        }
        // Judges the row as a whole, so it has to wait until the element and all three values are
        // in.
        if (const std::string fault = gauge::NormFault(norm); !fault.empty()) {
            // The fault is words without a field, so the field is picked from what was filled in.
            // An error without a rejection thickness puts the keyboard in the rejection field, as
            // do a nominal and a rejection together; a nominal alone puts it in the element.
            const bool rejectionAtFault = (norm.nominal && norm.rejection) || (norm.error && !norm.rejection);
            Refuse(Field(rejectionAtFault ? "Rejection" : "Element", f), "Файл " + std::to_string(f) + ": " + fault);
            return std::nullopt;
        }
    }
    const std::string year = Trimmed(controls_.Text("YearEdit"));
    if (!year.empty()) {
        const int thisYear = services_.thisYear();
        // At most four characters, all digits, keeps std::stoi below from throwing on a non-number
        // or on one too large. A sign fails the test as well, so "-5" is refused.
        const bool digits = year.size() <= 4 && year.find_first_not_of("0123456789") == std::string::npos;
        const int value = digits ? std::stoi(year) : 0;
        // Both ends are allowed: the first service year and the current one pass.
        if (!digits || value < gauge::kFirstServiceYear || value > thisYear) {
            Refuse("YearEdit", "Год ввода в эксплуатацию — целое число от " + std::to_string(gauge::kFirstServiceYear) +
                                   " до " + std::to_string(thisYear));
            return std::nullopt;
        }
        norms.inService = value;
    }
    for (const DetailField& field : kDetailFields) {
        // Each detail is checked in an otherwise empty set, so a fault found can be laid to this
        // field and the keyboard goes to the right one.
        gauge::ObjectDetails one;
        one.*field.member = Trimmed(controls_.Text(field.edit));
        if (const std::string fault = gauge::DetailsFault(one); !fault.empty()) {
            Refuse(std::string(field.edit), "Объект: " + fault);
            return std::nullopt;
        }
        norms.details.*field.member = one.*field.member;
    }
    // A blank day passes and leaves norms.from empty. It has to be told apart before parsing,
    // since a day that can't be parsed leaves norms.from empty too and must be refused.
    if (const std::string from = Trimmed(controls_.Text("FromEdit")); !from.empty()) {
        norms.from = gauge::ParseNormsDay(from);
        if (!norms.from) {
            Refuse("FromEdit", "Изменения действуют с: «" + from + "» — не дата вида ДД.ММ.ГГГГ");
            return std::nullopt;
        }
    }
    return norms;
}

void NormsForm::OkButtonClick() {
    const std::optional<gauge::ObjectNorms> norms = Entered();
    if (!norms) return;
    // A value here is the reason for a failure; an empty result means the norms were kept.
    if (const auto why = services_.keep(*norms)) {
        services_.messages->Show("Нормы не сохранены: " + *why, kNormsCaption, kMbIconError);
        return;
    }
    // Set before Close, so that code run by the closing already finds kept() true.
    kept_ = true;
    controls_.Close();
}

// The fields are neither read nor checked, so a bad entry can't hold the window open.
void NormsForm::CancelButtonClick() { controls_.Close(); }

}  // namespace ork::form
