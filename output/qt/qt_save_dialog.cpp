#include "output/qt/qt_save_dialog.h"
#include "output/qt/qt_text.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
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

namespace {

// The dialog's list in Russian whatever the desktop's language: the kind of each entry
// ("Папка", "Файл xlsx") and its date and size, which the file system's model words in the
// system's language and the translations leave in English.
class RussianFileList final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || index.column() == 0) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        switch (index.column()) {
            case 1:
                if (files->isDir(source)) return QString();
                return russian.formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
            case 2: {
                if (files->isDir(source)) return QStringLiteral("Папка");
                const QString suffix = files->fileInfo(source).suffix();
                return suffix.isEmpty() ? QStringLiteral("Файл") : QStringLiteral("Файл ") + suffix;
            }
            case 3: return russian.toString(files->lastModified(source), QLocale::ShortFormat);
            default: return QIdentityProxyModel::data(index, role);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            static const char* const kNames[] = {"Имя", "Размер", "Тип", "Изменён"};
            if (section >= 0 && section < 4) return QString::fromUtf8(kNames[section]);
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

}  // namespace

std::optional<SaveDialog::Choice> QtSaveDialog::Choose(std::string_view title, std::string_view filter) {
    const QString filters = QtFilter(filter);
    // The folder given (else the user's documents, never the folder the program started in)
    // and the name proposed in it.
    const SaveStart start = TakeStart();
    QString folder = QtText(start.folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir()) folder = QDir::homePath();
    QFileDialog dialog(owner_, QtText(title), folder, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setProxyModel(new RussianFileList(&dialog));
    if (scaled_ && owner_ != nullptr) {
        dialog.setFont(owner_->font());
        dialog.resize(dialog.sizeHint());
    }
    if (!start.name.empty()) dialog.selectFile(QDir(folder).filePath(QtText(start.name)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const qsizetype entry = filters.split(";;").indexOf(dialog.selectedNameFilter());
    return Choice{dialog.selectedFiles().constFirst().toStdString(), entry < 0 ? 0 : static_cast<std::size_t>(entry)};
}

}  // namespace ork::output
