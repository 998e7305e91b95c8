// The main window's tab captions and the command window under the desktop's
// look. CTest runs this suite under several looks (the default, the Windows
// style, qt6ct with and without a dark Fusion palette, a scale factor of 2),
// each set by the environment as a user sets it.

#include "app/main_dlg.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "platform/group_frame.h"
#include "platform/terminal_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Pixels of text stand out from the background by this much luminance.
constexpr int kInkContrast = 60;
// A tab's frame and shadow lie this near its edges; its caption further in.
constexpr int kFrameInset = 4;

int Luminance(QRgb pixel)
{
    return qGray(pixel);
}

// The width, in device pixels, of the ink in columns `left` to `right` of
// rows `top` to `bottom`: columns where a pixel differs from the background
// of its own row, taken at `backgroundColumn`.
int InkWidth(const QImage& image, int left, int right, int top, int bottom, int backgroundColumn)
{
    std::optional<int> first;
    int last = 0;
    for (int x = left; x <= right; ++x) {
        for (int y = top; y <= bottom; ++y) {
            const int background = Luminance(image.pixel(backgroundColumn, y));
            if (qAbs(Luminance(image.pixel(x, y)) - background) > kInkContrast) {
                if (!first) {
                    first = x;
                }
                last = x;
                break;
            }
        }
    }
    return first ? last - *first + 1 : 0;
}

// The ink width of `text` drawn whole in `font`, in `colour` on `background`.
int WholeInkWidth(const QString& text, const QFont& font, const QColor& colour,
                  const QColor& background, qreal ratio)
{
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(text) + 20, metrics.height() + 8);
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    painter.end();
    return InkWidth(image, 0, image.width() - 1, 0, image.height() - 1, 0);
}

// A control as a failure names it: its kind, its text or name, its place.
QString Described(const QWidget* control)
{
    QString text = control->accessibleName();
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        text = label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        text = button->text();
    }
    const QRect place = control->geometry();
    return QString("%1 \"%2\" at %3,%4 %5x%6")
        .arg(control->metaObject()->className(), text)
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height());
}

// Shows `widget` and gives the desktop theme its moment: a theme applies its
// settings once the event loop runs. False when the window never shows.
bool ShowThemed(QWidget& widget)
{
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget)) {
        return false;
    }
    QTest::qWait(200);
    return true;
}

} // namespace

class ThemeTest : public QObject
{
    Q_OBJECT

private slots:
    void tabCaptionsShowWhole();
    void pageControlsFitAndStayApart();
    void commandWindowFollowsTheDesktop();
};

void ThemeTest::tabCaptionsShowWhole()
{
    QTemporaryDir dir;
    CMainDlg window(nullptr, dir.path().toStdString() + "/");
    window.Create();
    QVERIFY(ShowThemed(window));
    QTabBar* bar = window.TabCtrl()->TabBar();
    QVERIFY(bar->geometry().right() < window.TabCtrl()->width());
    const QImage image = bar->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    for (int index = 0; index < bar->count(); ++index) {
        const QString caption = bar->tabText(index);
        // Inside the tab's frame and its shadow, on the rows of its caption.
        const QRect tab = bar->tabRect(index);
        const QFontMetrics metrics(bar->font());
        const int middle = qRound(tab.center().y() * ratio);
        const int half = qRound(metrics.height() * ratio / 2);
        const int left = qRound((tab.left() + kFrameInset) * ratio);
        const int right = qRound((tab.right() - kFrameInset) * ratio);
        const int shown = InkWidth(image, left, right, middle - half, middle + half, left);
        const QColor background = QColor::fromRgb(image.pixel(left, middle));
        const int whole = WholeInkWidth(
            caption, bar->font(), bar->palette().color(QPalette::WindowText), background, ratio);
        QVERIFY2(whole > 0, qPrintable(caption));
        QVERIFY2(qAbs(shown - whole) <= qCeil(ratio),
                 qPrintable(QString("%1: %2 pixels of ink shown, %3 whole")
                                .arg(caption)
                                .arg(shown)
                                .arg(whole)));
    }
}

void ThemeTest::pageControlsFitAndStayApart()
{
    QTemporaryDir dir;
    CMainDlg window(nullptr, dir.path().toStdString() + "/");
    window.Create();
    QVERIFY(ShowThemed(window));
    for (int index = 0; index < window.TabCtrl()->PageCount(); ++index) {
        const CTabChildDlg* page = window.TabCtrl()->GetPage(index);
        QList<const QWidget*> controls;
        for (const QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(page)) {
                controls << child;
            }
        }
        // Every control whole on its page, under the tab row and inside the
        // tab control's frame.
        for (const QWidget* control : controls) {
            QVERIFY2(page->rect().contains(control->geometry()),
                     qPrintable(QString("page %1: %2 outside %3x%4")
                                    .arg(index)
                                    .arg(Described(control))
                                    .arg(page->width())
                                    .arg(page->height())));
        }
        // No control over another; group frames are drawn behind theirs.
        for (qsizetype a = 0; a < controls.size(); ++a) {
            for (qsizetype b = a + 1; b < controls.size(); ++b) {
                if (qobject_cast<const GroupFrame*>(controls[a]) != nullptr ||
                    qobject_cast<const GroupFrame*>(controls[b]) != nullptr) {
                    continue;
                }
                QVERIFY2(!controls[a]->geometry().intersects(controls[b]->geometry()),
                         qPrintable(QString("page %1: %2 over %3")
                                        .arg(index)
                                        .arg(Described(controls[a]), Described(controls[b]))));
            }
        }
    }
}

void ThemeTest::commandWindowFollowsTheDesktop()
{
    TerminalView terminal;
    terminal.resize(400, 200);
    terminal.Feed("avrdude: 1 2 3\r\n");
    QVERIFY(ShowThemed(terminal));
    // A fixed-pitch font, whatever the theme calls its fixed font.
    QVERIFY2(QFontInfo(terminal.font()).fixedPitch(), qPrintable(terminal.font().toString()));
    // The desktop's colours for text, background and selection.
    const QPalette desktop = QApplication::palette(&terminal);
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::Base, QPalette::Highlight, QPalette::HighlightedText}) {
        QCOMPARE(terminal.palette().color(role), desktop.color(role));
    }
    const QImage screen = terminal.viewport()->grab().toImage();
    const QPoint blank(screen.width() - 10, screen.height() - 10);
    QCOMPARE(QColor(screen.pixel(blank)), desktop.color(QPalette::Base));
}

QTEST_MAIN(ThemeTest)
#include "test_theme.moc"
