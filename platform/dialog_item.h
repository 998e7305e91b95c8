#pragma once

class QWidget;

inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;

// Control lookup by template id among a dialog's own controls; nullptr when the
// dialog has none with that id (or the dialog itself is null).
QWidget* GetDlgItem(const QWidget* dialog, int id);

// The control id a template gave the widget, or -1.
int GetDlgCtrlID(const QWidget* control);
void SetDlgCtrlID(QWidget* control, int id);

// Check state of a check box or radio button by id. Unchecking a radio button
// clears it even when it is the chosen one of its group.
void CheckDlgButton(QWidget* dialog, int id, int state);
int IsDlgButtonChecked(const QWidget* dialog, int id);
