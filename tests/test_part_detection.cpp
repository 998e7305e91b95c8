/*
 * Checks how a detection turns the bytes a read job leaves in a file into either a part to select
 * or a message for the user. The tests play the job's role: they write the file themselves at
 * ResultPath, in a temporary folder made anew by init. SetPending must come before Finish, which
 * gives nothing otherwise; its outcome pairs an index into the part list with a message.
 */
#include "operations/part_detection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Signatures of a part list in its (sorted) order.
const std::vector<std::string_view> kParts = {
    "\x1E\x93\x07", // ATmega8
    "\x1E\x93\x0B", // ATtiny45, defined as a copy of ATtiny85's
    "\x1E\x93\x0B", // ATtiny85
    "",             // a part without a signature
};

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class PartDetectionTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void finishSelectsOrSays_data();
    void finishSelectsOrSays();
    void jobArgumentsReadIntoTheResultFile();
    void onlyAPendingDetectionFinishesAndOnlyOnce();

private:
    std::string ResultPath() const { return m_dir->filePath("signature.raw").toStdString(); }

    // Qt Test calls init and cleanup around each data row, so a file from one row cannot turn up
    // in the "no file" row.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void PartDetectionTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void PartDetectionTest::cleanup()
{
    m_dir.reset();
}

void PartDetectionTest::finishSelectsOrSays_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no file
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("message");
    const QByteArray tiny("\x1E\x93\x0B", 3);
    QTest::newRow("one match") << QByteArray("\x1E\x93\x07", 3) << 2 << 0 << "";
    QTest::newRow("one match, nothing chosen") << QByteArray("\x1E\x93\x07", 3) << -1 << 0 << "";
    // 1E 93 0B stands at indices 1 and 2: a choice of 2 is kept, while 0 or -1 gives way to the
    // first match, 1.
    QTest::newRow("several, chosen among them") << tiny << 2 << 2 << "";
    QTest::newRow("several, chosen not among them") << tiny << 0 << 1 << "";
    QTest::newRow("several, nothing chosen") << tiny << -1 << 1 << "";
    QTest::newRow("bytes after the signature") << tiny + "\xFF" << 3 << 1 << "";
    QTest::newRow("none") << QByteArray("\x1E\x95\x0F", 3) << 0 << -1
                          << "Signature 1E 95 0F matches no part in avrdude.conf";
    // Index 3 is chosen, the part without a signature, and still must not count as a match. The
    // bytes need the count constructor, as a literal would end at its first zero.
    QTest::newRow("no chip answered")
        << QByteArray(3, '\0') << 3 << -1 << "Signature 00 00 00 matches no part in avrdude.conf";
    QTest::newRow("no file") << QByteArray() << 0 << -1
                             << "No signature was read: see the command window";
    QTest::newRow("short file") << QByteArray("\x1E\x93", 2) << 0 << -1
                                << "No signature was read: see the command window";
    QTest::newRow("empty file") << QByteArray("") << 0 << -1
                                << "No signature was read: see the command window";
}

void PartDetectionTest::finishSelectsOrSays()
{
    QFETCH(QByteArray, file);
    QFETCH(int, chosen);
    QFETCH(int, selected);
    QFETCH(QString, message);
    PartDetection detection(ResultPath());
    detection.SetPending();
    // QByteArray() is null but QByteArray("") is only empty, which is how the "no file" and "empty
    // file" rows differ here.
    if (!file.isNull()) {
        QVERIFY(WriteBytes(QString::fromStdString(ResultPath()), file));
    }
    const auto outcome = detection.Finish(kParts, chosen);
    QVERIFY(outcome.has_value());
    QCOMPARE(outcome->select, selected);
    QCOMPARE(QString::fromStdString(outcome->message), message);
}

void PartDetectionTest::jobArgumentsReadIntoTheResultFile()
{
    const QString path = QString::fromStdString(ResultPath());
    PartDetection detection(ResultPath());
    QCOMPARE(QString::fromStdString(detection.JobArguments()),
             "-F -U signature:r:'" + path + "':r");
    QCOMPARE(QString::fromStdString(detection.ResultFile()), path);

    // A folder in the way: the job finds no signature.
    QVERIFY(QDir(m_dir->path()).mkdir("signature.raw"));
    detection.SetPending();
    QCOMPARE(detection.Finish(kParts, 0)->message,
             std::string("No signature was read: see the command window"));

    // A name that needs quoting stays one argument.
    PartDetection quoted(m_dir->filePath("it's.raw").toStdString());
    // A shell needs the single quote closed, an escaped one added and the quoting reopened, so
    // it's.raw turns into it'\''s.raw.
    QCOMPARE(QString::fromStdString(quoted.JobArguments()),
             "-F -U signature:r:'" + m_dir->path() + "/it'\\''s.raw':r");
}

void PartDetectionTest::onlyAPendingDetectionFinishesAndOnlyOnce()
{
    PartDetection detection(ResultPath());
    // The file is there from the start, so the empty result below comes from the missing
    // SetPending alone.
    QVERIFY(WriteBytes(QString::fromStdString(ResultPath()), "\x1E\x93\x07"));
    QVERIFY(!detection.IsPending());
    QVERIFY(!detection.Finish(kParts, 2).has_value());

    detection.SetPending();
    QVERIFY(detection.IsPending());
    // Index 2 was chosen, but the file's 1E 93 07 matches only index 0.
    QCOMPARE(detection.Finish(kParts, 2)->select, 0);
    QVERIFY(!detection.IsPending());
    QVERIFY(!detection.Finish(kParts, 2).has_value());
}

QTEST_GUILESS_MAIN(PartDetectionTest)
#include "test_part_detection.moc"
