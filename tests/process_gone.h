#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// True once the process `pid` is gone or a zombie, which nothing of a test's
// own waits for.
inline bool IsGone(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;
    }
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}
