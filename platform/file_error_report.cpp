/*
 * Decodes the exception's file name and reason from the local 8-bit encoding and shows both in one
 * topmost error box.
 */
#include "platform/file_error_report.h"

#include "platform/message_box.h"

#include <QString>

void ReportFileError(QWidget* owner, const CFileException& error)
{
    const QString text =
        QStringLiteral("A file error occurred on \"%1\":\n%2.")
            .arg(QString::fromLocal8Bit(error.FileName()), QString::fromLocal8Bit(error.Reason()));
    MessageBox(owner, text, QStringLiteral("Error"), MB_ICONERROR | MB_TOPMOST);
}
