// Real starts of the program with "--preset NAME": checked before anything
// else, handed to a running window, or opening the window with it.

#include "app/main_dlg.h"
#include "app/start_arguments.h"
#include "app/tab_dlg_ctrl.h"
#include "app/window_session.h"
#include "korvel_start.h"
#include "listening_window.h"
#include "modal_box_catcher.h"
#include "platform/instance_channel_server.h"
#include "resources/resource_ids.h"
#include "scoped_variable.h"
#include "settings/built_in_presets.h"
#include "settings/preset_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kSocketName = QStringLiteral("/Korvel.channel");

// The presets file the starts find: one preset of the user's beside the
// built-ins, which the window of this test has never read.
const char* const kUserPresets =
    "[preset]\nname = \"Bench \\\"two\\\"\"\nprogrammer = \"usbasp\"\n";
const char* const kUserPresetName = "Bench \"two\"";

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class PresetStartTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void anUnknownOrMissingNameEndsTheStartWithStatusTwo();
    void aBrokenFileIsLeftWhereItIsForTheWindow();
    void aKnownNameGoesToTheRunningWindowBeforeTheFiles();
    void aNameTheWindowDoesNotKnowIsSaidThere();
    void withoutAWindowTheStartOpensOne();

private:
    QProcessEnvironment Environment(const QString& platform) const;
    KorvelStart RunKorvel(const QStringList& arguments, const QString& platform = "offscreen");
    void StartWindowInProcess();
    QString FlashBox() const;
    bool WindowAnswers();

    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QTemporaryDir> m_programDir;
    std::unique_ptr<QTemporaryDir> m_startConfig;  // what the starts read
    std::unique_ptr<QTemporaryDir> m_windowConfig; // what this process reads
    std::unique_ptr<ScopedVariable> m_windowConfigVariable;
    std::unique_ptr<CMainDlg> m_window;
    std::unique_ptr<InstanceChannelServer> m_channel;
    // What reached the window through the channel, in order.
    QStringList m_requests;
};

void PresetStartTest::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    m_programDir = std::make_unique<QTemporaryDir>();
    m_startConfig = std::make_unique<QTemporaryDir>();
    m_windowConfig = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_startConfig->path()).mkpath("korvel"));
    QVERIFY(WriteFile(m_startConfig->filePath("korvel/presets.ini"), kUserPresets));
    // Never the user's own presets, whatever the window reads.
    m_windowConfigVariable =
        std::make_unique<ScopedVariable>("XDG_CONFIG_HOME", m_windowConfig->path().toLocal8Bit());
    m_requests.clear();
}

void PresetStartTest::cleanup()
{
    m_channel.reset();
    m_window.reset();
    m_windowConfigVariable.reset();
    m_windowConfig.reset();
    m_startConfig.reset();
    m_programDir.reset();
    m_runtime.reset();
}

QProcessEnvironment PresetStartTest::Environment(const QString& platform) const
{
    QProcessEnvironment environment = KorvelEnvironment(m_runtime->path(), platform);
    environment.insert("XDG_CONFIG_HOME", m_startConfig->path());
    return environment;
}

KorvelStart PresetStartTest::RunKorvel(const QStringList& arguments, const QString& platform)
{
    return ::RunKorvel(arguments, Environment(platform), m_programDir->path());
}

void PresetStartTest::StartWindowInProcess()
{
    m_window = std::make_unique<CMainDlg>(nullptr, m_programDir->path().toStdString() + "/");
    m_channel = std::make_unique<InstanceChannelServer>();
    connect(m_channel.get(), &InstanceChannelServer::presetRequested, this,
            [this](const QByteArray& name) { m_requests << "preset " + QString::fromUtf8(name); });
    connect(m_channel.get(), &InstanceChannelServer::openFileRequested, this,
            [this](const QString& path) { m_requests << "open " + QFileInfo(path).fileName(); });
    QVERIFY(OpenListening(*m_window, *m_channel, m_runtime->path() + kSocketName));
    m_window->showMinimized();
    QTRY_VERIFY(m_window->isMinimized());
}

QString PresetStartTest::FlashBox() const
{
    const auto* box =
        qobject_cast<QLineEdit*>(m_window->TabCtrl()->GetPageItem(PAGE_PROGRAMMING, IDC_BITS_EDIT));
    return box != nullptr ? box->text() : QStringLiteral("(no box)");
}

bool PresetStartTest::WindowAnswers()
{
    return ::WindowAnswers(m_runtime->path() + kSocketName);
}

void PresetStartTest::anUnknownOrMissingNameEndsTheStartWithStatusTwo()
{
    std::vector<std::string> names{kUserPresetName};
    for (const Preset& preset : BuiltInPresets()) {
        names.push_back(preset.name);
    }
    const QString noSuchPreset = QString::fromStdString(NoPresetMessage("arduino uno", names));
    const QString noName = QStringLiteral("korvel: --preset needs the name of a preset\n");
    const struct
    {
        QStringList arguments;
        QString errors;
    } cases[] = {
        {{"--preset", "arduino uno"}, noSuchPreset},
        {{"blink.hex", "--preset=arduino uno", "-done"}, noSuchPreset},
        {{"--preset"}, noName},
        {{"blink.hex", "--preset="}, noName},
    };
    QVERIFY(WriteFile(m_programDir->filePath("blink.hex"), ":00000001FF\n"));
    // With no window running, none opens: the platform does not exist, so a
    // start that tried would end otherwise.
    for (const auto& [arguments, errors] : cases) {
        const KorvelStart start = RunKorvel(arguments, "no-such-platform");
        QCOMPARE(start.exitCode, 2);
        QCOMPARE(start.errors, errors);
        QVERIFY(!QFile::exists(m_runtime->path() + kSocketName));
    }
    // A running window is told nothing.
    StartWindowInProcess();
    ModalBoxCatcher boxes;
    for (const auto& [arguments, errors] : cases) {
        const KorvelStart start = RunKorvel(arguments, "no-such-platform");
        QCOMPARE(start.exitCode, 2);
        QCOMPARE(start.errors, errors);
    }
    QTest::qWait(200);
    QCOMPARE(m_requests, QStringList());
    QVERIFY(m_window->isMinimized());
    QCOMPARE(FlashBox(), QString());
    QCOMPARE(boxes.Boxes().size(), std::size_t(0));
}

void PresetStartTest::aBrokenFileIsLeftWhereItIsForTheWindow()
{
    const QString file = m_startConfig->filePath("korvel/presets.ini");
    const QByteArray broken = "[preset]\nname = \"Bench\n";
    QVERIFY(WriteFile(file, broken));
    // Only the built-ins are known then; the file stays for the window to
    // set aside and tell of.
    std::vector<std::string> names;
    for (const Preset& preset : BuiltInPresets()) {
        names.push_back(preset.name);
    }
    const KorvelStart start = RunKorvel({"--preset", "Bench"}, "no-such-platform");
    QCOMPARE(start.exitCode, 2);
    QCOMPARE(start.errors, QString::fromStdString(NoPresetMessage("Bench", names)));
    QCOMPARE(QDir(m_startConfig->filePath("korvel")).entryList(QDir::Files),
             QStringList{"presets.ini"});
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), broken);
}

void PresetStartTest::aKnownNameGoesToTheRunningWindowBeforeTheFiles()
{
    StartWindowInProcess();
    // Boxes about the missing file, and about the preset while the window
    // knows none of the user's, are closed as they come.
    ModalBoxCatcher boxes;
    QVERIFY(WriteFile(m_programDir->filePath("blink.hex"), ":00000001FF\n"));
    // A built-in and one of the user's, with a file on either side; the
    // start needs no GUI of its own.
    const KorvelStart start =
        RunKorvel({"data.eep", "--preset", kUserPresetName, "blink.hex"}, "no-such-platform");
    QCOMPARE(start.exitCode, 0);
    QCOMPARE(start.errors, QString());
    QTRY_COMPARE(m_requests, (QStringList{"preset " + QString(kUserPresetName), "open data.eep",
                                          "open blink.hex"}));
    QTRY_VERIFY(!m_window->isMinimized());
    QTRY_COMPARE(FlashBox(), m_programDir->filePath("blink.hex"));

    m_requests.clear();
    m_window->showMinimized();
    QTRY_VERIFY(m_window->isMinimized());
    QCOMPARE(RunKorvel({"--preset=Arduino Nano (old bootloader)"}, "no-such-platform").exitCode, 0);
    QTRY_COMPARE(m_requests, QStringList{"preset Arduino Nano (old bootloader)"});
    QTRY_VERIFY(!m_window->isMinimized());
}

void PresetStartTest::aNameTheWindowDoesNotKnowIsSaidThere()
{
    // The start finds the name in the file, which changed after the window
    // read it: the window says so in a box of its own and changes nothing.
    StartWindowInProcess();
    ModalBoxCatcher boxes;
    QCOMPARE(RunKorvel({"--preset", kUserPresetName}, "no-such-platform").exitCode, 0);
    QTRY_COMPARE(boxes.Boxes().size(), std::size_t(1));
    const ModalBoxCatcher::Box& box = boxes.Boxes().front();
    QCOMPARE(box.caption, QStringLiteral("Error"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.text, QStringLiteral("There is no preset named \"%1\".").arg(kUserPresetName));
    QCOMPARE(box.owner, m_window.get());
    QVERIFY(!m_window->isMinimized());
}

void PresetStartTest::withoutAWindowTheStartOpensOne()
{
    for (const QStringList& arguments : {QStringList{"--preset", "USBtinyISP"},
                                         QStringList{"--preset=" + QString(kUserPresetName)}}) {
        QProcess window;
        window.setProcessEnvironment(Environment("offscreen"));
        window.setWorkingDirectory(m_programDir->path());
        window.start(KORVEL_BINARY, arguments);
        QVERIFY(WindowAnswers());
        QCOMPARE(window.state(), QProcess::Running);
        window.kill();
        window.waitForFinished();
        QFile::remove(m_runtime->path() + kSocketName);
    }
}

QTEST_MAIN(PresetStartTest)
#include "test_preset_start.moc"
