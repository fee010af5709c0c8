// A window of ours as data, free of any toolkit: its controls, where each stands at 96 dpi
// and how it follows a larger window. The archive window, the connection check and the norms
// are such windows; each toolkit builds them with one builder. Unlike the main window, which
// keeps its pixels, these windows follow the screen's pixel density and grow with their frame.
#pragma once

#include <span>
#include <string_view>

namespace ork::form {

// Text is plain, chosen and copied; Report is the same with its emphasised lines in red.
// Drawing shows an object's drawing with its points and takes a click on it.
enum class DialogControlKind { Label, Edit, List, Button, ComboBox, Chart, Text, Report, Drawing };

// How a control follows the room a window has beyond its layout's size.
enum Growth : unsigned {
    kStays = 0,
    kWidens = 1,          // takes the extra width
    kDeepens = 2,         // takes the extra height
    kKeepsRight = 4,      // keeps to the right edge
    kKeepsBottom = 8,     // keeps to the bottom edge
};

struct DialogControlSpec {
    std::string_view name;
    DialogControlKind kind;
    int left, top, width, height;
    std::string_view caption;  // a label's or a button's
    int tabOrder;              // -1: takes no focus by Tab
    bool enabled;              // at start
    std::string_view handler;  // the form's handler of a click, a change or a choice
    unsigned growth = kStays;
};

struct DialogLayout {
    std::string_view caption;
    int clientWidth, clientHeight;  // at 96 dpi: the least size
    std::span<const DialogControlSpec> controls;

    const DialogControlSpec* Find(std::string_view name) const;
};

// Where a control stands in a window of `width` × `height` pixels on a screen of `scale`
// times 96 dpi: the layout's place scaled, then moved or grown as its growth says.
struct ControlPlace {
    int left, top, width, height;
};
ControlPlace PlaceControl(const DialogLayout& layout, const DialogControlSpec& control, int width, int height,
                          double scale);
// A length of the layout at `scale` (the window's least and first size among them).
int ScaledLength(int pixels, double scale);
// The scale of a screen of `dpi` dots an inch, from 1 (96 dpi) up.
double ScreenScale(double dpi);

}  // namespace ork::form
