// The window that puts a kept read right, below any toolkit: its description, operator,
// device number and date as in use, each with what was kept where a correction changed it.
// OK keeps the texts as a correction beside the read (the read's bytes stay as the gauge sent
// them); "Как загружено" puts every field back as kept, which OK then keeps by removing the
// correction; Cancel leaves. A date that names no moment is kept as typed, and said.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "form/dialog_layout.h"
#include "gauge/read_out_report.h"
#include "ui/message_boxes.h"

namespace ork::form {

inline constexpr std::string_view kCorrectionCaption = "Исправить чтение";
const DialogLayout& CorrectionLayout();

class CorrectionControls {
public:
    virtual ~CorrectionControls() = default;
    virtual std::string Text(std::string_view name) const = 0;  // an edit field's
    virtual void SetText(std::string_view name, std::string_view text) = 0;  // an edit field's or a label's
    virtual void Focus(std::string_view name) = 0;
    virtual void Close() = 0;
};

class CorrectionForm {
public:
    struct Services {
        MessageBoxes* messages = nullptr;
        // Keeps the texts as the read's correction; why not, in the operator's words, or
        // nothing when kept.
        std::function<std::optional<std::string>(const gauge::HeaderTexts&)> keep;
    };
    CorrectionForm(CorrectionControls& controls, Services services);
    static Services WithBoxes(Services services, MessageBoxes& boxes) {
        if (services.messages == nullptr) services.messages = &boxes;
        return services;
    }

    bool Handle(std::string_view handler);  // false for an unknown name
    // `inUse`: the texts as the views show them; `asKept`: as the read's bytes hold them.
    void FormShow(const gauge::HeaderTexts& inUse, const gauge::HeaderTexts& asKept);
    void OkButtonClick();
    void AsKeptButtonClick();
    void CancelButtonClick();
    bool kept() const { return kept_; }

private:
    CorrectionControls& controls_;
    Services services_;
    gauge::HeaderTexts asKept_;
    bool kept_ = false;
};

}  // namespace ork::form
