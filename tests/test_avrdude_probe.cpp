/*
 * Puts a small shell script named avrdude, or nothing at all, on PATH and checks what AvrdudeProbe
 * makes of it: whether a version is known, and whether that version takes the safemode switch. Qt
 * Test runs the test once for each row of the _data method. The probe reports through its done
 * signal, so the test waits for one signal before it reads the result.
 */
#include "catalogue_fixture.h"
#include "jobs/avrdude_probe.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class AvrdudeProbeTest : public QObject
{
    Q_OBJECT

private slots:
    void versionFromTheAvrdudeOnThePath_data();
    void versionFromTheAvrdudeOnThePath();
};

void AvrdudeProbeTest::versionFromTheAvrdudeOnThePath_data()
{
    QTest::addColumn<QByteArray>("stub"); // empty: no avrdude at all
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("safemode");
    QTest::newRow("6.3 keeps safemode")
        << QByteArray("echo 'Usage: avrdude [options]' >&2\n"
                      "echo 'avrdude version 6.3-20171130, URL: <http://savannah>' >&2\nexit 1\n")
        << true << true;
    QTest::newRow("7.1 has none") << QByteArray("echo 'avrdude version 7.1, URL: <x>' >&2\n")
                                  << true << false;
    QTest::newRow("no version in the answer") << QByteArray("echo hello\n") << false << false;
    QTest::newRow("no avrdude") << QByteArray() << false << false;
}

void AvrdudeProbeTest::versionFromTheAvrdudeOnThePath()
{
    QFETCH(QByteArray, stub);
    QFETCH(bool, known);
    QFETCH(bool, safemode);
    QTemporaryDir bin;
    if (!stub.isEmpty()) {
        QVERIFY(WriteFile(bin.filePath("avrdude"), "#!/bin/sh\n" + stub));
        QFile::setPermissions(bin.filePath("avrdude"), QFile::ReadOwner | QFile::ExeOwner);
    }
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    AvrdudeProbe probe;
    QSignalSpy done(&probe, &AvrdudeProbe::done);
    probe.Start();
    probe.Start(); // asked once only
    // Put back before the checks, since a failing QVERIFY returns at once and would leave the bin
    // folder as the whole PATH.
    qputenv("PATH", savedPath);
    // done may already have come inside Start; waiting for another would then time out and fail.
    QVERIFY(done.count() == 1 || done.wait(5000));
    QCOMPARE(done.count(), 1);
    QVERIFY(probe.IsDone());
    QCOMPARE(probe.Version().has_value(), known);
    QCOMPARE(TakesSafemodeSwitch(probe.Version()), safemode);
}

QTEST_MAIN(AvrdudeProbeTest)
#include "test_avrdude_probe.moc"
