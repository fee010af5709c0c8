/*
 * Judges a file's readings against its norm and draws them as markers on the object's picture.
 * SchemeDrawingOf takes the file's points from the scheme, has SchemeMarkers judge the mapped
 * results, and returns a drawing that DrawScheme can put on a canvas. Marker positions are kept as
 * parts of kMostPosition, so one drawing suits a box of any width. A window first calls FitScheme
 * for its box, then PositionAt to turn a click in that box back into such a position.
 */
#include "output/scheme_drawing.h"

#include <algorithm>

namespace ork::output {

std::vector<SchemeMarker> SchemeMarkers(const std::vector<gauge::SchemePoint>& points, const gauge::PointMapping& mapping,
                                        const gauge::FileNorm& norm) {
    std::vector<SchemeMarker> markers;
    if (!mapping.mapped) return markers;
    for (const gauge::PointReading& reading : mapping.readings) {
        // A negative point has no entry in `points`; it must go before the cast, which would turn
        // -1 into a huge index.
        if (reading.point < 0) continue;
        const gauge::SchemePoint& point = points[static_cast<std::size_t>(reading.point)];
        // A place needs both coordinates, so a point with only one gets no marker.
        if (!point.x || !point.y) continue;
        MarkerState state = MarkerState::NotMeasured;
        if (reading.hundredths && !norm.rejection) {
            state = MarkerState::Unjudged;
        } else if (reading.hundredths) {
            const int value = *reading.hundredths;
            // Both limits belong to the better state. With a rejection of 500 and an error of 20,
            // 499 is Unfit, 500 to 519 WithinError and 520 Fit; without an error, 500 is already
            // Fit.
            state = value < *norm.rejection                                 ? MarkerState::Unfit
                    : norm.error && value < *norm.rejection + *norm.error ? MarkerState::WithinError
                                                                            : MarkerState::Fit;
        }
        markers.push_back({point.name, *point.x, *point.y, state});
    }
    return markers;
}

std::optional<SchemeDrawing> SchemeDrawingOf(const gauge::DecodedFile& file, const gauge::ObjectNorms& inForce,
                                             std::string_view pictureBytes, std::string caption) {
    const gauge::PointScheme* scheme = inForce.Scheme();
    // The number is checked before it becomes an index into the scheme's files and the norms'
    // files.
    if (scheme == nullptr || file.number < 0 || file.number >= gauge::kMemoryFileCount) return std::nullopt;
    const auto f = static_cast<std::size_t>(file.number);
    const std::vector<gauge::SchemePoint>& points = scheme->files[f];
    if (points.empty()) return std::nullopt;
    // The picture's bytes are copied, so the drawing may outlive the view it was made from.
    SchemeDrawing drawing{std::move(caption), std::string(pictureBytes),
                          SchemeMarkers(points, gauge::MapResults(points, file.results, file.overflowed), inForce.files[f])};
    if (drawing.markers.empty()) return std::nullopt;
    return drawing;
}

std::string_view MarkerWord(MarkerState state) {
    switch (state) {
        case MarkerState::Fit: return "годен";
        case MarkerState::WithinError: return "в пределах погрешности";
        case MarkerState::Unfit: return "ниже отбраковочной";
        case MarkerState::Unjudged: return "измерена, без оценки";
        // Leaves the switch for the last return, which so also answers for a value outside the
        // enum.
        case MarkerState::NotMeasured: break;
    }
    return "не измерена";
}

int SchemeHeight(const SchemeDrawing& drawing, int width) {
    const std::optional<gauge::PictureInfo> info = gauge::ReadPictureInfo(drawing.picture);
    if (!info) return width * 2 / 3;
    // Widened before multiplying, as width times height may overflow an int. A picture of 800 by
    // 600 at width 400 gives 300; the fraction is dropped.
    return static_cast<int>(static_cast<long long>(width) * info->height / info->width);
}

namespace {

// A marker as black and white paper keeps it apart: the dot's kinds of the charts, an open
// square for a point not measured, a small cross for one measured without a norm.
void Marker(PrintCanvas& canvas, const SchemeMarker& marker, int x, int y, int size) {
    const int r = size / 2;
    switch (marker.state) {
        case MarkerState::Fit: canvas.Dot(x, y, size); break;
        case MarkerState::WithinError: canvas.CautionDot(x, y, size); break;
        // Half as large again as the other dots, so 8 becomes 12: size tells it apart where colour
        // cannot.
        case MarkerState::Unfit: canvas.EmphasisedDot(x, y, size + size / 2); break;
        case MarkerState::Unjudged:
            canvas.Line(x - r, y - r, x + r, y + r, 1);
            canvas.Line(x - r, y + r, x + r, y - r, 1);
            break;
        case MarkerState::NotMeasured:
            canvas.Line(x - r, y - r, x + r, y - r, 1);
            canvas.Line(x + r, y - r, x + r, y + r, 1);
            canvas.Line(x + r, y + r, x - r, y + r, 1);
            canvas.Line(x - r, y + r, x - r, y - r, 1);
            break;
    }
}

}  // namespace

int DrawScheme(PrintCanvas& canvas, const SchemeDrawing& drawing, int left, int top, int width) {
    const int height = SchemeHeight(drawing, width);
    // The picture goes first, or it would cover the frame and the markers.
    if (!drawing.picture.empty()) canvas.Picture(left, top, width, height, drawing.picture);
    // The frame.
    canvas.HorizontalLine(left, left + width, top);
    canvas.HorizontalLine(left, left + width, top + height);
    canvas.Line(left, top, left, top + height, 1);
    canvas.Line(left + width, top, left + width, top + height, 1);
    // Markers follow the canvas's current font, half a text line across, but never under 4 units.
    const int size = std::max(4, canvas.TextHeight("Ж") / 2);
    for (const SchemeMarker& marker : drawing.markers) {
        // Position 0 falls on the left edge and kMostPosition on the right one.
        const int x = left + static_cast<int>(static_cast<long long>(width) * marker.x / gauge::kMostPosition);
        const int y = top + static_cast<int>(static_cast<long long>(height) * marker.y / gauge::kMostPosition);
        Marker(canvas, marker, x, y, size);
        // The alarm colour stays set on the canvas, so it is put back after each name; otherwise
        // the legend after an unfit last marker would be in it too.
        canvas.SetAlarmText(marker.state == MarkerState::Unfit);
        canvas.TextOut(x + size, y - canvas.TextHeight(marker.name) - size / 2, marker.name);
        canvas.SetAlarmText(false);
    }
    if (!drawing.legend) return height;
    // The legend: each state drawn once, in its words.
    int y = top + height + canvas.TextHeight("Ж");
    int x = left;
    for (const MarkerState state : {MarkerState::Fit, MarkerState::WithinError, MarkerState::Unfit, MarkerState::Unjudged,
                                    MarkerState::NotMeasured}) {
        // A state that no marker has is left out of the legend.
        if (std::ranges::none_of(drawing.markers, [state](const SchemeMarker& m) { return m.state == state; })) continue;
        const std::string word(MarkerWord(state));
        // Two sizes for the marker and its gap, then the word, then two sizes before the next
        // item: size 10 and a word of 60 take 100.
        const int itemWidth = 2 * size + canvas.TextWidth(word) + 2 * size;
        // An item that starts a row stays there even when wider than the box, so no empty row
        // comes before it.
        if (x > left && x + itemWidth > left + width) {
            x = left;
            y += canvas.TextHeight("Ж");
        }
        Marker(canvas, {{}, 0, 0, state}, x + size / 2, y + canvas.TextHeight("Ж") / 2, size);
        canvas.TextOut(x + 2 * size, y, word);
        x += itemWidth;
    }
    return y + canvas.TextHeight("Ж") - top;
}

SchemeBox FitScheme(const SchemeDrawing& drawing, int left, int top, int width, int height) {
    SchemeBox box{left, top, std::max(1, width), 0};
    box.height = SchemeHeight(drawing, box.width);
    if (box.height > height && height > 0) {
        // Too tall, so the width shrinks by the same ratio and the box is centred. Without a
        // picture, an area of 300 by 100 first gives a height of 200, then a box of 150 by 100
        // moved 75 to the right.
        box.width = std::max(1, static_cast<int>(static_cast<long long>(box.width) * height / box.height));
        box.height = SchemeHeight(drawing, box.width);
        box.left = left + (width - box.width) / 2;
    }
    return box;
}

std::optional<std::pair<int, int>> PositionAt(const SchemeBox& box, int x, int y) {
    // The right and bottom edges count as inside, so a click can give kMostPosition itself.
    if (x < box.left || y < box.top || x > box.left + box.width || y > box.top + box.height || box.width <= 0 || box.height <= 0) {
        return std::nullopt;
    }
    const auto tenths = [](int at, int size) {
        // Adding half the size rounds to the nearest position instead of down.
        return static_cast<int>((static_cast<long long>(at) * gauge::kMostPosition + size / 2) / size);
    };
    return std::pair{tenths(x - box.left, box.width), tenths(y - box.top, box.height)};
}

}  // namespace ork::output
