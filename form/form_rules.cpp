/*
 * Integer arithmetic and text stepping, with no state between calls. Each function works from its
 * arguments alone, so the results can be checked without a window.
 */
#include "form/form_rules.h"

#include "gauge/integer_text.h"

namespace ork::form {

WindowPlacement PlaceWindow(int screenWidth, int screenHeight) {
    // 1920 × 1080 gives left 960 - 640 = 320 and top 540 - 270 = 270.
    return {screenWidth / 2 - screenWidth / 3, screenHeight / 2 - screenHeight / 4};
}

ScreenRect PlaceBeside(const ScreenRect& owner, int width, int height, const ScreenRect& screen) {
    const int screenRight = screen.left + screen.width;
    const int screenBottom = screen.top + screen.height;
    // The lower bound is tested first: a window larger than the screen makes most less than least,
    // and it then starts at the screen's left or top edge and overhangs the far one.
    const auto clamp = [](int value, int least, int most) { return most < least ? least : value < least ? least : value > most ? most : value; };
    const int right = owner.left + owner.width;  // beside it on the right
    const int left = owner.left - width;         // beside it on the left
    int x = 0;
    if (right + width <= screenRight) {
        x = right;
    } else if (left >= screen.left) {
        x = left;
    } else {
        // Neither side has room: the side with more of it, pressed to the screen's edge.
        x = screenRight - right >= owner.left - screen.left ? screenRight - width : screen.left;
    }
    x = clamp(x, screen.left, screenRight - width);
    const int y = clamp(owner.top, screen.top, screenBottom - height);
    return {x, y, width, height};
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
            // Both ends go to 9: 0 steps to -1 and becomes 9, 15 steps to 14 and becomes 9, while
            // 10 steps to 9 by itself.
            if (--n < 0 || n > 9) n = 9;
            break;
        default: break;
    }
    return text::IntegerText(n);
}

std::string NotAnIntegerMessage(std::string_view text) { return "«" + std::string(text) + "» — не целое число"; }

}  // namespace ork::form
