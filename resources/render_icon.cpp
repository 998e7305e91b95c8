// Run at build time: draws the program icon's SVG as PNG files of the sizes a
// window manager and the dialogs ask for, so that the program itself needs no
// SVG plugin (and loads none) to show its icon.
//
//   render_icon <icon.svg> <output folder> <size>...
//
// writes <output folder>/korvel-<size>.png for each size. Fails when the SVG
// cannot be drawn (no SVG icon plugin at build time), rather than leave blank
// pictures behind.

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: render_icon <icon.svg> <output folder> <size>...\n");
        return 2;
    }
    const QIcon icon(arguments.at(1));
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        const int size = arguments.at(i).toInt();
        const QImage image = icon.pixmap(size, size).toImage();
        if (size <= 0 || image.size() != QSize(size, size)) {
            std::fprintf(stderr, "render_icon: cannot draw %s at %d pixels\n",
                         qPrintable(arguments.at(1)), size);
            return 1;
        }
        const QString path = QStringLiteral("%1/korvel-%2.png").arg(arguments.at(2)).arg(size);
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
