/*
 * Finds an existing folder to start from, then runs Qt's own modal dialog restricted to folders. A
 * cancelled dialog and one without a selection both give nullopt.
 */
#include "platform/folder_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

std::optional<QString> ChooseFolder(QWidget* owner, const QString& title, const QString& start)
{
    // A suggested folder that is not made yet opens the chooser at the
    // nearest one that is.
    QString existing = start;
    // Climbs one level at a time: if only "/a" exists, "/a/b/c" becomes "/a/b" and then "/a".
    while (!existing.isEmpty() && !QFileInfo(existing).isDir()) {
        const QString up = QFileInfo(existing).path();
        // A path that is its own parent, such as "/", cannot be climbed further; emptying it ends
        // the loop and the home folder is used.
        existing = up == existing ? QString() : up;
    }
    QFileDialog chooser(owner, title, existing.isEmpty() ? QDir::homePath() : existing);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    chooser.setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return chooser.selectedFiles().constFirst();
}
