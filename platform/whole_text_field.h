#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QLineEdit;
class QWidget;

// Makes a long text readable in a box of fixed width: while the box has no
// focus it shows the text's tail (a file's name, a port's last part), and its
// tooltip and accessible description give the whole text. Owned by the
// window whose boxes it watches.
class WholeTextField : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Watches `field`; `box` (the field itself, or the combo box it belongs
    // to) gets the tooltip and the description, after its own description.
    void Attach(QLineEdit* field, QWidget* box);

    // A line that `box` shows after the whole text, in its tooltip and its
    // description; empty for none.
    void SetNote(const QWidget* box, const QString& note);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched
    {
        QPointer<QLineEdit> field;
        QPointer<QWidget> box;
        QString ownDescription;
        QString note;
    };

    void Show(const Watched& watched) const;

    std::vector<Watched> m_watched;
};
