#pragma once

#include <QByteArray>

// An environment variable set while this lives, then as it was before,
// unset if it was.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const QByteArray& value) : m_name(name), m_saved(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_saved.isNull()) {
            qunsetenv(m_name);
        } else {
            qputenv(m_name, m_saved);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    QByteArray m_saved;
};
