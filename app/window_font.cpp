#include "app/window_font.h"

#include <QStringList>

#include "form/form_layout.h"

namespace ork::app {

QFont WindowFont() {
    QFont font;
    // Liberation Sans and Arial are narrower than DejaVu Sans, the usual Linux default, and
    // keep "Номер прибора" within its 79 pixels.
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial", "Helvetica", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(form::kFontPixels);
    return font;
}

}  // namespace ork::app
