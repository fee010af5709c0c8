/*
 * Computes where a layout's controls stand in a window of a given size and scale, by scaling first
 * and sharing out the extra room afterwards.
 */
#include "form/dialog_layout.h"

#include <algorithm>

namespace ork::form {

const DialogControlSpec* DialogLayout::Find(std::string_view name) const {
    const auto found = std::ranges::find(controls, name, &DialogControlSpec::name);
    return found != controls.end() ? &*found : nullptr;
}

// Rounds to the nearest pixel for lengths from 0 up: 21 at 1.5 is 31.5 and gives 32.
int ScaledLength(int pixels, double scale) { return static_cast<int>(pixels * scale + 0.5); }

double ScreenScale(double dpi) { return std::max(1.0, dpi / 96.0); }

ControlPlace PlaceControl(const DialogLayout& layout, const DialogControlSpec& control, int width, int height,
                          double scale) {
    // Edges scaled, not sizes: neighbours that meet or keep a gap at 96 dpi do so at any scale.
    const int left = ScaledLength(control.left, scale);
    const int top = ScaledLength(control.top, scale);
    // At 1.5 a control at 655, 97 wide, starts at 983 and ends at 1128, so it gets 145; its width
    // scaled alone would give 146.
    ControlPlace place{left, top, ScaledLength(control.left + control.width, scale) - left,
                       ScaledLength(control.top + control.height, scale) - top};
    // A window below the layout's size counts as having no extra room, so controls never shrink.
    const int wider = std::max(0, width - ScaledLength(layout.clientWidth, scale));
    const int taller = std::max(0, height - ScaledLength(layout.clientHeight, scale));
    if ((control.growth & kWidens) != 0) place.width += wider;
    if ((control.growth & kDeepens) != 0) place.height += taller;
    if ((control.growth & kKeepsRight) != 0) place.left += wider;
    if ((control.growth & kKeepsBottom) != 0) place.top += taller;
    return place;
}

}  // namespace ork::form
