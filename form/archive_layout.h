// The archive window's layout as data: the search field above the list of kept reads, the
// commands below it, and a picture of the chosen read's file at the bottom. Sizes are in
// screen pixels at 96 dpi; the window fits a screen of 800 × 600. The search, the status, the
// list and the picture take the width (the close button keeps to the right edge), the picture
// takes the height.
#pragma once

#include <span>
#include <string_view>

#include "form/dialog_layout.h"

namespace ork::form {

inline constexpr std::string_view kArchiveCaption = "Архив чтений";
inline constexpr int kArchiveClientWidth = 760;
inline constexpr int kArchiveClientHeight = 500;

const DialogLayout& ArchiveLayout();

// The list's columns, in order.
struct ArchiveColumn {
    std::string_view caption;
    int width;
};
std::span<const ArchiveColumn> ArchiveColumns();

}  // namespace ork::form
