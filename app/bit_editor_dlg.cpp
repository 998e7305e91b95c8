/*
 * Edits one byte through eight check boxes. The boxes themselves hold the value: ShowValue sets
 * them, Value reads them back, and each toggle makes ShowSummary rewrite the line below them. The
 * caller takes the result with BitText after the dialog is accepted.
 */
#include "app/bit_editor_dlg.h"

#include "app/ok_cancel_buttons.h"
#include "operations/bit_editor_texts.h"
#include "platform/text_bytes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kBits = 8;

} // namespace

BitEditorDlg::BitEditorDlg(QWidget* owner, const FuseByte* byte, const QString& bitText)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Edit Bits"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(FromBytes(BitEditorHeading(byte)), this));

    // Stays empty without a named byte, or when that byte has no default; the button further down
    // is then not made and m_factoryDefault stays null.
    const std::optional<std::uint8_t> factoryDefault =
        byte != nullptr ? byte->factoryDefault : std::nullopt;
    const BitEditorStart start = StartOfBitEditor(ToBytes(bitText), factoryDefault);
    if (const std::string note = StartNote(start); !note.empty()) {
        auto* noteLabel = new QLabel(FromBytes(note), this);
        noteLabel->setWordWrap(true);
        layout->addWidget(noteLabel);
    }
    // MSB first, as the bit text reads; Tab follows the same order.
    for (int position = kBits - 1; position >= 0; --position) {
        auto* box = new QCheckBox(FromBytes(BitBoxText(byte, position)), this);
        // Stored by bit position, not by creation order, so index 7 is the box at the top.
        m_boxes[static_cast<std::size_t>(position)] = box;
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &BitEditorDlg::ShowSummary);
    }
    m_summary = new QLabel(this);
    layout->addWidget(m_summary);

    QDialogButtonBox* buttons = AddOkCancelButtons(this, layout);
    if (factoryDefault) {
        m_factoryDefault =
            buttons->addButton(QStringLiteral("&Factory Default"), QDialogButtonBox::ResetRole);
        // Return is OK's, wherever the focus is.
        m_factoryDefault->setAutoDefault(false);
        connect(m_factoryDefault, &QPushButton::clicked, this,
                [this, value = *factoryDefault] { ShowValue(value); });
    }

    // Must come after all boxes and the summary label exist, since it reaches ShowSummary, which
    // uses both.
    ShowValue(start.value);
    m_boxes[kBits - 1]->setFocus();
}

void BitEditorDlg::ShowValue(std::uint8_t value)
{
    for (int position = 0; position < kBits; ++position) {
        // A 0 bit is a programmed one.
        m_boxes[static_cast<std::size_t>(position)]->setChecked((value >> position & 1u) == 0);
    }
    // Called outright because toggled fires only on a change: 0xFF leaves freshly made boxes
    // unchecked, and the summary would stay blank.
    ShowSummary();
}

std::uint8_t BitEditorDlg::Value() const
{
    unsigned value = 0;
    for (int position = 0; position < kBits; ++position) {
        // The inverse of ShowValue: an unchecked box gives a 1, so no box checked is 0xFF and all
        // checked is 0x00.
        if (!m_boxes[static_cast<std::size_t>(position)]->isChecked()) {
            value |= 1u << position;
        }
    }
    return static_cast<std::uint8_t>(value);
}

QString BitEditorDlg::BitText() const
{
    const std::string summary = ByteSummary(Value());
    // Keeps what follows the equals sign and the one character after it, so the bit text is
    // formatted in one place, ByteSummary.
    return FromBytes(summary.substr(summary.find('=') + 2));
}

void BitEditorDlg::ShowSummary()
{
    const QString text = QStringLiteral("Value: ") + FromBytes(ByteSummary(Value()));
    m_summary->setText(text);
    m_summary->setAccessibleName(text);
}
