#pragma once

#include <QFileDialog>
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
