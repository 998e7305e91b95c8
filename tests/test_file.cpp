/*
 * Exercises CFile on real paths and follows a failed write to where it ends up. The open and read
 * checks use a temporary folder, while the error checks write to /dev/full, the Linux device that
 * opens normally but refuses data for lack of space. One such error is caught by the test itself;
 * the other escapes into DispatchGuarded and must come out as a single critical message box, which
 * ModalBoxCatcher records.
 */
#include "modal_box_catcher.h"
#include "platform/file.h"
#include "platform/file_error_report.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

class FileTest : public QObject
{
    Q_OBJECT

private slots:
    void openFlagsKeepTheirMeaning();
    void writeErrorCarriesNameAndReason();
    void escapedFileErrorIsReportedAndTheProgramGoesOn();
};

void FileTest::openFlagsKeepTheirMeaning()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("Korvel.ini").toStdString();
    CFile file;
    QVERIFY(!file.Open(path, CFile::modeRead));                     // must exist
    QVERIFY(!file.Open(dir.path().toStdString(), CFile::modeRead)); // a folder is no file

    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // CFile opens it. It is 20 characters long, so the length of 3 checked below shows that
    // modeCreate discarded the old content.
    std::ofstream(path) << "old and long content";
    QVERIFY(file.Open(path, CFile::modeCreate | CFile::modeWrite));
    file.Write("new");
    file.Abort();

    QVERIFY(file.Open(path, CFile::modeRead));
    QCOMPARE(file.GetLength(), std::uint64_t(3));
    // Zero-filled and larger than the 3 bytes read, so QByteArray finds a terminator right after
    // "new".
    char buffer[16] = {};
    QCOMPARE(file.Read(buffer, sizeof(buffer)), std::size_t(3));
    QCOMPARE(QByteArray(buffer), QByteArray("new"));
}

void FileTest::writeErrorCarriesNameAndReason()
{
    CFile file;
    QVERIFY(file.Open("/dev/full", CFile::modeWrite));
    try {
        file.Write("x");
        QFAIL("a write to a full device must fail");
    } catch (const CFileException& error) {
        QCOMPARE(QString::fromStdString(error.FileName()), QString("/dev/full"));
        QVERIFY(!error.Reason().empty());
    }
}

void FileTest::escapedFileErrorIsReportedAndTheProgramGoesOn()
{
    ModalBoxCatcher boxes;
    bool after = false;
    // Write throws out of the lambda. The checks below are reached only if DispatchGuarded does
    // not let the exception through.
    DispatchGuarded(nullptr, [&] {
        CFile file;
        file.Open("/dev/full", CFile::modeWrite);
        file.Write("x");
        after = true; // not reached: the handling of the message ends
    });
    QVERIFY(!after);
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    QCOMPARE(boxes.Boxes()[0].caption, QString("Error"));
    QCOMPARE(boxes.Boxes()[0].icon, QMessageBox::Critical);
    QVERIFY(boxes.Boxes()[0].text.contains("/dev/full"));
}

QTEST_MAIN(FileTest)
#include "test_file.moc"
