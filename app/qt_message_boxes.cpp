/*
 * Turns one set of flags into a modal Qt box and the operator's click back into an answer. The low
 * four bits choose the buttons, the next four the icon, and further flags the default button and
 * whether the box has a parent. The buttons are kept in a list in the order they were added; the
 * default button, the Esc button and the answer are all looked up there.
 */
#include "app/qt_message_boxes.h"
#include "output/qt/qt_text.h"

#include <QMessageBox>
#include <QPushButton>

namespace ork::app {

namespace {

QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & 0xF0u) {
        case kMbIconError: return QMessageBox::Critical;
        case kMbIconWarning: return QMessageBox::Warning;
        case kMbIconInformation: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

}  // namespace

MessageAnswer QtMessageBoxes::Show(std::string_view text, std::string_view caption, unsigned flags) {
    QMessageBox box(IconOf(flags), QtText(caption), QtText(text), QMessageBox::NoButton,
                    (flags & kMbTaskModal) != 0 ? nullptr : owner_);
    // Set by hand: a window of its own does not take its parent's font, and a task-modal box has
    // no parent.
    if (scaled_ && owner_ != nullptr) box.setFont(owner_->font());
    std::vector<std::pair<QPushButton*, MessageAnswer>> buttons;
    // The buttons' texts are ours, so that they are Russian with or without Qt's translations.
    const auto add = [&](QMessageBox::StandardButton button, const char* buttonText, MessageAnswer answer) {
        QPushButton* added = box.addButton(button);
        added->setText(QtText(buttonText));
        buttons.emplace_back(added, answer);
    };
    switch (flags & 0xFu) {
        case kMbYesNoCancel:
            add(QMessageBox::Yes, kYesText, MessageAnswer::Yes);
            add(QMessageBox::No, kNoText, MessageAnswer::No);
            add(QMessageBox::Cancel, kCancelText, MessageAnswer::Cancel);
            break;
        case kMbYesNo:
            add(QMessageBox::Yes, kYesText, MessageAnswer::Yes);
            add(QMessageBox::No, kNoText, MessageAnswer::No);
            break;
        default: add(QMessageBox::Ok, kOkText, MessageAnswer::Ok); break;
    }
    const std::size_t defaultIndex = (flags & kMbDefButton3) != 0 ? 2 : (flags & kMbDefButton2) != 0 ? 1 : 0;
    // The index counts buttons as added, not as the platform lays them out, and is held to the
    // last one: kMbDefButton3 with kMbYesNo gives min(2, 1) = 1, the No button.
    box.setDefaultButton(buttons[std::min(defaultIndex, buttons.size() - 1)].first);
    // Closing the box answers as its Cancel (or No, or OK) button would.
    box.setEscapeButton(buttons.back().first);
    box.exec();
    for (const auto& [button, answer] : buttons) {
        if (box.clickedButton() == button) return answer;
    }
    return buttons.back().second;
}

}  // namespace ork::app
