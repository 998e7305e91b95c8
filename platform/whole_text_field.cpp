#include "platform/whole_text_field.h"

#include <QEvent>
#include <QLineEdit>

void WholeTextField::Attach(QLineEdit* field, QWidget* box)
{
    if (field == nullptr || box == nullptr) {
        return;
    }
    m_watched.push_back({field, box, box->accessibleDescription()});
    const std::size_t index = m_watched.size() - 1;
    connect(field, &QLineEdit::textChanged, this, [this, index] { Show(m_watched[index]); });
    // A combo box takes the focus itself and hands its focus events to its
    // field directly, past any filter on the field.
    field->installEventFilter(this);
    box->installEventFilter(this);
    Show(m_watched[index]);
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
    watched.box->setToolTip(text);
    QString description = watched.ownDescription;
    if (!text.isEmpty()) {
        description += description.isEmpty() ? text : QStringLiteral("\n") + text;
    }
    watched.box->setAccessibleDescription(description);
}
