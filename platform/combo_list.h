#pragma once

#include <QComboBox>

inline constexpr int CB_ERR = -1;

// A combo box with the operations of a Windows combo list: a sorted list
// inserts in ascending order of text, compared without regard to case, after
// any equal items; an unsorted list appends. Each item may carry a pointer of
// its owner's (item data). A refused add returns CB_ERR.
class ComboList : public QComboBox
{
    Q_OBJECT

public:
    // Far beyond any real list; the limit exists so that a full list is a
    // reported condition, not an unbounded one.
    static constexpr int kDefaultCapacity = 32767;

    explicit ComboList(bool sorted, QWidget* parent = nullptr);

    // Gives the list an edit field, or takes it away. The field keeps exactly
    // what the user types: it never completes a typed beginning from the
    // list's items.
    void SetEditable(bool editable);

    int AddString(const QString& text);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    // Selects the first item at or after start + 1 (from the first item for -1)
    // whose text begins with `prefix`, without regard to case. Returns its
    // index, or CB_ERR with the selection unchanged.
    int SelectString(int start, const QString& prefix);
    int SetItemData(int index, void* data);
    void* GetItemData(int index) const;

    void SetCapacity(int capacity) { m_capacity = capacity; }

    // Emits popupAboutToShow first, so that the items can be renewed.
    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

signals:
    void popupAboutToShow();

private:
    int SortedPosition(const QString& text) const;

    bool m_sorted;
    int m_capacity = kDefaultCapacity;
};
