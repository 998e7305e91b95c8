#pragma once

#include <QWidget>

#include <vector>

class CTabChildDlg;
class QTabBar;

// The tab control of the main window: one row of tabs over a frame, and one
// page (a child dialog built from a template) per tab, of which it shows the
// one whose tab is selected. It owns its pages.
class CTabDlgCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CTabDlgCtrl(QWidget* parent = nullptr);
    ~CTabDlgCtrl() override;

    void AddPage(const char* caption, unsigned templateId);
    void ShowPage(int index);
    CTabChildDlg* GetPage(int index) const;
    QWidget* GetPageItem(int index, int id) const;

    QTabBar* TabBar() const { return m_tabBar; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSelChange(int index);
    // Ctrl+Tab and the other keys that change pages from anywhere in the
    // window.
    void AddPageKeys();
    void StepPage(int step);
    QRect TabItemRect(int index) const;

    QTabBar* m_tabBar;
    std::vector<CTabChildDlg*> m_pages;
};
