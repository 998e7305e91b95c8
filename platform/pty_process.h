#pragma once

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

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
    bool Start(const QString& program, const QStringList& arguments, int columns, int rows);
    void Write(const QByteArray& bytes);
    void Resize(int columns, int rows);

    // Ends the program and everything it started: a hang-up to the whole
    // process group, then a kill for whatever is left a moment later.
    void EndGroup();

    bool IsRunning() const;
    qint64 ProcessGroup() const { return m_group; }

signals:
    void output(const QByteArray& bytes);
    void finished();

private:
    void OnReadable();
    void OnProcessFinished();
    void KillWhatIsLeft();
    void CloseMaster();

    QProcess m_process;
    int m_master = -1;
    QSocketNotifier* m_notifier = nullptr;
    qint64 m_group = 0;
    QTimer m_killTimer;
};
