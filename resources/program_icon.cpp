#include "resources/program_icon.h"

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <vector>

// Static resources of a static library must be registered by hand, and the
// macro may not stand in a namespace.
static void RegisterIconResource()
{
    Q_INIT_RESOURCE(korvel_icon);
}

namespace {

// The icon's pictures, drawn from korvel.svg at build time, read once. Up to
// 128 pixels: a larger size is read for every start and asked for by few.
const std::vector<QImage>& IconImages()
{
    static const std::vector<QImage> images = [] {
        RegisterIconResource();
        std::vector<QImage> read;
        for (const int size : {16, 24, 32, 48, 64, 128}) {
            // Read as PNG outright: a reader that guesses the format first
            // loads every image plugin (and the SVG library with one of them)
            // to ask it.
            QImageReader reader(QStringLiteral(":/korvel/korvel-%1.png").arg(size), "png");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            if (!image.isNull()) {
                read.push_back(image);
            }
        }
        return read;
    }();
    return images;
}

} // namespace

QIcon ProgramIcon()
{
    QIcon icon;
    for (const QImage& image : IconImages()) {
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
