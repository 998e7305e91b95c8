#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <sys/types.h>

class QSocketNotifier;

// A program run on a pseudo-terminal of its own: it leads a new session and
// process group, with the terminal's slave side as its controlling terminal
// and standard streams. Output arrives by signal; nothing here blocks.
class PtyProcess : public QObject
{
    Q_OBJECT

public:
    explicit PtyProcess(QObject* parent = nullptr);
    ~PtyProcess() override;

    // False when no pseudo-terminal could be had; the program does not start.
    // A program that cannot be run reports its end as one that ran.
    bool Start(const QString& program, const QStringList& arguments, int columns, int rows);
    void Write(const QByteArray& bytes);
    void Resize(int columns, int rows);

    // Ends the program and everything it started: a hang-up to the whole
    // process group, then a kill for whatever is left a moment later.
    void EndGroup();

    bool IsRunning() const { return m_pid > 0; }
    qint64 ProcessGroup() const { return m_group; }

signals:
    void output(const QByteArray& bytes);
    void finished();

private:
    bool Spawn(const QString& program, const QStringList& arguments, const char* slave);
    void WatchExit();
    void OnExitReadable();
    void OnReadable();
    void OnProcessFinished();
    void KillWhatIsLeft();
    void CloseMaster();
    void CloseExitWatch();

    pid_t m_pid = 0; // until the program is reaped
    int m_master = -1;
    int m_exitFd = -1; // a pidfd: readable once the program has ended
    QSocketNotifier* m_notifier = nullptr;
    QSocketNotifier* m_exitNotifier = nullptr;
    QTimer m_exitPoll; // where no pidfd can be had
    qint64 m_group = 0;
    QTimer m_killTimer;
};
