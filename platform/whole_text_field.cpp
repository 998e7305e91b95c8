#include "platform/whole_text_field.h"

#include <QEvent>
#include <QLineEdit>

void WholeTextField::Attach(QLineEdit* field, QWidget* box)
{
    if (field == nullptr || box == nullptr) {
        return;
    }
    m_watched.push_back({field, box, box->accessibleDescription(), {}});
    const std::size_t index = m_watched.size() - 1;
    connect(field, &QLineEdit::textChanged, this, [this, index] { Show(m_watched[index]); });
    // A combo box takes the focus itself and hands its focus events to its
    // field directly, past any filter on the field.
    field->installEventFilter(this);
    box->installEventFilter(this);
    Show(m_watched[index]);
}

void WholeTextField::SetNote(const QWidget* box, const QString& note)
{
    for (Watched& entry : m_watched) {
        if (entry.box == box) {
            entry.note = note;
            Show(entry);
        }
    }
}

bool WholeTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (const Watched& entry : m_watched) {
            if (entry.field == watched || entry.box == watched) {
                Show(entry);
            }
        }
    }
    return false;
}

void WholeTextField::Show(const Watched& watched) const
{
    if (watched.field == nullptr || watched.box == nullptr) {
        return;
    }
    const QString text = watched.field->text();
    // The beginning of a long path is the same for every file; its end
    // tells them apart. The user's own cursor is left alone while typing.
    if (!watched.field->hasFocus()) {
        watched.field->setCursorPosition(static_cast<int>(text.size()));
    }
    QString tip;
    QString description = watched.ownDescription;
    for (const QString& line : {text, watched.note}) {
        if (!line.isEmpty()) {
            tip += tip.isEmpty() ? line : QStringLiteral("\n") + line;
            description += description.isEmpty() ? line : QStringLiteral("\n") + line;
        }
    }
    watched.box->setToolTip(tip);
    watched.box->setAccessibleDescription(description);
}
