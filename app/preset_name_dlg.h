#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Save Preset": asks for the name to save the controls' choices under. OK
// (Return) is enabled only while the name holds more than blanks; Cancel
// (Escape) saves nothing.
class PresetNameDlg : public QDialog
{
    Q_OBJECT

public:
    // The field starts with `name`, selected, so that typing replaces it.
    PresetNameDlg(QWidget* owner, const QString& name);

    // The name as typed: blanks at its ends belong to it.
    QString Name() const;

    QLineEdit* NameField() const { return m_name; }
    QPushButton* OkButton() const { return m_ok; }

private:
    QLineEdit* m_name = nullptr;
    QPushButton* m_ok = nullptr;
};
