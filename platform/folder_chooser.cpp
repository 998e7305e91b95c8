#include "platform/folder_chooser.h"

#include <QFileDialog>

std::optional<QString> ChooseFolder(QWidget* owner, const QString& title, const QString& start)
{
    QFileDialog chooser(owner, title, start);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    chooser.setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return chooser.selectedFiles().constFirst();
}
