#include "output/print_blocks.h"

#include <string>

namespace ork::output {

namespace {

int Rule(PrintCanvas& canvas, int left, int y, int lines) {
    for (int i = 0; i < lines; ++i) canvas.HorizontalLine(left, canvas.PageWidth(), y++);
    return y;
}

}  // namespace

int PrintTitleBlock(PrintCanvas& canvas, std::string_view title, std::string_view subtitle, int left, int top) {
    canvas.SetFont({kPrintFont, 16, kFontItalic});
    int y = top;
    canvas.TextOut(canvas.PageWidth() - 50 - canvas.TextWidth(title), y, title);
    y += canvas.TextHeight(title);
    y = Rule(canvas, left, y, 8);
    y += 4;
    y = Rule(canvas, left, y, 3);
    y += 50;
    canvas.SetFont({canvas.Font().name, 10, kFontRegular});
    canvas.TextOut(left, y, subtitle);
    return y + canvas.TextHeight(subtitle);
}

int PrintSignatureBlock(PrintCanvas& canvas, std::string_view dateText, std::string_view operatorName, int left,
                        int top, int lineHeight) {
    int y = top + lineHeight / 2;
    y = Rule(canvas, left, y, 6);
    y += 50;
    CanvasFont font = canvas.Font();
    font.style = kFontItalic;
    canvas.SetFont(font);
    canvas.TextOut(left + 800, y, "Дата и время: " + std::string(dateText));
    y += 3 * lineHeight;
    canvas.TextOut(left + 800, y, "Оператор ______________ / " + std::string(operatorName));
    return y;
}

}  // namespace ork::output
