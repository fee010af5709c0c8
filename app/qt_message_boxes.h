#pragma once

#include <QWidget>

#include "ui/message_boxes.h"

namespace ork::app {

inline constexpr const char* kYesText = "Да";
inline constexpr const char* kNoText = "Нет";
inline constexpr const char* kCancelText = "Отмена";
inline constexpr const char* kOkText = "OK";

// Message boxes as Qt shows them, built from the Windows-style flags: buttons, icon and
// default button. A task-modal box has no owner window. Boxes of a window that follows the
// desktop's pixel density (`scaled`) take its font, and so its size.
class QtMessageBoxes final : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* owner, bool scaled = false) : owner_(owner), scaled_(scaled) {}
    MessageAnswer Show(std::string_view text, std::string_view caption, unsigned flags) override;

private:
    QWidget* owner_;
    bool scaled_;
};

}  // namespace ork::app
