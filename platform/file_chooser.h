#pragma once

#include <QString>

#include <optional>

class QWidget;

// A modal chooser of a file to open, owned by `owner`. `filter` is in the
// form "Description|pattern|Description|pattern||"; the descriptions are
// shown as they stand, and the pattern "*.*" matches every file, with or
// without a dot. The chosen file need not exist. Returns its full path, or
// nullopt when the user cancels.
std::optional<QString> ChooseFileToOpen(QWidget* owner, const QString& title,
                                        const QString& filter);

// The chooser's name filters for a filter text of the form above.
QStringList NameFiltersFor(const QString& filter);
