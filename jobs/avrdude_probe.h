#pragma once

#include "jobs/avrdude_version.h"

#include <QObject>
#include <QProcess>

#include <optional>

// Asks the avrdude on the search path for its version, once per run and in
// the background: "avrdude -?" names it in its own output. Until the answer
// is in, and when avrdude cannot be asked, the version is unknown.
class AvrdudeProbe : public QObject
{
    Q_OBJECT

public:
    explicit AvrdudeProbe(QObject* parent = nullptr);

    // Starts the question; later calls do nothing.
    void Start();
    bool IsDone() const { return m_done; }
    const std::optional<AvrdudeVersion>& Version() const { return m_version; }

signals:
    void done();

private:
    void OnFinished();

    QProcess m_process;
    bool m_started = false;
    bool m_done = false;
    std::optional<AvrdudeVersion> m_version;
};
