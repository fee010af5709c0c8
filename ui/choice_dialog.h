// A question whose answer is one of a few texts, or a text typed: the window shows them in a
// list (and a field) with OK and Cancel; tests answer it. The form decides what the texts are
// and what a choice does.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ork {

class ChoiceDialog {
public:
    virtual ~ChoiceDialog() = default;

    // The answer: a line of the list, or what was typed in the field under it.
    struct Answer {
        std::optional<std::size_t> index;
        std::string typed;  // not blank: the answer is this text, not the line chosen
    };
    // Texts are UTF-8; `current` is chosen when the dialog opens. With `fieldPrompt`, a field
    // under the list (the prompt above it) takes an answer the list lacks. Nothing when the
    // operator cancels or closes the dialog.
    virtual std::optional<Answer> Choose(std::string_view caption, std::string_view prompt,
                                         const std::vector<std::string>& items, std::size_t current,
                                         std::string_view fieldPrompt) = 0;
};

}  // namespace ork
