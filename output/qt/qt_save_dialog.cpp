#include "output/qt/qt_save_dialog.h"
#include "output/qt/qt_text.h"

#include <QFileDialog>
#include <QStringList>

namespace ork::output {

QString QtFilter(std::string_view filter) {
    const QStringList parts = QtText(filter).split('|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) entries << parts[i] + " (" + parts[i + 1] + ")";
    return entries.join(";;");
}

std::optional<std::string> QtSaveDialog::Execute(std::string_view title, std::string_view filter) {
    const QString path = QFileDialog::getSaveFileName(
        owner_, QtText(title), QString(), QtFilter(filter),
        nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

}  // namespace ork::output
