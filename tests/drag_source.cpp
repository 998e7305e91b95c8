// A stand-in file manager for the desktop tests: a small window at the given
// screen position that starts a drag of the given URLs when pressed, as a
// file manager does (another process, the X drag-and-drop protocol), and
// prints the action the drop ended with: "dropped 1" for a copy, "dropped 0"
// for a refused drop.

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cstdio>

namespace {

class DragSource : public QLabel
{
public:
    DragSource(QList<QUrl> urls) : QLabel(QStringLiteral("files")), m_urls(std::move(urls)) {}

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        data->setUrls(m_urls);
        // Kept until the process ends: the drop target reads the data after
        // exec() has returned here.
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        std::printf("dropped %d\n", static_cast<int>(action));
        std::fflush(stdout);
    }

private:
    QList<QUrl> m_urls;
};

} // namespace

// drag_source X Y URL...
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 4) {
        return 2;
    }
    QList<QUrl> urls;
    for (int i = 3; i < argc; ++i) {
        const QString url = QString::fromLocal8Bit(argv[i]);
        urls << (url.startsWith('/') ? QUrl::fromLocalFile(url) : QUrl(url));
    }
    DragSource source(urls);
    source.setWindowTitle(QStringLiteral("drag source"));
    source.setFixedSize(120, 80);
    source.move(std::atoi(argv[1]), std::atoi(argv[2]));
    source.show();
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
