#pragma once

#include "platform/posted_message.h"

#include <QObject>
#include <QtGlobal>

#include <vector>

// Records the window messages that reach an object, in arrival order. A
// recorder that keeps them handles them itself: the object never acts on them.
class MessageRecorder : public QObject
{
public:
    struct Record
    {
        int message;
        quintptr wParam;
        qintptr lParam;
    };

    explicit MessageRecorder(QObject* target, bool keep = false) : m_keep(keep)
    {
        target->installEventFilter(this);
    }

    int Count(int message) const
    {
        int n = 0;
        for (const Record& r : m_records) {
            n += r.message == message ? 1 : 0;
        }
        return n;
    }
    const std::vector<Record>& Records() const { return m_records; }
    void Clear() { m_records.clear(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (const auto* message = dynamic_cast<const PostedMessage*>(event)) {
            m_records.push_back({message->Message(), message->WParam(), message->LParam()});
            return m_keep;
        }
        return false;
    }

private:
    bool m_keep;
    std::vector<Record> m_records;
};
