#pragma once

#include <QStringList>

#include <string>
#include <vector>

class CMainDlg;
class InstanceChannelServer;

// Opens the main window and runs it until it is closed, listening on the
// single-instance channel meanwhile. Returns the process's exit code.
int RunMainWindowSession(int& argc, char** argv);

// Routes the channel's requests to the main window: a notice becomes a posted
// WM_JOB_DONE (the job's number as its first parameter, 0 when the notice
// names none, and avrdude's exit status, -1 when unknown, as its second), a
// restore request restores it, a file request restores it and puts the file
// into its box, a preset request restores it and chooses the preset.
void ConnectChannel(InstanceChannelServer& channel, CMainDlg& window);

// The arguments of this start (QApplication's, program path first) as the
// bytes it was given, program path left out.
std::vector<std::string> StartWords(const QStringList& arguments);

// The files named at this start (QApplication's arguments, program path
// first), made absolute.
QStringList StartFilesOf(const QStringList& arguments);
