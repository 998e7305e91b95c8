#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Back Up Chip": the folder a backup goes into, in a field that starts
// with a suggestion, with "..." for a folder chooser. OK (Return) takes the
// field's text, Cancel (Escape) takes nothing.
class BackupFolderDlg : public QDialog
{
    Q_OBJECT

public:
    BackupFolderDlg(QWidget* owner, const QString& suggested);

    QString Folder() const;
    QLineEdit* FolderField() const { return m_folder; }
    QPushButton* ChooseButton() const { return m_choose; }

private:
    void OnChoose();

    QLineEdit* m_folder = nullptr;
    QPushButton* m_choose = nullptr;
};
