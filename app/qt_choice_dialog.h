// The choice of one of a few texts as Qt shows it: a list, a field where asked for, OK and Cancel.
#pragma once

#include <QWidget>

#include "ui/choice_dialog.h"

namespace ork::app {

class QtChoiceDialog final : public ChoiceDialog {
public:
    explicit QtChoiceDialog(QWidget* owner) : owner_(owner) {}
    std::optional<Answer> Choose(std::string_view caption, std::string_view prompt, const std::vector<std::string>& items,
                                 std::size_t current, std::string_view fieldPrompt) override;

private:
    QWidget* owner_;
};

}  // namespace ork::app
