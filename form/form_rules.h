// The form's rules that need no toolkit: where the window opens and how the file scroller
// steps the file number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ork::form {

struct WindowPlacement {
    int left;
    int top;
};

// top = H/2 - H/4, left = W/2 - W/3, each division dropping its remainder.
WindowPlacement PlaceWindow(int screenWidth, int screenHeight);

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where a window of `width` × `height` opens beside `owner` (a window it belongs to, such as
// the comparison beside the archive) within `screen` (the owner's screen's work area): to the
// owner's right where it fits, else to its left, else on whichever side covers the least of
// it; its top at the owner's; always whole on the screen where it is no larger.
ScreenRect PlaceBeside(const ScreenRect& owner, int width, int height, const ScreenRect& screen);

// The scroll notifications of the file scroller, numbered as Windows numbers them.
enum class ScrollCode {
    LineUp = 0,  // the upper arrow
    LineDown = 1,
    PageUp = 2,
    PageDown = 3,
    ThumbPosition = 4,  // thumb released
    ThumbTrack = 5,     // thumb dragged
    Top = 6,
    Bottom = 7,
    EndScroll = 8,  // the mouse let go of an arrow
};

// The file number field's new text after a notification: up steps +1 and wraps above 9 to 0,
// down steps -1 and puts anything outside 0..9 at 9, the others rewrite the number as it is.
// An empty field becomes "0" whatever the notification. nullopt when the text is not an integer (the field keeps it).
std::optional<std::string> StepFileNumber(std::string_view text, ScrollCode code);

// The error text for a text that is not an integer.
std::string NotAnIntegerMessage(std::string_view text);

}  // namespace ork::form
