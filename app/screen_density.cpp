/*
 * Finds the dots per inch the desktop asks for by reading the resource text kept on the X root
 * window. DesktopDotsPerInch fetches that text over the connection Qt already holds and passes it
 * to XftDpi, which picks out the number. Without an application, an X11 connection, a screen, a
 * reply or a usable line, the result is the plain 96.
 */
#include "app/screen_density.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace ork::app {

namespace {

constexpr double kPlainDotsPerInch = 96;

// "Xft.dpi:\t144" among the X server's resources.
double XftDpi(const std::string& resources) {
    constexpr std::string_view kKey = "Xft.dpi:";
    for (std::size_t at = resources.find(kKey); at != std::string::npos; at = resources.find(kKey, at + 1)) {
        // Only a key at the start of a line counts; a longer name that merely ends in the same
        // text is passed over.
        if (at != 0 && resources[at - 1] != '\n') continue;
        const double dpi = std::strtod(resources.c_str() + at + kKey.size(), nullptr);
        // strtod skips the tab and yields 0 when no number follows, so the range also rejects
        // unreadable values and the search goes on to a later line.
        if (dpi >= 24 && dpi <= 960) return dpi;
    }
    return kPlainDotsPerInch;
}

}  // namespace

double DesktopDotsPerInch() {
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return kPlainDotsPerInch;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) return kPlainDotsPerInch;
    // The length is counted in 32-bit units: 1 << 16 of them allow 256 KiB of text.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 16);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply) return kPlainDotsPerInch;
    const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return XftDpi(std::string(text, static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))));
}

}  // namespace ork::app
