/*
 * Builds a modal dialog anew for each question and turns what the user did into an answer. Choose
 * fills the list, adds the text field only for a non-empty fieldPrompt, then blocks in exec.
 * Cancel gives nullopt; otherwise the answer holds the chosen row and the typed text.
 */
#include "app/qt_choice_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt_message_boxes.h"
#include "output/qt/qt_text.h"

namespace ork::app {

std::optional<ChoiceDialog::Answer> QtChoiceDialog::Choose(std::string_view caption, std::string_view prompt,
                                                           const std::vector<std::string>& items, std::size_t current,
                                                           std::string_view fieldPrompt) {
    QDialog dialog(owner_);
    dialog.setObjectName("ChoiceDialog");
    dialog.setWindowTitle(QtText(caption));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QtText(prompt), &dialog));
    auto* list = new QListWidget(&dialog);
    list->setObjectName("ChoiceList");
    for (const std::string& item : items) list->addItem(QtText(item));
    // A current past the end selects nothing here: with 3 items, 0 to 2 are taken and 3 is not. An
    // empty list takes none.
    if (current < items.size()) list->setCurrentRow(static_cast<int>(current));
    // Room for the widest item, the frame on both sides and 24 pixels more: an item of 180 with a
    // frame of 1 gives 180 + 2 + 24 = 206.
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + 24);
    layout->addWidget(list);
    QLineEdit* field = nullptr;
    if (!fieldPrompt.empty()) {
        auto* label = new QLabel(QtText(fieldPrompt), &dialog);
        field = new QLineEdit(&dialog);
        field->setObjectName("ChoiceField");
        label->setBuddy(field);
        layout->addWidget(label);
        layout->addWidget(field);
    }
    // The buttons' texts are ours, so that they are Russian with or without Qt's translations.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QtText(kOkText));
    buttons->button(QDialogButtonBox::Cancel)->setText(QtText(kCancelText));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Activating an item answers as OK does.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    list->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    Answer answer;
    // currentRow is -1 with no row chosen; the index then keeps the default of Answer.
    if (list->currentRow() >= 0) answer.index = static_cast<std::size_t>(list->currentRow());
    if (field != nullptr) answer.typed = field->text().toStdString();
    return answer;
}

}  // namespace ork::app
