#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

// Closes every message box that opens while it watches, recording its caption,
// text, icon, modality and owner, so that code which shows modal boxes can run in a test.
class ModalBoxCatcher : public QObject
{
public:
    struct Box
    {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        Qt::WindowModality modality;
        QWidget* owner;
    };

    ModalBoxCatcher()
    {
        connect(&m_poll, &QTimer::timeout, this, &ModalBoxCatcher::CloseOpenBox);
        m_poll.start(5);
    }

    const std::vector<Box>& Boxes() const { return m_boxes; }

private:
    void CloseOpenBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        m_boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->windowModality(),
                           box->parentWidget()});
        box->accept();
    }

    QTimer m_poll;
    std::vector<Box> m_boxes;
};
