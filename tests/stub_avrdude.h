#pragma once

#include "catalogue_fixture.h"
#include "scoped_variable.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// An avrdude of the test's own, a shell script in a folder of its own, found
// first on PATH while this lives.
class StubAvrdude
{
public:
    // The folder alone, on PATH: no avrdude in it until Write.
    StubAvrdude() = default;
    explicit StubAvrdude(const QByteArray& script) : m_installed(Write(script)) {}

    // Writes the script, or writes it anew; false when it cannot.
    bool Write(const QByteArray& script) const
    {
        const QString program = m_bin.filePath("avrdude");
        return WriteFile(program, script) &&
               QFile::setPermissions(program,
                                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    bool Installed() const { return m_installed; }
    QString Folder() const { return m_bin.path(); }
    // A file beside the script, out of the way of what a job reads or
    // writes: where a script can leave word of itself.
    QString FilePath(const QString& name) const { return m_bin.filePath(name); }

private:
    QTemporaryDir m_bin;
    ScopedVariable m_path{"PATH", m_bin.path().toLocal8Bit() + ":" + qgetenv("PATH")};
    bool m_installed = false;
};

// The command line of the last job: the sixth line of its script.
inline QString CommandLineOf(const QString& script)
{
    QFile file(script);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    return lines.size() > 5 ? QString::fromUtf8(lines[5]) : QString();
}
