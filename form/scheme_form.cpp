/*
 * Edits the measuring points of one object, a list for each memory file, in a working copy that
 * goes to the store only with OK. FormShow must run first: it fixes the object's name, takes the
 * stored scheme into both scheme_ and shown_, and fills the lists. Changes to the points alter
 * scheme_ and end in ShowFile or ShowPoint, which refill the fields and redraw the picture. The
 * line chosen in the point list is an index into the current file's points, and the line after the
 * last is the new point. OK compares scheme_ with shown_ to learn whether there is anything to
 * write.
 */
#include "form/scheme_form.h"

#include <algorithm>
#include <array>

#include "output/scheme_csv.h"
#include "platform/atomic_file.h"
#include "platform/own_files.h"

namespace ork::form {

namespace {

using enum DialogControlKind;

// The names must match those the methods pass to the controls and those Handle compares.
// DrawingClick is not among the latter, as it needs the place clicked, which Handle has no way to
// pass. The drawing takes the right side, 324 + 408 = 732, and is the one control that grows both
// ways with the window.
constexpr std::array kControls = std::to_array<DialogControlSpec>({
    {"FileLabel", Label, 8, 12, 100, 13, "Файл памяти:", -1, true, "", kStays},
    {"FileChoice", ComboBox, 112, 8, 200, 21, "", 0, true, "FileChoiceChange", kStays},
    {"PointLabel", Label, 8, 40, 100, 13, "Точка:", -1, true, "", kStays},
    {"PointChoice", ComboBox, 112, 36, 200, 21, "", 1, true, "PointChoiceChange", kStays},
    {"NameLabel", Label, 8, 68, 100, 13, "Название:", -1, true, "", kStays},
    {"NameEdit", Edit, 112, 64, 200, 21, "", 2, true, "", kStays},
    {"PlaceLabel", Label, 8, 94, 100, 13, "Место:", -1, true, "", kStays},
    {"PlaceEdit", Edit, 112, 90, 200, 21, "", 3, true, "", kStays},
    {"XLabel", Label, 8, 120, 100, 13, "X, %:", -1, true, "", kStays},
    {"XEdit", Edit, 112, 116, 60, 21, "", 4, true, "", kStays},
    {"YLabel", Label, 186, 120, 60, 13, "Y, %:", -1, true, "", kStays},
    {"YEdit", Edit, 252, 116, 60, 21, "", 5, true, "", kStays},
    {"ApplyButton", Button, 112, 146, 200, 25, "&Записать точку", 6, true, "ApplyButtonClick", kStays},
    {"UpButton", Button, 112, 176, 64, 25, "В&ыше", 7, true, "UpButtonClick", kStays},
    {"DownButton", Button, 180, 176, 64, 25, "Н&иже", 8, true, "DownButtonClick", kStays},
    {"RemoveButton", Button, 248, 176, 64, 25, "&Удалить", 9, true, "RemoveButtonClick", kStays},
    {"ImportButton", Button, 8, 220, 148, 25, "Из &таблицы...", 10, true, "ImportButtonClick", kStays},
    {"ExportButton", Button, 164, 220, 148, 25, "В т&аблицу...", 11, true, "ExportButtonClick", kStays},
    {"PictureButton", Button, 8, 250, 148, 25, "&Рисунок объекта...", 12, true, "PictureButtonClick", kStays},
    {"FromLabel", Label, 8, 290, 100, 13, "Действует с:", -1, true, "", kStays},
    {"FromEdit", Edit, 112, 286, 100, 21, "", 13, true, "", kStays},
    {"HintLabel", Label, 8, 320, 304, 40, "Щелчок по рисунку ставит выбранную точку.", -1, true, "", kStays},
    {"SchemeView", Drawing, 324, 8, 408, 408, "", -1, true, "DrawingClick", kWidens | kDeepens},
    {"OkButton", Button, 566, 428, 80, 25, "OK", 14, true, "OkButtonClick", kKeepsRight | kKeepsBottom},
    {"CancelButton", Button, 652, 428, 80, 25, "Отмена", 15, true, "CancelButtonClick", kKeepsRight | kKeepsBottom},
});

constexpr DialogLayout kLayout{kSchemeCaption, 740, 461, kControls};

// Used on the object's name and on the edit fields, so a field holding only spaces counts as
// empty. Spaces inside the text stay.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "2а — обечайка 1, север"
std::string PointChoiceText(const gauge::SchemePoint& point) {
    // A point without a place is listed by its name alone, with no dash after it.
    return point.place.empty() ? point.name : point.name + " — " + point.place;
}

std::string FieldOf(gauge::PointField field) {
    // Y leaves the switch and takes the return below it, so every path out of the function gives a
    // field.
    switch (field) {
        case gauge::PointField::Name: return "NameEdit";
        case gauge::PointField::Place: return "PlaceEdit";
        case gauge::PointField::X: return "XEdit";
        case gauge::PointField::Y: break;
    }
    return "YEdit";
}

// Shown text and file patterns alternate, divided by "|"; several patterns for one text are
// divided by ";".
constexpr std::string_view kTableFilter = "Таблица CSV (*.csv)|*.csv|Все файлы (*.*)|*.*";
constexpr std::string_view kPictureFilter = "Рисунки PNG и JPEG (*.png;*.jpg;*.jpeg)|*.png;*.jpg;*.jpeg|Все файлы (*.*)|*.*";

}  // namespace

const DialogLayout& SchemeLayout() { return kLayout; }

SchemeForm::SchemeForm(SchemeControls& controls, Services services) : controls_(controls), services_(std::move(services)) {
    // Files the operator chose are read and written as any such file of the program is.
    if (!services_.readFile) {
        // Used only when the caller supplied no reader. The import and picture buttons take an
        // empty result as a file that could not be read.
        services_.readFile = [](const std::string& path, std::size_t limit) {
            return platform::ReadRegularFile(path, limit, platform::Links::Follow).bytes;
        };
    }
    if (!services_.writeFile) {
        services_.writeFile = [](const std::string& path, std::string_view bytes) -> std::optional<std::string> {
            // Success is the empty optional and a value is the text to show, so ExportButtonClick
            // reports an error exactly when it gets something back.
            const platform::WriteResult written = platform::WriteFileAtomically(path, bytes);
            return written.ok() ? std::nullopt : std::optional(platform::OperatorText(written));
        };
    }
}

// Tells only whether the name was known; a refused point or a cancelled file choice still gives
// true.
bool SchemeForm::Handle(std::string_view handler) {
    if (handler == "FileChoiceChange") FileChoiceChange();
    else if (handler == "PointChoiceChange") PointChoiceChange();
    else if (handler == "ApplyButtonClick") ApplyButtonClick();
    else if (handler == "RemoveButtonClick") RemoveButtonClick();
    else if (handler == "UpButtonClick") UpButtonClick();
    else if (handler == "DownButtonClick") DownButtonClick();
    else if (handler == "ImportButtonClick") ImportButtonClick();
    else if (handler == "ExportButtonClick") ExportButtonClick();
    else if (handler == "PictureButtonClick") PictureButtonClick();
    else if (handler == "OkButtonClick") OkButtonClick();
    else if (handler == "CancelButtonClick") CancelButtonClick();
    else return false;
    return true;
}

void SchemeForm::FormShow(std::string_view description) {
    // The trimmed name is the key for every later call to the store, so the look-up, the picture
    // and the scheme all go to the same object.
    object_ = Trimmed(std::string(description));
    controls_.SetCaption(std::string(kSchemeCaption) + ": " + object_);
    const archive::FoundNorms found = services_.store.Look(object_);
    if (found.norms) {
        // The latest version is the one put right or followed by a new one.
        if (const gauge::PointScheme* scheme = found.norms->Scheme()) scheme_ = shown_ = *scheme;
        // A picture that cannot be fetched leaves an empty one, and the points can still be edited
        // without it.
        if (!found.norms->picture.empty()) picture_ = services_.store.Picture(found.norms->picture).value_or("");
    }
    std::vector<std::string> files;
    // Files are numbered from 0, so the line chosen, the number shown and the index in
    // scheme_.files are the same.
    for (int f = 0; f < gauge::kMemoryFileCount; ++f) files.push_back("Файл " + std::to_string(f));
    controls_.SetChoices("FileChoice", files, 0);
    controls_.SetText("FromEdit", services_.today ? gauge::NormsDayText(services_.today()) : std::string());
    // Comes after the file list is filled, because ShowFile finds its points through the file
    // chosen there.
    ShowFile(0);
}

// Gives a reference into scheme_, so changes made through it are changes to the working copy. The
// file is looked up at each call, and no choice (-1) counts as file 0.
std::vector<gauge::SchemePoint>& SchemeForm::Points() {
    const int file = std::clamp(controls_.Chosen("FileChoice"), 0, gauge::kMemoryFileCount - 1);
    return scheme_.files[static_cast<std::size_t>(file)];
}

// The file's points in the list, `chosenPoint` chosen (past the last: a new point).
void SchemeForm::ShowFile(int chosenPoint) {
    std::vector<std::string> choices;
    for (const gauge::SchemePoint& point : Points()) choices.push_back(PointChoiceText(point));
    choices.emplace_back(kNewPoint);
    // The new point's line is always present, so the upper bound is never below 0. With three
    // points there are four lines, and a request for 3 or more lands on the new point.
    controls_.SetChoices("PointChoice", choices, std::clamp(chosenPoint, 0, static_cast<int>(choices.size()) - 1));
    ShowPoint();
}

void SchemeForm::ShowPoint() {
    const int chosen = controls_.Chosen("PointChoice");
    const std::vector<gauge::SchemePoint>& points = Points();
    // False for the new point's line, whose index equals the number of points, and for no choice
    // at all; a blank point then clears the fields.
    const bool existing = chosen >= 0 && static_cast<std::size_t>(chosen) < points.size();
    const gauge::SchemePoint point = existing ? points[static_cast<std::size_t>(chosen)] : gauge::SchemePoint{};
    controls_.SetText("NameEdit", point.name);
    controls_.SetText("PlaceEdit", point.place);
    // A coordinate not set is shown as empty text, which ApplyButtonClick reads back as not set,
    // so zero and unplaced stay apart.
    controls_.SetText("XEdit", point.x ? gauge::PositionText(*point.x) : std::string());
    controls_.SetText("YEdit", point.y ? gauge::PositionText(*point.y) : std::string());
    Draw();
}

// The file's placed points on the drawing, the chosen one in red.
void SchemeForm::Draw() {
    // Started afresh each time, so no marker of another file or of a removed point is left.
    drawing_ = {};
    drawing_.picture = picture_;
    drawing_.legend = false;
    const int chosen = controls_.Chosen("PointChoice");
    const std::vector<gauge::SchemePoint>& points = Points();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A point needs both coordinates to be drawn; with one or none it is only in the list.
        if (!points[i].x || !points[i].y) continue;
        const bool isChosen = static_cast<int>(i) == chosen;
        // Fit and Unfit serve here only to set the chosen point apart by colour. No reading is
        // judged, and the legend is off.
        drawing_.markers.push_back({points[i].name, *points[i].x, *points[i].y,
                                    isChosen ? output::MarkerState::Unfit : output::MarkerState::Fit});
    }
    // The view is given the address of a member, which lives on after this method returns; the
    // next Draw rewrites the same object.
    controls_.ShowDrawing(&drawing_);
}

// A line number of the former file means nothing in another, so the first point is chosen, or the
// new one if the file is empty.
void SchemeForm::FileChoiceChange() { ShowFile(0); }

void SchemeForm::PointChoiceChange() { ShowPoint(); }

void SchemeForm::ApplyButtonClick() {
    // The coordinates start unset and stay so when their fields are empty, which leaves the point
    // unplaced.
    gauge::SchemePoint point{Trimmed(controls_.Text("NameEdit")), Trimmed(controls_.Text("PlaceEdit"))};
    const std::string x = Trimmed(controls_.Text("XEdit"));
    const std::string y = Trimmed(controls_.Text("YEdit"));
    // The parse result is stored inside the condition. An empty field skips it; text that gives no
    // position is refused before anything in scheme_ has changed.
    if (!x.empty() && !(point.x = gauge::ParsePosition(x))) {
        Refuse("XEdit", "X: «" + x + "» — не число от 0 до 100 с одним знаком после запятой");
        return;
    }
    if (!y.empty() && !(point.y = gauge::ParsePosition(y))) {
        Refuse("YEdit", "Y: «" + y + "» — не число от 0 до 100 с одним знаком после запятой");
        return;
    }
    if (const std::optional<gauge::PointFault> fault = gauge::PointFaultOf(point)) {
        Refuse(FieldOf(fault->field), fault->why);
        return;
    }
    // The change is tried on a copy, because FilePointsFault judges the file's points together. If
    // it objects, the copy is dropped and scheme_ is as it was.
    std::vector<gauge::SchemePoint> points = Points();
    const int chosen = controls_.Chosen("PointChoice");
    const bool existing = chosen >= 0 && static_cast<std::size_t>(chosen) < points.size();
    if (existing) {
        points[static_cast<std::size_t>(chosen)] = point;
    } else {
        points.push_back(point);
    }
    if (const std::string why = gauge::FilePointsFault(points); !why.empty()) {
        Refuse("NameEdit", why);
        return;
    }
    Points() = std::move(points);
    // A new point written, the next new one is offered; one put right stays chosen.
    ShowFile(existing ? chosen : static_cast<int>(Points().size()));
    // Leaves the keyboard in the name, so a series of new points can be typed one after another.
    controls_.Focus("NameEdit");
}

void SchemeForm::RemoveButtonClick() {
    const int chosen = controls_.Chosen("PointChoice");
    std::vector<gauge::SchemePoint>& points = Points();
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= points.size()) return;
    points.erase(points.begin() + chosen);
    ShowFile(chosen);
}

void SchemeForm::UpButtonClick() {
    const int chosen = controls_.Chosen("PointChoice");
    std::vector<gauge::SchemePoint>& points = Points();
    // Stops the first point, which has nowhere to go, and the new point's line, which is not in
    // the vector.
    if (chosen <= 0 || static_cast<std::size_t>(chosen) >= points.size()) return;
    std::swap(points[static_cast<std::size_t>(chosen)], points[static_cast<std::size_t>(chosen - 1)]);
    // The choice moves with the point, so pressing again carries the same one further up.
    ShowFile(chosen - 1);
}

void SchemeForm::DownButtonClick() {
    const int chosen = controls_.Chosen("PointChoice");
    std::vector<gauge::SchemePoint>& points = Points();
    if (chosen < 0 || static_cast<std::size_t>(chosen) + 1 >= points.size()) return;
    std::swap(points[static_cast<std::size_t>(chosen)], points[static_cast<std::size_t>(chosen + 1)]);
    ShowFile(chosen + 1);
}

void SchemeForm::DrawingClick(int x, int y) {
    const int chosen = controls_.Chosen("PointChoice");
    std::vector<gauge::SchemePoint>& points = Points();
    // A click outside the range is brought to the nearest edge, so a position stored from here is
    // always between 0 and kMostPosition.
    x = std::clamp(x, 0, gauge::kMostPosition);
    y = std::clamp(y, 0, gauge::kMostPosition);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= points.size()) {
        // A new point's place: shown in its fields, kept once it is written.
        controls_.SetText("XEdit", gauge::PositionText(x));
        controls_.SetText("YEdit", gauge::PositionText(y));
        return;
    }
    // A point already in the list is moved at once in the working copy, without the apply button;
    // the store still waits for OK. ShowPoint then fills all the fields from that stored point.
    points[static_cast<std::size_t>(chosen)].x = x;
    points[static_cast<std::size_t>(chosen)].y = y;
    ShowPoint();
}

void SchemeForm::ImportButtonClick() {
    // Without a file chooser the button does nothing, and a cancelled choice ends just as quietly.
    if (!services_.chooseFile) return;
    const std::optional<std::string> path = services_.chooseFile("Схема точек из таблицы", kTableFilter);
    if (!path) return;
    const std::optional<std::string> bytes = services_.readFile(*path, archive::kMostNormsFileBytes);
    if (!bytes) {
        Say("Не удалось прочитать файл " + *path, true);
        return;
    }
    const output::SchemeCsvRead read = output::ReadSchemeCsv(*bytes);
    // A table is taken whole or not at all: on a fault the points in the window stay as they were.
    if (!read.scheme) {
        Say("Таблица не принята: " + read.Fault(), true);
        return;
    }
    // Replaces the points of all the memory files, not only the one chosen. Cancel still discards
    // this, as nothing has gone to the store.
    scheme_ = *read.scheme;
    ShowFile(0);
}

void SchemeForm::ExportButtonClick() {
    if (services_.saveDialog == nullptr) return;
    const std::optional<std::string> path = services_.saveDialog->Execute("Схема точек в таблицу", kTableFilter);
    if (!path) return;
    // Saves the working copy, so changes not yet confirmed with OK are in the table too. The file
    // extension is settled before the write.
    if (const std::optional<std::string> why = services_.writeFile(output::WithCsvExtension(*path), output::SchemeCsv(scheme_))) {
        Say(*why, true);
    }
}

void SchemeForm::PictureButtonClick() {
    if (!services_.chooseFile) return;
    const std::optional<std::string> path = services_.chooseFile("Рисунок объекта", kPictureFilter);
    if (!path) return;
    // The limit passed is one byte above the most a picture may have, unlike the import, which
    // passes its limit as it stands.
    const std::optional<std::string> bytes = services_.readFile(*path, archive::kMostPictureBytes + 1);
    if (!bytes) {
        Say("Не удалось прочитать файл " + *path, true);
        return;
    }
    // Kept at once (a drawing is named by its bytes and replaces nothing); the scheme with OK.
    if (const std::optional<std::string> why = services_.store.SetPicture(object_, *bytes, true)) {
        Say("Рисунок не принят: " + *why, true);
        return;
    }
    // Set only after the store has accepted the bytes, so a refused picture leaves the former one
    // on show.
    picture_ = *bytes;
    Draw();
}

void SchemeForm::OkButtonClick() {
    const std::string fromText = Trimmed(controls_.Text("FromEdit"));
    std::optional<gauge::NormsDay> from;
    // An empty date is allowed and is passed on as none; a date that cannot be parsed is refused
    // even if the points have not changed.
    if (!fromText.empty() && !(from = gauge::ParseNormsDay(fromText))) {
        Refuse("FromEdit", "«" + fromText + "» — не дата вида ДД.ММ.ГГГГ");
        return;
    }
    // Nothing changed: no version of the same points.
    if (gauge::Tidied(scheme_) == shown_) {
        // The date alone is no change: with the same points the window closes, nothing is written
        // and kept_ is not set.
        controls_.Close();
        return;
    }
    // Every point removed: the scheme goes, its drawing stays.
    const std::optional<std::string> why = scheme_.empty() ? services_.store.ClearScheme(object_, true, true)
                                                           : services_.store.SetScheme(object_, scheme_, true, from);
    // On failure the window stays open with all its edits, so OK can be pressed again.
    if (why) {
        Refuse("FromEdit", "Схема не записана: " + *why);
        return;
    }
    // Set only once the store has succeeded, and before Close, so it can be relied on as soon as
    // the window is gone.
    kept_ = true;
    controls_.Close();
}

// Drops the working copy with the window. A picture accepted earlier stays in the store, since it
// did not wait for OK.
void SchemeForm::CancelButtonClick() { controls_.Close(); }

// Shows the reason before moving the keyboard, so the field named has it once the box is closed.
bool SchemeForm::Refuse(std::string_view field, const std::string& why) {
    services_.messages->Show(why, kSchemeCaption, kMbIconError);
    controls_.Focus(field);
    return false;
}

// For messages that belong to no field, such as those about files: the keyboard is left where it
// was.
void SchemeForm::Say(const std::string& text, bool error) {
    services_.messages->Show(text, kSchemeCaption, error ? kMbIconError : kMbIconInformation);
}

}  // namespace ork::form
