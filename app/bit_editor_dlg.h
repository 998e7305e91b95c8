#pragma once

#include "catalogue/fuse_header.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

// "Edit Bits": one byte of a bit-text box as eight check boxes, MSB first,
// named after the bits of `byte` (or "Bit 7" to "Bit 0" without it); checked
// is programmed, a 0 bit. The byte shows in hex and as bit text as it
// changes. OK (Return) accepts, Cancel (Escape) leaves everything as it was.
class BitEditorDlg : public QDialog
{
    Q_OBJECT

public:
    // `byte` may be nullptr; it must outlive the dialog.
    BitEditorDlg(QWidget* owner, const FuseByte* byte, const QString& bitText);

    // The byte as the boxes show it now, as bit text: "11011001".
    QString BitText() const;
    std::uint8_t Value() const;

    QCheckBox* BitBox(int position) const { return m_boxes[static_cast<std::size_t>(position)]; }
    QPushButton* FactoryDefaultButton() const { return m_factoryDefault; }

private:
    void ShowValue(std::uint8_t value);
    void ShowSummary();

    std::array<QCheckBox*, 8> m_boxes{}; // by bit position
    QLabel* m_summary = nullptr;
    QPushButton* m_factoryDefault = nullptr;
};
