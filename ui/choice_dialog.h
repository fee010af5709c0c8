// A question whose answer is one of a few texts: the window shows them in a list with OK and
// Cancel; tests answer it. The form decides what the texts are and what a choice does.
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
    // Texts are UTF-8. The index chosen with OK (`current` is chosen when the dialog opens),
    // or nothing when the operator cancels or closes it.
    virtual std::optional<std::size_t> Choose(std::string_view caption, std::string_view prompt,
                                              const std::vector<std::string>& items, std::size_t current) = 0;
};

}  // namespace ork
