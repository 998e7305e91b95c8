#pragma once

#include "scoped_variable.h"

#include <QString>
#include <QTemporaryDir>

// A home folder of the test's own, HOME while this lives: nothing a test
// does reaches the user's own.
class TemporaryHome
{
public:
    QString Path() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
    ScopedVariable m_variable{"HOME", m_home.path().toLocal8Bit()};
};
