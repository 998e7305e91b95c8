#include "job_soak.h"

#include <QTest>

// Twenty jobs back to back leave nothing behind: no process, no zombie, no
// open file, and no memory to speak of.
class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void jobsBackToBackLeaveNothingBehind();
};

void SoakTest::jobsBackToBackLeaveNothingBehind()
{
    JobSoak soak;
    QVERIFY(soak.Start());
    const auto figures = soak.Run(20);
    QVERIFY2(figures.has_value(), "a job did not start or did not come back");
    QCOMPARE(figures->childrenLeft, 0);
    QCOMPARE(figures->zombiesLeft, 0);
    QCOMPARE(figures->jobProcessesLeft, 0);
    QCOMPARE(figures->fdsAfterLastJob, figures->fdsAfterFirstJob);
    QVERIFY2(figures->rssAfterLastJobKb - figures->rssAfterFirstJobKb < 2048,
             qPrintable(QStringLiteral("resident memory grew from %1 kB to %2 kB")
                            .arg(figures->rssAfterFirstJobKb)
                            .arg(figures->rssAfterLastJobKb)));
}

QTEST_MAIN(SoakTest)
#include "test_soak.moc"
