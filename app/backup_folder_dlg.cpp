/*
 * Asks for a folder in an editable field that starts with the caller's suggestion. The chooser
 * button only rewrites that field, so typed and chosen folders both reach the caller through
 * Folder() once the dialog has been accepted.
 */
#include "app/backup_folder_dlg.h"

#include "app/ok_cancel_buttons.h"
#include "platform/folder_chooser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

BackupFolderDlg::BackupFolderDlg(QWidget* owner, const QString& suggested) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Back Up Chip"));
    auto* layout = new QVBoxLayout(this);
    auto* label =
        new QLabel(QStringLiteral("Back up every memory of the chip into the &folder:"), this);
    layout->addWidget(label);

    auto* row = new QHBoxLayout;
    m_folder = new QLineEdit(suggested, this);
    m_folder->setAccessibleName(QStringLiteral("Backup folder"));
    // Wide enough for the suggested folder's whole path.
    m_folder->setMinimumWidth(m_folder->fontMetrics().horizontalAdvance(suggested) + 24);
    label->setBuddy(m_folder);
    row->addWidget(m_folder);
    m_choose = new QPushButton(QStringLiteral("..."), this);
    m_choose->setAccessibleName(QStringLiteral("Choose backup folder"));
    // Otherwise Return pressed on this button would open the chooser instead of accepting the
    // dialog.
    m_choose->setAutoDefault(false);
    connect(m_choose, &QPushButton::clicked, this, &BackupFolderDlg::OnChoose);
    row->addWidget(m_choose);
    layout->addLayout(row);

    AddOkCancelButtons(this, layout);

    // With the whole suggestion selected, the first key typed replaces it.
    m_folder->setFocus();
    m_folder->selectAll();
}

// The text exactly as it stands in the field; checking it is left to the caller.
QString BackupFolderDlg::Folder() const
{
    return m_folder->text();
}

void BackupFolderDlg::OnChoose()
{
    // Without a chosen folder the field keeps what was typed.
    if (const auto chosen =
            ChooseFolder(this, QStringLiteral("Choose a Backup Folder"), m_folder->text())) {
        m_folder->setText(*chosen);
    }
}
