#pragma once

class QDialog;
class QDialogButtonBox;
class QVBoxLayout;

// OK and Cancel added at the foot of `layout` in `dialog`: OK accepts and
// Cancel rejects, and Return is OK's wherever the focus is (no other button
// takes it). Returned so that a dialog can add buttons of its own.
QDialogButtonBox* AddOkCancelButtons(QDialog* dialog, QVBoxLayout* layout);
