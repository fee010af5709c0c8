// The printing canvas on a Windows device context: a printer's, or an enhanced metafile's in
// the tests. Fonts are made at the context's own pixel density.
#pragma once

#include <windows.h>

#include "output/print_canvas.h"

namespace ork::output {

class GdiCanvas final : public PrintCanvas {
public:
    // `newPage` ends the context's page and starts the next (false when the printer fails).
    GdiCanvas(HDC context, bool (*newPage)(HDC));
    ~GdiCanvas() override;
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    const CanvasFont& Font() const override { return font_; }
    void SetFont(const CanvasFont& font) override;
    void TextOut(int x, int y, std::string_view text) override;
    void SetAlarmText(bool on) override { SetTextColor(context_, on ? RGB(0xC0, 0, 0) : RGB(0, 0, 0)); }
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void HorizontalLine(int x1, int x2, int y) override;
    void Line(int x1, int y1, int x2, int y2, int width) override;
    void Dot(int x, int y, int size) override;
    void EmphasisedDot(int x, int y, int size) override;
    void CautionDot(int x, int y, int size) override;
    // Decoded by the system's GDI+ (a picture it cannot decode leaves the box empty).
    void Picture(int x, int y, int width, int height, std::string_view bytes) override;
    int PageWidth() const override { return GetDeviceCaps(context_, HORZRES); }
    int PageHeight() const override { return GetDeviceCaps(context_, VERTRES); }
    void NewPage() override;
    int PageNumber() const override { return pageNumber_; }

private:
    SIZE Extent(std::string_view text);

    HDC context_;
    bool (*newPage_)(HDC);
    CanvasFont font_;
    HFONT handle_ = nullptr;
    HGDIOBJ original_ = nullptr;
    int pageNumber_ = 1;
};

}  // namespace ork::output
