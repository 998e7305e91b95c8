/*
 * Gives line edits a way into the bit editor. Attach records a box with its byte lookup and hooks
 * both its context menu and its key events; ShowMenu and eventFilter then lead to the same Edit,
 * which runs the dialog and puts accepted text back into the box.
 */
#include "app/bit_editor_launcher.h"

#include "app/bit_editor_dlg.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <memory>

BitEditorLauncher::BitEditorLauncher(QWidget* owner) : QObject(owner), m_owner(owner) {}

void BitEditorLauncher::Attach(QLineEdit* box, ByteOf byteOf)
{
    if (box == nullptr) {
        return;
    }
    m_boxes.push_back({box, std::move(byteOf)});
    box->installEventFilter(this);
    // The box's own menu, with the editor added to it.
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this,
            [this, box](const QPoint& at) { ShowMenu(box, at); });
}

const BitEditorLauncher::Attached* BitEditorLauncher::Find(const QObject* box) const
{
    for (const Attached& attached : m_boxes) {
        if (attached.box == box) {
            return &attached;
        }
    }
    return nullptr;
}

void BitEditorLauncher::ShowMenu(QLineEdit* box, const QPoint& at)
{
    // The caller owns the menu Qt creates here, so it is freed when this method returns.
    const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    menu->addSeparator();
    // The part after the tab only displays the key; eventFilter is what reacts to F2.
    QAction* edit = menu->addAction(QStringLiteral("Edit &Bits...\tF2"));
    if (menu->exec(box->mapToGlobal(at)) == edit) {
        Edit(box);
    }
}

bool BitEditorLauncher::Edit(QLineEdit* box)
{
    const Attached* attached = Find(box);
    if (attached == nullptr) {
        return false;
    }
    // The lookup is called at each opening, not at Attach, so the names fit what the box shows at
    // that moment.
    BitEditorDlg dialog(m_owner, attached->byteOf ? attached->byteOf() : nullptr, box->text());
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // As typed: Ctrl+Z in the box brings the old text back.
    box->selectAll();
    // Replaces the selection as an edit, whereas setText would clear the undo history.
    box->insert(dialog.BitText());
    return true;
}

bool BitEditorLauncher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
            if (const Attached* attached = Find(watched)) {
                Edit(attached->box);
                // The key is used up even when the dialog was cancelled; F2 with a modifier goes
                // on to the box.
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
