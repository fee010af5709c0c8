#include "output/qt/qt_save_dialog.h"
#include "output/qt/qt_text.h"

#include <QFileDialog>
#include <QStringList>

namespace ork::output {

QString QtFilter(std::string_view filter) {
    const QStringList parts = QtText(filter).split('|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // A name that shows its pattern already ("Таблица CSV (*.csv)") is not given it twice.
        const QString pattern = " (" + parts[i + 1] + ")";
        entries << (parts[i].endsWith(pattern) ? parts[i] : parts[i] + pattern);
    }
    return entries.join(";;");
}

std::optional<std::string> QtSaveDialog::Execute(std::string_view title, std::string_view filter) {
    std::optional<Choice> chosen = Choose(title, filter);
    if (!chosen) return std::nullopt;
    return std::move(chosen->path);
}

std::optional<SaveDialog::Choice> QtSaveDialog::Choose(std::string_view title, std::string_view filter) {
    const QString filters = QtFilter(filter);
    QString selected;
    const QString path = QFileDialog::getSaveFileName(owner_, QtText(title), QString(), filters, &selected,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    const qsizetype entry = filters.split(";;").indexOf(selected);
    return Choice{path.toStdString(), entry < 0 ? 0 : static_cast<std::size_t>(entry)};
}

}  // namespace ork::output
