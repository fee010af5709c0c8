#include "form/form_rules.h"

#include "gauge/integer_text.h"

namespace ork::form {

WindowPlacement PlaceWindow(int screenWidth, int screenHeight) {
    return {screenWidth / 2 - screenWidth / 3, screenHeight / 2 - screenHeight / 4};
}

std::optional<std::string> StepFileNumber(std::string_view text, ScrollCode code) {
    if (text.empty()) return "0";  // not stepped: the upper arrow gives 0, not 1
    const auto parsed = text::ParseInteger(text);
    if (!parsed) return std::nullopt;
    long long n = *parsed;
    switch (code) {
        case ScrollCode::LineUp:
        case ScrollCode::PageUp:
            if (++n > 9) n = 0;
            break;
        case ScrollCode::LineDown:
        case ScrollCode::PageDown:
            if (--n < 0 || n > 9) n = 9;
            break;
        default: break;
    }
    return text::IntegerText(n);
}

std::string NotAnIntegerMessage(std::string_view text) { return "«" + std::string(text) + "» — не целое число"; }

}  // namespace ork::form
