// The norms window below any toolkit: an object's norms, a row a memory file (the element,
// the nominal and the rejection thickness and the gauge's measurement error in mm), the year it
// entered service, the day a change applies from (today unless told), and the day the norms
// shown apply from with the earlier versions'. OK checks
// every field and keeps them, or refuses the first bad one with a clear word and puts the
// keyboard in it, keeping nothing; Cancel leaves.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "form/dialog_layout.h"
#include "gauge/norms.h"
#include "ui/message_boxes.h"

namespace ork::form {

inline constexpr std::string_view kNormsCaption = "Нормы толщины";
const DialogLayout& NormsLayout();

class NormsControls {
public:
    virtual ~NormsControls() = default;
    virtual std::string Text(std::string_view name) const = 0;  // an edit field's
    virtual void SetText(std::string_view name, std::string_view text) = 0;  // an edit field's or a label's
    virtual void Focus(std::string_view name) = 0;
    virtual void SetCaption(std::string_view caption) = 0;
    virtual void Close() = 0;
};

class NormsForm {
public:
    struct Services {
        MessageBoxes* messages = nullptr;
        std::function<std::optional<gauge::ObjectNorms>(std::string_view description)> find;
        // Keeps the norms; why not, in the operator's words, or nothing when kept.
        std::function<std::optional<std::string>(const gauge::ObjectNorms&)> keep;
        std::function<int()> thisYear;
        // Which files' results hold hundredths (their norms are shown as fine); none: tenths.
        std::function<std::array<bool, gauge::kMemoryFileCount>()> hundredths{};
        // Today, from which a change applies unless the window is told another day; none:
        // the field starts empty (the store takes today).
        std::function<gauge::NormsDay()> today{};
    };
    NormsForm(NormsControls& controls, Services services);
    // The services with `boxes` where they name none: a window's own, over the window.
    static Services WithBoxes(Services services, MessageBoxes& boxes) {
        if (services.messages == nullptr) services.messages = &boxes;
        return services;
    }

    bool Handle(std::string_view handler);  // false for an unknown name
    void FormShow(std::string_view description);
    void OkButtonClick();
    void CancelButtonClick();
    bool kept() const { return kept_; }

private:
    std::optional<gauge::ObjectNorms> Entered();
    bool Refuse(const std::string& field, const std::string& why);

    NormsControls& controls_;
    Services services_;
    std::string object_;
    bool kept_ = false;
};

}  // namespace ork::form
