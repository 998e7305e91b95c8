#pragma once

#include <QWidget>

// A group box drawn as a Windows dialog draws one: an etched frame whose top
// edge runs through the middle of the title, the title on that edge. It only
// frames: the controls it surrounds are its siblings, and mouse input passes
// through it to the dialog.
class GroupFrame : public QWidget
{
    Q_OBJECT

public:
    GroupFrame(const QString& title, QWidget* parent);

    QString Title() const { return m_title; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};
