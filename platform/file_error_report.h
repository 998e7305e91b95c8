#pragma once

#include "platform/file_exception.h"

class QWidget;

// The general error report for a file error that no handler caught: a box
// "Error" naming the file and the reason.
void ReportFileError(QWidget* owner, const CFileException& error);

// Runs one message handler. A file error escaping it ends the handling of that
// message with the general report; the program goes on.
template <typename Handler> void DispatchGuarded(QWidget* owner, Handler&& handler)
{
    try {
        handler();
    } catch (const CFileException& error) {
        ReportFileError(owner, error);
    }
}
