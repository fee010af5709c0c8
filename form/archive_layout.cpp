#include "form/archive_layout.h"

#include <algorithm>
#include <array>

namespace ork::form {

namespace {

using enum ArchiveControlKind;

constexpr std::array kControls = std::to_array<ArchiveControlSpec>({
    {"SearchLabel", Label, 8, 12, 44, 13, "Поиск:", -1, true, ""},
    {"SearchEdit", Edit, 56, 8, 320, 21, "", 0, true, "SearchEditChange"},
    {"StatusLabel", Label, 388, 12, 364, 13, "", -1, true, ""},
    {"ReadList", List, 8, 36, 744, 214, "", 1, true, "ReadListSelect"},
    // Tab goes from the list to the file of the picture, then the buttons, then the search;
    // each button has its letter (Alt and the underlined one).
    {"OpenButton", Button, 8, 258, 97, 25, "&Открыть", 3, false, "OpenButtonClick"},
    {"TableButton", Button, 111, 258, 97, 25, "&Таблица...", 4, false, "TableButtonClick"},
    {"PrintButton", Button, 214, 258, 97, 25, "&Печать...", 5, false, "PrintButtonClick"},
    {"DeleteButton", Button, 317, 258, 97, 25, "&Удалить", 6, false, "DeleteButtonClick"},
    {"CloseButton", Button, 655, 258, 97, 25, "&Закрыть", 7, true, "CloseButtonClick"},
    {"FileLabel", Label, 8, 296, 44, 13, "Файл:", -1, true, ""},
    {"FileChoice", ComboBox, 56, 292, 200, 21, "", 2, false, "FileChoiceChange"},
    {"ChartView", Chart, 8, 320, 744, 172, "", -1, true, ""},
});

constexpr std::array kColumns = std::to_array<ArchiveColumn>({
    {"Дата и время", 130},
    {"Вид", 170},  // room for what a read cannot vouch for: "чтение (лишние байты: 10)"
    {"Файлы", 64},  // the header's text with the order's arrow beside it
    {"Описание", 170},
    {"Номер прибора", 100},
    {"Оператор", 100},
});

}  // namespace

std::span<const ArchiveControlSpec> ArchiveLayout() { return kControls; }

const ArchiveControlSpec* FindArchiveControl(std::string_view name) {
    const auto found = std::ranges::find(kControls, name, &ArchiveControlSpec::name);
    return found != kControls.end() ? &*found : nullptr;
}

std::span<const ArchiveColumn> ArchiveColumns() { return kColumns; }

int ScaledArchive(int pixels, double scale) { return static_cast<int>(pixels * scale + 0.5); }

double ArchiveScale(double dpi) { return std::max(1.0, dpi / 96.0); }

ArchivePlace PlaceArchiveControl(const ArchiveControlSpec& control, int width, int height, double scale) {
    // Edges scaled, not sizes: neighbours that meet or keep a gap at 96 dpi do so at any scale.
    const int left = ScaledArchive(control.left, scale);
    const int top = ScaledArchive(control.top, scale);
    ArchivePlace place{left, top, ScaledArchive(control.left + control.width, scale) - left,
                       ScaledArchive(control.top + control.height, scale) - top};
    const int wider = std::max(0, width - ScaledArchive(kArchiveClientWidth, scale));
    const int taller = std::max(0, height - ScaledArchive(kArchiveClientHeight, scale));
    const std::string_view name = control.name;
    if (name == "SearchEdit" || name == "ReadList" || name == "ChartView") place.width += wider;
    if (name == "StatusLabel" || name == "CloseButton") place.left += wider;
    if (name == "ChartView") place.height += taller;
    return place;
}

}  // namespace ork::form
