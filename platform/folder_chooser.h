#pragma once

#include <QString>

#include <optional>

class QWidget;

// A modal chooser of an existing folder, owned by `owner`, opening in
// `start`. The same kind of chooser as the file chooser's, so that a path can
// be typed into it. Returns the chosen folder's full path, or nullopt when
// the user cancels.
std::optional<QString> ChooseFolder(QWidget* owner, const QString& title, const QString& start);
