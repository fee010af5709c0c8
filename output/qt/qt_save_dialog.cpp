#include "output/qt/qt_save_dialog.h"
#include "output/qt/qt_text.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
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
    // The folder given (else the user's documents, never the folder the program started in)
    // and the name proposed in it.
    const SaveStart start = TakeStart();
    QString folder = QtText(start.folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir()) folder = QDir::homePath();
    const QString proposed = start.name.empty() ? folder : QDir(folder).filePath(QtText(start.name));
    const QString path = QFileDialog::getSaveFileName(owner_, QtText(title), proposed, filters, &selected,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    const qsizetype entry = filters.split(";;").indexOf(selected);
    return Choice{path.toStdString(), entry < 0 ? 0 : static_cast<std::size_t>(entry)};
}

}  // namespace ork::output
