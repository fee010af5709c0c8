// An object's drawing with a file's points on it, each marker showing its verdict: fit, within
// the gauge's error of the rejection thickness, under it, not judged, not measured. One
// drawing for the screen and for paper, as the charts are: the windows, the protocol's page and
// the printout draw it on their canvas.
#pragma once

#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "gauge/norms.h"
#include "gauge/picture_format.h"
#include "gauge/point_scheme.h"
#include "gauge/read_out.h"
#include "output/print_canvas.h"

namespace ork::output {

enum class MarkerState { Fit, WithinError, Unfit, Unjudged, NotMeasured };

struct SchemeMarker {
    std::string name{};
    int x = 0, y = 0;  // tenths of a percent of the drawing
    MarkerState state = MarkerState::Unjudged;

    bool operator==(const SchemeMarker&) const = default;
};

struct SchemeDrawing {
    std::string caption{};  // the file's element, as its table names it
    std::string picture{};  // the drawing's bytes (empty: markers on a plain frame)
    std::vector<SchemeMarker> markers{};
    bool legend = true;  // the kinds' words under it (not where the markers are no verdicts)
};

// The markers of a file's points that have a place on the drawing, judged by the file's norm;
// none when the mapping could not put the results on points.
std::vector<SchemeMarker> SchemeMarkers(const std::vector<gauge::SchemePoint>& points, const gauge::PointMapping& mapping,
                                        const gauge::FileNorm& norm);

// A file's drawing of points from the norms in force for its read (their scheme, its picture's
// bytes given): none when the file has no point with a place on it.
std::optional<SchemeDrawing> SchemeDrawingOf(const gauge::DecodedFile& file, const gauge::ObjectNorms& inForce,
                                             std::string_view pictureBytes, std::string caption = {});

// The word a marker's state is said with, in the legend and in text.
std::string_view MarkerWord(MarkerState state);

// The drawing's height for `width`, as the picture's proportions give it (a frame of 3:2
// without one).
int SchemeHeight(const SchemeDrawing& drawing, int width);
// Draws it into the box at (left, top) `width` wide, its legend under it; returns the height used.
int DrawScheme(PrintCanvas& canvas, const SchemeDrawing& drawing, int left, int top, int width);

// Where a window draws it within an area: as wide as its height lets it, in the area's middle
// across (no legend). And the place on the drawing (tenths of a percent) of a click at (x, y),
// none outside it: the windows of both toolkits share both.
struct SchemeBox {
    int left = 0, top = 0, width = 0, height = 0;
};
SchemeBox FitScheme(const SchemeDrawing& drawing, int left, int top, int width, int height);
std::optional<std::pair<int, int>> PositionAt(const SchemeBox& box, int x, int y);

}  // namespace ork::output
