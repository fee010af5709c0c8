// The GDI canvas draws what printing asks of it: a report printed onto an enhanced metafile
// holds, record for record, the texts and places that printing gave the canvas.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <vector>

#include "gauge/line_list.h"
#include "gauge/read_out_report.h"
#include "link/demo_image.h"
#include "output/file_chart.h"
#include "output/print_report.h"
#include "output/win32/gdi_canvas.h"
#include "platform/utf8_paths.h"

namespace ork::output {
namespace {

struct PlacedText {
    int x, y;
    std::string text;
    bool operator==(const PlacedText&) const = default;
};

// The font a text was drawn in, as the metafile records it: its height in device units, its
// weight and slant, its face.
struct DrawnFont {
    int height = 0;
    bool bold = false;
    bool italic = false;
    std::string face;
    bool operator==(const DrawnFont&) const = default;
};

void PrintTo(const DrawnFont& font, std::ostream* out) {
    *out << font.face << ' ' << font.height << (font.bold ? " bold" : "") << (font.italic ? " italic" : "");
}

// Passes every call on to the GDI canvas and keeps the texts drawn.
class RecordingOver final : public PrintCanvas {
public:
    explicit RecordingOver(PrintCanvas& canvas) : canvas_(canvas) {}
    const CanvasFont& Font() const override { return canvas_.Font(); }
    void SetFont(const CanvasFont& font) override { canvas_.SetFont(font); }
    void TextOut(int x, int y, std::string_view text) override {
        texts.push_back({x, y, std::string(text)});
        fonts.push_back(canvas_.Font());
        canvas_.TextOut(x, y, text);
    }
    int TextWidth(std::string_view text) override { return canvas_.TextWidth(text); }
    int TextHeight(std::string_view text) override { return canvas_.TextHeight(text); }
    void HorizontalLine(int x1, int x2, int y) override { canvas_.HorizontalLine(x1, x2, y); }
    void Line(int x1, int y1, int x2, int y2, int width) override {
        strokes.push_back({x1, y1, x2, y2});
        canvas_.Line(x1, y1, x2, y2, width);
    }
    void Dot(int x, int y, int size) override {
        dots.push_back({x, y, size});
        canvas_.Dot(x, y, size);
    }
    int PageWidth() const override { return canvas_.PageWidth(); }
    int PageHeight() const override { return canvas_.PageHeight(); }
    void NewPage() override { canvas_.NewPage(); }
    int PageNumber() const override { return canvas_.PageNumber(); }

    std::vector<PlacedText> texts;
    std::vector<CanvasFont> fonts;  // the font of each text
    std::vector<std::array<int, 4>> strokes;  // from x, y to x, y
    std::vector<std::array<int, 3>> dots;     // centre x, y and size

private:
    PrintCanvas& canvas_;
};

struct MetafileTexts {
    std::vector<PlacedText> texts;
    std::vector<DrawnFont> fonts;  // the font selected when each text was drawn
    UINT alignment = TA_BASELINE;  // none set yet: not the top-left corner
    bool everyTextByItsTopLeft = true;
    std::map<DWORD, DrawnFont> created;  // by the metafile's handle number
    DrawnFont selected;
};

int CALLBACK CollectText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto& found = *reinterpret_cast<MetafileTexts*>(data);
    if (record->iType == EMR_SETTEXTALIGN) found.alignment = reinterpret_cast<const EMRSETTEXTALIGN*>(record)->iMode;
    if (record->iType == EMR_EXTCREATEFONTINDIRECTW) {
        const auto* font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
        const LOGFONTW& logical = font->elfw.elfLogFont;
        found.created[font->ihFont] = {static_cast<int>(logical.lfHeight), logical.lfWeight >= FW_BOLD, logical.lfItalic != 0,
                                       platform::Utf8FromWide(logical.lfFaceName)};
    }
    if (record->iType == EMR_SELECTOBJECT) {
        const auto chosen = found.created.find(reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject);
        if (chosen != found.created.end()) found.selected = chosen->second;
    }
    if (record->iType == EMR_EXTTEXTOUTW) {
        found.fonts.push_back(found.selected);
        found.everyTextByItsTopLeft = found.everyTextByItsTopLeft && found.alignment == (TA_LEFT | TA_TOP);
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
        found.texts.push_back(
            {text->emrtext.ptlReference.x, text->emrtext.ptlReference.y,
             platform::Utf8FromWide(std::wstring_view(chars, text->emrtext.nChars))});
    }
    return 1;
}

TEST(GdiCanvas, AMetafileHoldsTheTextsPrintingDrewInTheirPlaces) {
    std::vector<std::uint8_t> image(link::DemoMemoryImage().begin(), link::DemoMemoryImage().end());
    gauge::ReportLedger ledger;
    ledger.BeginRead(0, 9);
    gauge::TextLineList view;
    gauge::WriteReadOutReport(gauge::MemoryImage(image), {"Резервуар", "Иванов", "1024", "12.12.2026"}, {}, ledger, view);

    for (const PrintLayout layout : {PrintLayout::List, PrintLayout::Table}) {
        SCOPED_TRACE(layout == PrintLayout::List ? "list" : "table");
        HDC metafile = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(metafile, nullptr);
        std::vector<PlacedText> drawn;
        std::vector<DrawnFont> fonts;
        const int pixelsPerInch = GetDeviceCaps(metafile, LOGPIXELSY);
        {
            GdiCanvas canvas(metafile, [](HDC) { return true; });
            RecordingOver recording(canvas);
            const PrintOutcome outcome = PrintReportPages(recording, view, ledger, {"Резервуар", "Иванов", "12.12.2026", layout, 10});
            EXPECT_GT(outcome.pages, 1);
            drawn = recording.texts;
            // What each asked-for font must be on the device: its points at the device's
            // pixels per inch, its style, its face.
            for (const CanvasFont& font : recording.fonts) {
                fonts.push_back({-MulDiv(font.sizePoints, pixelsPerInch, 72), (font.style & kFontBold) != 0,
                                 (font.style & kFontItalic) != 0, font.name});
            }
        }
        HENHMETAFILE done = CloseEnhMetaFile(metafile);
        MetafileTexts recorded;
        EnumEnhMetaFile(nullptr, done, CollectText, &recorded, nullptr);
        DeleteEnhMetaFile(done);
        ASSERT_GT(drawn.size(), 50u);
        EXPECT_EQ(recorded.texts, drawn);
        EXPECT_TRUE(recorded.everyTextByItsTopLeft);
        ASSERT_EQ(recorded.fonts.size(), fonts.size());
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            EXPECT_EQ(recorded.fonts[i], fonts[i]) << "font " << i;
        }
        // The printout uses more than one style and size: a fault in either would show.
        EXPECT_TRUE(std::any_of(fonts.begin(), fonts.end(), [](const DrawnFont& f) { return f.italic; }));
        EXPECT_TRUE(std::any_of(fonts.begin(), fonts.end(), [&](const DrawnFont& f) { return f.height != fonts[0].height; }));
    }
}

// Each stroke a move and a line to its end, each dot a filled circle around its centre: a
// file's picture on the metafile is the one the canvas was asked for.
int CALLBACK CollectShapes(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto& found = *reinterpret_cast<std::pair<std::vector<std::array<int, 4>>, std::vector<RECTL>>*>(data);
    if (record->iType == EMR_MOVETOEX) {
        const POINTL& at = reinterpret_cast<const EMRMOVETOEX*>(record)->ptl;
        found.first.push_back({at.x, at.y, at.x, at.y});
    }
    if (record->iType == EMR_LINETO && !found.first.empty()) {
        const POINTL& to = reinterpret_cast<const EMRLINETO*>(record)->ptl;
        found.first.back()[2] = to.x;
        found.first.back()[3] = to.y;
    }
    if (record->iType == EMR_ELLIPSE) found.second.push_back(reinterpret_cast<const EMRELLIPSE*>(record)->rclBox);
    return 1;
}

TEST(GdiCanvas, AFilesPictureOnAMetafileIsTheOneAskedFor) {
    gauge::DecodedFile file;
    file.number = 2;
    file.results = {{gauge::ValueKind::vkThicknessHundredths, 830}, {gauge::ValueKind::vkThicknessHundredths, 780},
                    {gauge::ValueKind::vkVelocity, 5920}, {gauge::ValueKind::vkThicknessHundredths, 812}};
    file.settings.resolutionHundredths = true;
    HDC metafile = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(metafile, nullptr);
    std::vector<std::array<int, 4>> strokes;
    std::vector<std::array<int, 3>> dots;
    {
        GdiCanvas canvas(metafile, [](HDC) { return true; });
        RecordingOver recording(canvas);
        DrawFileChart(recording, {50, 50, 900, 600}, ChartOf(file));
        strokes = recording.strokes;
        dots = recording.dots;
    }
    HENHMETAFILE done = CloseEnhMetaFile(metafile);
    std::pair<std::vector<std::array<int, 4>>, std::vector<RECTL>> recorded;
    EnumEnhMetaFile(nullptr, done, CollectShapes, &recorded, nullptr);
    DeleteEnhMetaFile(done);
    ASSERT_EQ(dots.size(), 4u) << "three thickness results and a velocity";
    EXPECT_EQ(recorded.first, strokes);
    ASSERT_EQ(recorded.second.size(), dots.size());
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const RECTL& box = recorded.second[i];
        const auto& [x, y, size] = dots[i];
        EXPECT_EQ((box.left + box.right) / 2, x) << "dot " << i;
        EXPECT_EQ((box.top + box.bottom) / 2, y) << "dot " << i;
        EXPECT_NEAR(box.right - box.left, size, 1) << "dot " << i;
    }
}

// An object's drawing decoded by the system and stretched into its box: a red PNG of 2 by 2
// pixels fills 40 by 20 pixels of a white page in red, and nothing beside it; bytes that are no
// picture leave the page as it was.
TEST(GdiCanvas, APictureFillsItsBox) {
    static const std::string kRedPng(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02"
        "\x00\x00\x00\xfd\xd4\x9a\x73\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x44\x0c\x10\x0a"
        "\x00\x1f\xee\x03\xfd\x8b\x5f\x14\xd4\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        73);
    const struct {
        const char* name;
        std::string bytes;
        COLORREF inside;
    } cases[] = {{"a PNG", kRedPng, RGB(255, 0, 0)}, {"no picture", "not a picture at all", RGB(255, 255, 255)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP page = CreateCompatibleBitmap(screen, 100, 100);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(memory, page);
        RECT all{0, 0, 100, 100};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        {
            GdiCanvas canvas(memory, [](HDC) { return true; });
            canvas.Picture(10, 30, 40, 20, c.bytes);
        }
        EXPECT_EQ(GetPixel(memory, 30, 40), c.inside);
        EXPECT_EQ(GetPixel(memory, 12, 32), c.inside);
        EXPECT_EQ(GetPixel(memory, 70, 40), RGB(255, 255, 255)) << "beside the box";
        EXPECT_EQ(GetPixel(memory, 30, 60), RGB(255, 255, 255)) << "under the box";
        SelectObject(memory, old);
        DeleteObject(page);
        DeleteDC(memory);
    }
}

}  // namespace
}  // namespace ork::output
