#pragma once

#include <QString>

#include <optional>

class QWidget;

// A modal chooser of a folder, owned by `owner`, opened at `start` (or at
// the nearest folder above it that exists). The chosen folder need not be
// empty. Returns its full path, or nullopt when the user cancels.
std::optional<QString> ChooseFolder(QWidget* owner, const QString& title, const QString& start);
