#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A home folder of the test's own, HOME while this lives: nothing a test
// does reaches the user's own.
class TemporaryHome
{
public:
    TemporaryHome() : m_savedHome(qgetenv("HOME")) { qputenv("HOME", m_home.path().toLocal8Bit()); }
    ~TemporaryHome()
    {
        if (m_savedHome.isNull()) {
            qunsetenv("HOME");
        } else {
            qputenv("HOME", m_savedHome);
        }
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    QString Path() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
    QByteArray m_savedHome;
};
