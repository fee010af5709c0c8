// The real message boxes: their buttons in Russian, the default button the flags ask for
// (Enter on the erase question must not erase), and the answer of each button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/qt_message_boxes.h"

namespace ork::app {
namespace {

struct SeenBox {
    QStringList buttons;
    QString defaultButton;
};

// Shows a box; when it is up, notes its buttons and presses `key` in it (or clicks the
// button with the text `click`).
MessageAnswer ShowAndAnswer(unsigned flags, SeenBox& seen, const QString& click, Qt::Key key = Qt::Key_unknown) {
    QtMessageBoxes boxes(nullptr);
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
        seen.buttons.sort();
        if (box->defaultButton() != nullptr) seen.defaultButton = box->defaultButton()->text();
        if (key != Qt::Key_unknown) {
            QTest::keyClick(box, key);
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == click) button->click();
        }
    });
    return boxes.Show("Внимание!", "ork", flags);
}

TEST(MessageBoxes, ButtonsAreRussianAndAnswerAsTheyAreNamed) {
    const struct {
        unsigned flags;
        QStringList buttons;  // sorted
        QString click;
        MessageAnswer answer;
    } cases[] = {
        {kMbIconInformation, {"OK"}, "OK", MessageAnswer::Ok},
        {kMbYesNo | kMbIconWarning, {"Да", "Нет"}, "Да", MessageAnswer::Yes},
        {kMbYesNo | kMbIconWarning, {"Да", "Нет"}, "Нет", MessageAnswer::No},
        {kMbYesNoCancel | kMbIconWarning, {"Да", "Нет", "Отмена"}, "Отмена", MessageAnswer::Cancel},
        {kMbYesNoCancel | kMbIconWarning, {"Да", "Нет", "Отмена"}, "Да", MessageAnswer::Yes},
    };
    for (const auto& c : cases) {
        SeenBox seen;
        EXPECT_EQ(ShowAndAnswer(c.flags, seen, c.click), c.answer) << c.click.toStdString();
        EXPECT_EQ(seen.buttons, c.buttons);
    }
}

TEST(MessageBoxes, EnterTakesTheDefaultButtonOfTheFlags) {
    const struct {
        unsigned flags;
        QString defaultButton;
        MessageAnswer enter;
    } cases[] = {
        // The erase question: Enter cancels.
        {kMbYesNoCancel | kMbIconWarning | kMbDefButton3, "Отмена", MessageAnswer::Cancel},
        {kMbYesNoCancel | kMbDefButton2, "Нет", MessageAnswer::No},
        {kMbYesNo, "Да", MessageAnswer::Yes},
    };
    for (const auto& c : cases) {
        SeenBox seen;
        EXPECT_EQ(ShowAndAnswer(c.flags, seen, {}, Qt::Key_Return), c.enter) << c.defaultButton.toStdString();
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
    }
    SeenBox seen;
    EXPECT_EQ(ShowAndAnswer(kMbYesNoCancel | kMbDefButton3, seen, {}, Qt::Key_Escape), MessageAnswer::Cancel);
}

TEST(QtDialogs, SpeakRussian) {
    // The file and print dialogs take their texts from Qt's own translations.
    EXPECT_EQ(QFileDialog::tr("&Save"), "&Сохранить");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "&Имя файла:");
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Печать");
}

}  // namespace
}  // namespace ork::app
