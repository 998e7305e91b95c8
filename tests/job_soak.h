#pragma once

#include "catalogue_fixture.h"
#include "modal_box_catcher.h"
#include "platform/command_window.h"
#include "platform/posted_message.h"
#include "resources/resource_ids.h"
#include "running_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

// A long day of use in a few seconds: a running window starts jobs back to
// back with a stub avrdude, each start closing the command window of the job
// before, some while that job's avrdude still runs and some while its script
// waits at the pause. Shared by the soak test and the soak benchmark.
class JobSoak
{
public:
    struct Figures
    {
        int jobs = 0;
        double seconds = 0;
        int fdsAfterFirstJob = 0;
        int fdsAfterLastJob = 0;
        long rssAfterFirstJobKb = 0;
        long rssAfterLastJobKb = 0;
        // Children of this process once every window is closed, zombies
        // among them, and processes of the jobs that still exist.
        int childrenLeft = 0;
        int zombiesLeft = 0;
        int jobProcessesLeft = 0;
    };

    JobSoak() : m_savedPath(qgetenv("PATH"))
    {
        // The stub notes its process id; a job started with "hold" keeps
        // running until it is ended.
        const QByteArray stub = "#!/bin/sh\n"
                                "echo $$ >> '" +
                                m_bin.filePath("pids").toLocal8Bit() +
                                "'\n"
                                "case \" $* \" in *' hold '*) exec sleep 60;; esac\n";
        QFile file(m_bin.filePath("avrdude"));
        file.open(QIODevice::WriteOnly);
        file.write(stub);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        qputenv("PATH", m_bin.path().toLocal8Bit() + ":" + m_savedPath);
        WriteFile(m_programDir.filePath("avrdude.conf"), kFixtureCatalogue);
        m_running =
            std::make_unique<RunningWindow>(m_programDir.path(), std::vector<std::string>{});
    }

    ~JobSoak()
    {
        m_running.reset();
        qputenv("PATH", m_savedPath);
    }

    JobSoak(const JobSoak&) = delete;
    JobSoak& operator=(const JobSoak&) = delete;

    bool Start() { return m_running->Start(); }

    // Runs `count` jobs, closes the last one's window and waits for
    // everything to end; nullopt when a job did not get where it should.
    std::optional<Figures> Run(int count)
    {
        Figures figures;
        QElapsedTimer clock;
        clock.start();
        for (int job = 0; job < count; ++job) {
            // Every other job is still running when the next one starts; the
            // first and the last wait at the pause, so that the figures taken
            // after them compare like with like.
            const bool holds = job % 2 == 1 && job != count - 1;
            if (!RunJob(job, holds)) {
                return std::nullopt;
            }
            if (job == 0 || job == count - 1) {
                // One window left, at its pause: the ones closed before have
                // ended and gone.
                // Windows that never go show in the figures taken at the end.
                static_cast<void>(QTest::qWaitFor([] { return CommandWindowCount() == 1; }, 10000));
                (job == 0 ? figures.fdsAfterFirstJob : figures.fdsAfterLastJob) = OpenFds();
                (job == 0 ? figures.rssAfterFirstJobKb : figures.rssAfterLastJobKb) = RssKb();
            }
        }
        figures.jobs = count;
        figures.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;

        if (CommandWindow* last = CommandWindow::Find(QStringLiteral("Korvel Command Window"))) {
            last->close();
        }
        // What is left after a while is what the figures report.
        static_cast<void>(
            QTest::qWaitFor([] { return CommandWindowCount() == 0 && Children().empty(); }, 10000));
        const std::vector<char> children = Children();
        figures.childrenLeft = static_cast<int>(children.size());
        figures.zombiesLeft = static_cast<int>(std::count(children.begin(), children.end(), 'Z'));
        for (const pid_t pid : JobPids()) {
            // A zombie handed to init is init's to reap; a live one is left over.
            const char state = StateOf(std::to_string(pid));
            figures.jobProcessesLeft += state != 0 && state != 'Z' ? 1 : 0;
        }
        return figures;
    }

    // Children of this process, each as its state letter ('Z' for a zombie).
    static std::vector<char> Children()
    {
        std::vector<char> states;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString& entry : entries) {
            long parent = 0;
            const char state = StateOf(entry.toStdString(), &parent);
            if (state != 0 && parent == ::getpid()) {
                states.push_back(state);
            }
        }
        return states;
    }

    // The state letter of process `pid` and its parent; 0 when there is none.
    static char StateOf(const std::string& pid, long* parent = nullptr)
    {
        std::ifstream stat("/proc/" + pid + "/stat");
        std::string line;
        std::getline(stat, line);
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const std::size_t nameEnd = line.rfind(')');
        char state = 0;
        long parentPid = 0;
        if (nameEnd == std::string::npos ||
            std::sscanf(line.c_str() + nameEnd + 1, " %c %ld", &state, &parentPid) != 2) {
            return 0;
        }
        if (parent != nullptr) {
            *parent = parentPid;
        }
        return state;
    }

    static int OpenFds()
    {
        return static_cast<int>(QDir(QStringLiteral("/proc/self/fd"))
                                    .entryList(QDir::NoDotAndDotDot | QDir::System)
                                    .size());
    }

    // Resident memory once the allocator has handed back what it holds free:
    // what stays is what the program keeps, not the heap's high-water mark
    // of two command windows open at once.
    static long RssKb()
    {
        ::malloc_trim(0);
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmRSS:", 0) == 0) {
                return std::stol(line.substr(6));
            }
        }
        return 0;
    }

private:
    static int CommandWindowCount()
    {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            count += qobject_cast<CommandWindow*>(widget) != nullptr ? 1 : 0;
        }
        return count;
    }

    std::vector<pid_t> JobPids() const
    {
        std::vector<pid_t> pids;
        std::ifstream file(m_bin.filePath("pids").toStdString());
        for (long pid = 0; file >> pid;) {
            pids.push_back(static_cast<pid_t>(pid));
        }
        return pids;
    }

    // Starts job `job` and waits until its avrdude runs (`holds`) or until its
    // notice is back and the script waits at the pause.
    bool RunJob(int job, bool holds)
    {
        const int notices = m_running->Messages()->Count(WM_JOB_DONE);
        // A job that holds is still running when the next one starts: that
        // one asks to stop it, and is told Yes.
        const ModalBoxCatcher stopIt(QMessageBox::Yes);
        m_running->Window()->RunAvrdude(JobRecord{}, holds ? "hold" : "-e");
        if (holds) {
            return QTest::qWaitFor([&] { return static_cast<int>(JobPids().size()) == job + 1; },
                                   10000);
        }
        return QTest::qWaitFor(
            [&] { return m_running->Messages()->Count(WM_JOB_DONE) == notices + 1; }, 10000);
    }

    QTemporaryDir m_programDir;
    QTemporaryDir m_bin;
    QByteArray m_savedPath;
    std::unique_ptr<RunningWindow> m_running;
};
