#pragma once

#include "platform/instance_channel_protocol.h"

#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>

// Starts of the real program beside a window of the test's own, which answers
// them from this process's event loop: the loop keeps running while they wait.

inline constexpr int kKorvelStartTimeoutMs = 15000;

// How a start of the real program ended.
struct KorvelStart
{
    int exitCode = -1; // -1 unless it ended of itself
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString errors; // standard error
};

// This process's environment with the channel's folder and the platform of
// the start's own.
inline QProcessEnvironment KorvelEnvironment(const QString& runtimeDir, const QString& platform)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtimeDir);
    environment.insert("QT_QPA_PLATFORM", platform);
    return environment;
}

// Runs the program to its end, killed when it takes too long.
inline KorvelStart RunKorvel(const QStringList& arguments, const QProcessEnvironment& environment,
                             const QString& workingDir = QString())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDir);
    process.start(KORVEL_BINARY, arguments);
    KorvelStart result;
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; },
                         kKorvelStartTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.status = process.exitStatus();
    result.exitCode = result.status == QProcess::NormalExit ? process.exitCode() : -1;
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Asks the window at the channel `socketPath` to restore itself and waits for
// its answer: true once a main window is up and handling requests.
inline bool WindowAnswers(const QString& socketPath)
{
    return QTest::qWaitFor(
        [&] {
            QLocalSocket socket;
            socket.connectToServer(socketPath);
            if (!socket.waitForConnected(200)) {
                return false;
            }
            socket.write(kRestoreRequest.data(), qint64(kRestoreRequest.size()));
            socket.waitForBytesWritten(200);
            while (socket.waitForReadyRead(1000)) {
                if (socket.readAll().contains("restored")) {
                    return true;
                }
            }
            return false;
        },
        kKorvelStartTimeoutMs);
}
