#pragma once

#include "catalogue/fuse_header.h"

#include <QObject>

#include <functional>
#include <vector>

class QLineEdit;
class QPoint;
class QWidget;

// Opens "Edit Bits" for a bit-text box: from the box's context menu and with
// F2 in it. OK writes the new bit text into the box (undoable there, and
// nothing goes to the chip until "Program"); Cancel leaves the box alone.
class BitEditorLauncher : public QObject
{
public:
    // The named byte the box shows now, or nullptr when nothing names it.
    using ByteOf = std::function<const FuseByte*()>;

    // The dialogs are window-modal to `owner`.
    explicit BitEditorLauncher(QWidget* owner);

    void Attach(QLineEdit* box, ByteOf byteOf);

    // Opens the editor on `box`, which must be attached. True when OK was
    // pressed.
    bool Edit(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Attached
    {
        QLineEdit* box;
        ByteOf byteOf;
    };
    void ShowMenu(QLineEdit* box, const QPoint& at);
    const Attached* Find(const QObject* box) const;

    QWidget* m_owner;
    std::vector<Attached> m_boxes;
};
