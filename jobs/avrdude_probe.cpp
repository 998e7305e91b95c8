/*
 * Runs avrdude once in the background and parses its output into a version, then emits done()
 * whether or not a version was found.
 */
#include "jobs/avrdude_probe.h"

namespace {

// avrdude's usage text is a few kilobytes; more is not its usage text.
constexpr qint64 kLongestAnswer = 65536;

} // namespace

AvrdudeProbe::AvrdudeProbe(QObject* parent) : QObject(parent)
{
    // Merged, so that the one read() also gets what avrdude writes to stderr.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardInputFile(QProcess::nullDevice());
    connect(&m_process, &QProcess::finished, this, &AvrdudeProbe::OnFinished);
    // A process that fails to start never emits finished; without this, done() would not come. The
    // empty output parses to nullopt.
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            OnFinished();
        }
    });
}

void AvrdudeProbe::Start()
{
    if (m_started) {
        return;
    }
    m_started = true;
    m_process.start(QStringLiteral("avrdude"), {QStringLiteral("-?")});
}

void AvrdudeProbe::OnFinished()
{
    if (m_done) {
        return;
    }
    m_done = true;
    const QByteArray answer = m_process.read(kLongestAnswer);
    m_version = ParseAvrdudeVersion(std::string_view(answer.constData(), answer.size()));
    emit done();
}
