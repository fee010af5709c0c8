// The archive window's layout as data, free of any toolkit, as the main window's is: the
// search field above the list of kept reads, the commands below it, and a picture of the
// chosen read's file at the bottom. Sizes are in screen pixels at 96 dpi; the window fits a
// screen of 800 × 600.
#pragma once

#include <span>
#include <string_view>

namespace ork::form {

inline constexpr std::string_view kArchiveCaption = "Архив чтений";
inline constexpr int kArchiveClientWidth = 760;
inline constexpr int kArchiveClientHeight = 500;

enum class ArchiveControlKind { Label, Edit, List, Button, ComboBox, Chart };

struct ArchiveControlSpec {
    std::string_view name;
    ArchiveControlKind kind;
    int left, top, width, height;
    std::string_view caption;  // a label's or a button's
    int tabOrder;              // -1: takes no focus by Tab
    bool enabled;              // at start
    std::string_view handler;  // the archive form's handler of a click, a change or a choice
};

std::span<const ArchiveControlSpec> ArchiveLayout();
const ArchiveControlSpec* FindArchiveControl(std::string_view name);

// Where a control stands in a window of `width` × `height` pixels on a screen of `scale`
// times 96 dpi: the layout's place scaled, then grown with the room the window has beyond
// the layout's size — the search, the status, the list and the picture take the width (the
// close button keeps to the right edge), the picture takes the height.
struct ArchivePlace {
    int left, top, width, height;
};
ArchivePlace PlaceArchiveControl(const ArchiveControlSpec& control, int width, int height, double scale);
// A length of the layout at `scale` (the window's least and first size among them).
int ScaledArchive(int pixels, double scale);
// The scale of a screen of `dpi` dots an inch, from 1 (96 dpi) up.
double ArchiveScale(double dpi);

// The list's columns, in order.
struct ArchiveColumn {
    std::string_view caption;
    int width;
};
std::span<const ArchiveColumn> ArchiveColumns();

}  // namespace ork::form
