#pragma once

#include "platform/dialog_template.h"

// The dialog template of the given number, or nullptr for an unknown number.
const DialogTemplate* FindDialogTemplate(int templateId);
