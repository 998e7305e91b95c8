/*
 * Turns a filter text separated by bars into Qt name filters and runs Qt's own modal file dialog
 * with them. An empty result covers both a cancelled dialog and one accepted without a selection.
 */
#include "platform/file_chooser.h"

#include <QFileDialog>

QStringList NameFiltersFor(const QString& filter)
{
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Takes parts in pairs: "Text|*.txt|All|*.*||" gives "Text (*.txt)" and "All (*)", then stops
    // at the empty description that the closing bars leave. A description without a pattern after
    // it is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        QString pattern = parts[i + 1];
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        // The chooser shows a filter without its last parenthesised group,
        // which holds the patterns it matches.
        filters << parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return filters;
}

std::optional<QString> ChooseFileToOpen(QWidget* owner, const QString& title, const QString& filter)
{
    QFileDialog chooser(owner, title);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile accepts a typed name that does not exist, so the caller must handle a missing file.
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    chooser.setNameFilters(NameFiltersFor(filter));
    chooser.setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return chooser.selectedFiles().constFirst();
}
