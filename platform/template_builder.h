#pragma once

#include "platform/dialog_template.h"

#include <functional>

class DialogUnits;
class QIcon;
class QString;
class QWidget;

// Makes the widget for a control kind that the builder does not know itself
// (a tab control bound to a class of the dialog's own), or returns nullptr.
using CustomControlFactory = std::function<QWidget*(const ControlTemplate&, QWidget* parent)>;

// Creates the controls of `dialog` as children of `parent`, in template order
// (which is the tab order), placed and sized from dialog units. Every control
// keeps its template id for GetDlgItem. `icon` is drawn by icon controls.
void BuildControls(QWidget* parent, const DialogTemplate& dialog, const DialogUnits& units,
                   const QIcon& icon, const CustomControlFactory& factory = {});

// The accessible description of a control inside a group frame: its purpose,
// if any, and the frame's title.
QString GroupDescription(const QString& purpose, const QString& groupTitle);
