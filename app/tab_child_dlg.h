#pragma once

#include <QPointer>
#include <QPointF>
#include <QWidget>

// One page of the tab host, built from a dialog template. A page has no
// command handlers: every left-button release over it or a control on it is
// forwarded to the main window as WM_PAGE_CLICK, and Enter and Escape close
// nothing. A button pressed from the keyboard or by a screen reader is
// forwarded the same way.
class PageKeyboard;

class CTabChildDlg : public QWidget
{
    Q_OBJECT

public:
    explicit CTabChildDlg(QWidget* tabCtrl);
    ~CTabChildDlg() override;

    // Creates the page's controls from the template, hidden. False for an
    // unknown template.
    bool Create(int templateId);

    QWidget* GetDlgItem(int id) const;

    // The first control that the Tab key stops at, or nullptr.
    QWidget* FirstTabStop() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool OnInitDialog();
    void OnOK() {}
    void OnCancel() {}
    void PreTranslateMessage(QWidget* target, QEvent* event);
    void WatchTree(QObject* object);
    QWidget* MainWindow() const;

    // The last release seen, so that a release that Qt passes on from an
    // ignoring control to the page is not taken for a release of its own.
    QPointer<QWidget> m_lastTarget;
    PageKeyboard* m_keyboard = nullptr;
    quint64 m_lastTimestamp = 0;
    QPointF m_lastPosition;
};
