#pragma once

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMetaObject>
#include <QString>

// Answers an open folder chooser with `folder`, as a user who goes into the
// folder and clicks Choose. Selecting the folder by name instead is lost when
// the chooser's name field has the focus already: the field keeps its text,
// and the chooser answers with the folder it shows.
inline void PickFolder(QFileDialog* chooser, const QString& folder)
{
    chooser->setDirectory(folder);
    QMetaObject::invokeMethod(chooser, "accept");
}

// Answers an open file chooser with `file`, which need not exist, as a user
// who goes into its folder, types its name and clicks Open. selectFile() is
// lost the same way when the name field has the focus, so the name is typed
// into the field itself.
inline void PickFile(QFileDialog* chooser, const QString& file)
{
    const QFileInfo info(file);
    chooser->setDirectory(info.absolutePath());
    auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
    if (name == nullptr) {
        chooser->selectFile(file);
    } else {
        name->setText(info.fileName());
    }
    QMetaObject::invokeMethod(chooser, "accept");
}
