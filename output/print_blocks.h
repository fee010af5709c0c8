// The title block that opens every printed page and the signature block that closes it.
// Both leave the canvas font for the caller to go on with.
#pragma once

#include <string_view>

#include "output/print_canvas.h"

namespace ork::output {

inline constexpr const char* kPrintFont = "Verdana";

// The title, right-aligned 50 units short of the right edge in 16 pt italic (a title wider
// than the page from `left` on goes on in further lines, each right-aligned); a rule of 8
// lines, 4 units, a rule of 3, 50 units, then the subtitle at `left` in 10 pt upright.
// Returns the y just below the subtitle; leaves 10 pt "Verdana" upright.
int PrintTitleBlock(PrintCanvas& canvas, std::string_view title, std::string_view subtitle, int left, int top);

// A rule of 6 lines half a line below `top`, then 50 units lower the date line and three
// lines lower the operator line, both in italic at left + 800. Returns the operator line's y;
// leaves the font italic.
int PrintSignatureBlock(PrintCanvas& canvas, std::string_view dateText, std::string_view operatorName, int left,
                        int top, int lineHeight);

// Where the operator line of the signature block ends, in the canvas's current font.
int SignatureOperatorLineEnd(PrintCanvas& canvas, std::string_view operatorName, int left);
// Where the date line of the signature block ends, in the block's font.
int SignatureDateLineEnd(PrintCanvas& canvas, std::string_view dateText, int left);

}  // namespace ork::output
