// An object's scheme of points below any toolkit: the points of a chosen memory file in the
// order measured, each chosen from a list to be put right (its name, place and position),
// added, removed or moved up and down; the object's drawing with the file's points on it, a
// click on it placing the chosen point; the scheme read from a table or written to one, a
// drawing taken; OK keeps the scheme as a version applying from the day given (today unless
// told), refusing the first bad field with a clear word and the keyboard put in it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/norms_store.h"
#include "form/dialog_layout.h"
#include "output/results_files.h"
#include "output/scheme_drawing.h"
#include "ui/message_boxes.h"

namespace ork::form {

inline constexpr std::string_view kSchemeCaption = "Схема точек";
inline constexpr std::string_view kNewPoint = "(новая точка)";
const DialogLayout& SchemeLayout();

class SchemeControls {
public:
    virtual ~SchemeControls() = default;
    virtual std::string Text(std::string_view name) const = 0;               // an edit field's
    virtual void SetText(std::string_view name, std::string_view text) = 0;  // an edit field's or a label's
    virtual void SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) = 0;
    virtual int Chosen(std::string_view name) const = 0;  // a combo box's choice, -1: none
    virtual void Focus(std::string_view name) = 0;
    // The drawing shown in "SchemeView" (nullptr: none); valid until the next call.
    virtual void ShowDrawing(const output::SchemeDrawing* drawing) = 0;
    virtual void SetCaption(std::string_view caption) = 0;
    virtual void Close() = 0;
};

class SchemeForm {
public:
    struct Services {
        MessageBoxes* messages = nullptr;
        archive::NormsStore store{{}};
        std::function<gauge::NormsDay()> today{};
        // A file to read, chosen by the operator (a table, a drawing); none: not chosen.
        std::function<std::optional<std::string>(std::string_view title, std::string_view filter)> chooseFile{};
        output::SaveDialog* saveDialog = nullptr;
        // The bytes of a file chosen to read (none: it could not be read, said by the form), and
        // a table written (why not, in the operator's words); none given: the files themselves.
        std::function<std::optional<std::string>(const std::string& path, std::size_t limit)> readFile{};
        std::function<std::optional<std::string>(const std::string& path, std::string_view bytes)> writeFile{};
    };
    SchemeForm(SchemeControls& controls, Services services);
    static Services WithBoxes(Services services, MessageBoxes& boxes) {
        if (services.messages == nullptr) services.messages = &boxes;
        return services;
    }

    bool Handle(std::string_view handler);  // false for an unknown name
    void FormShow(std::string_view description);
    void FileChoiceChange();
    void PointChoiceChange();
    void ApplyButtonClick();   // the fields into the chosen point, or a new one at the end
    void RemoveButtonClick();
    void UpButtonClick();
    void DownButtonClick();
    // A click on the drawing at (x, y) in tenths of a percent of it: the chosen point stands there.
    void DrawingClick(int x, int y);
    void ImportButtonClick();
    void ExportButtonClick();
    void PictureButtonClick();
    void OkButtonClick();
    void CancelButtonClick();

    const gauge::PointScheme& scheme() const { return scheme_; }
    bool kept() const { return kept_; }

private:
    std::vector<gauge::SchemePoint>& Points();
    void ShowFile(int chosenPoint);
    void ShowPoint();
    void Draw();
    bool Refuse(std::string_view field, const std::string& why);
    void Say(const std::string& text, bool error);

    SchemeControls& controls_;
    Services services_;
    std::string object_;
    gauge::PointScheme scheme_{};
    gauge::PointScheme shown_{};  // as kept when the window opened
    std::string picture_{};  // the drawing's bytes
    output::SchemeDrawing drawing_{};
    bool kept_ = false;
};

}  // namespace ork::form
