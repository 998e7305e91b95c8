#include "app/preset_name_dlg.h"

#include "app/ok_cancel_buttons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PresetNameDlg::PresetNameDlg(QWidget* owner, const QString& name) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Save Preset"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(name, this);
    m_name->setAccessibleName(QStringLiteral("Name"));
    // Wide enough for the longest built-in name and then some.
    m_name->setMinimumWidth(m_name->fontMetrics().averageCharWidth() * 40);
    auto* label = new QLabel(QStringLiteral("&Name:"), this);
    label->setBuddy(m_name);
    form->addRow(label, m_name);
    layout->addLayout(form);

    // Return is OK's wherever the focus is, as long as OK may be pressed.
    m_ok = AddOkCancelButtons(this, layout)->button(QDialogButtonBox::Ok);

    const auto followName = [this] { m_ok->setEnabled(!Name().trimmed().isEmpty()); };
    connect(m_name, &QLineEdit::textChanged, this, followName);
    followName();
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_name->selectAll();
    m_name->setFocus();
}

QString PresetNameDlg::Name() const
{
    return m_name->text();
}
