#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <vector>

// Closes every message box that opens while it watches, recording its caption,
// text and icon, so that code which shows modal boxes can run in a test. A box
// that has the button `answer` is closed by a click on it.
class ModalBoxCatcher : public QObject
{
public:
    struct Box
    {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton escapeButton;
        Qt::WindowModality modality;
        QWidget* owner;
    };

    explicit ModalBoxCatcher(QMessageBox::StandardButton answer = QMessageBox::NoButton)
        : m_answer(answer)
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
        m_boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                           box->standardButton(box->defaultButton()),
                           box->standardButton(box->escapeButton()), box->windowModality(),
                           box->parentWidget()});
        if (QAbstractButton* button = box->button(m_answer)) {
            button->click();
        } else {
            box->accept();
        }
    }

    QMessageBox::StandardButton m_answer;
    QTimer m_poll;
    std::vector<Box> m_boxes;
};
