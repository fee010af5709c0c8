#include "form/archive_layout.h"

#include <array>

namespace ork::form {

namespace {

using enum DialogControlKind;

constexpr std::array kControls = std::to_array<DialogControlSpec>({
    {"SearchLabel", Label, 8, 12, 44, 13, "Поиск:", -1, true, "", kStays},
    {"SearchEdit", Edit, 56, 8, 320, 21, "", 0, true, "SearchEditChange", kWidens},
    {"StatusLabel", Label, 388, 12, 364, 13, "", -1, true, "", kKeepsRight},
    {"ReadList", List, 8, 36, 744, 214, "", 1, true, "ReadListSelect", kWidens},
    // Tab goes from the list to the file of the picture, then the buttons, then the search;
    // each button has its letter (Alt and the underlined one).
    {"OpenButton", Button, 8, 258, 97, 25, "&Открыть", 3, false, "OpenButtonClick", kStays},
    {"TableButton", Button, 111, 258, 97, 25, "&Таблица...", 4, false, "TableButtonClick", kStays},
    {"PrintButton", Button, 214, 258, 97, 25, "&Печать...", 5, false, "PrintButtonClick", kStays},
    {"CompareButton", Button, 317, 258, 97, 25, "С&равнить", 6, false, "CompareButtonClick", kStays},
    {"DeleteButton", Button, 420, 258, 97, 25, "&Удалить", 7, false, "DeleteButtonClick", kStays},
    {"AmendButton", Button, 523, 258, 97, 25, "&Исправить...", 8, false, "AmendButtonClick", kStays},
    {"CloseButton", Button, 655, 258, 97, 25, "&Закрыть", 9, true, "CloseButtonClick", kKeepsRight},
    {"ProtocolButton", Button, 655, 290, 97, 25, "Протоко&л...", 10, false, "ProtocolButtonClick", kKeepsRight},
    {"FileLabel", Label, 8, 296, 44, 13, "Файл:", -1, true, "", kStays},
    {"FileChoice", ComboBox, 56, 292, 200, 21, "", 2, false, "FileChoiceChange", kStays},
    {"ChartView", Chart, 8, 320, 744, 172, "", -1, true, "", kWidens | kDeepens},
});

constexpr DialogLayout kLayout{kArchiveCaption, kArchiveClientWidth, kArchiveClientHeight, kControls};

constexpr std::array kColumns = std::to_array<ArchiveColumn>({
    {"Дата и время", 130},
    {"Вид", 170},  // room for what a read cannot vouch for: "чтение (лишние байты: 10)"
    {"Файлы", 64},  // the header's text with the order's arrow beside it
    {"Описание", 170},
    {"Номер прибора", 100},
    {"Оператор", 100},
});

}  // namespace

const DialogLayout& ArchiveLayout() { return kLayout; }

std::span<const ArchiveColumn> ArchiveColumns() { return kColumns; }

}  // namespace ork::form
