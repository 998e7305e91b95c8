// The program icon: drawn in every size that a window manager or a dialog
// asks for, from PNG files made at build time, with no SVG plugin loaded.

#include "resources/program_icon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <fstream>
#include <string>

namespace {

// Whether a library whose file name holds `name` is mapped into this process.
bool LibraryLoaded(const std::string& name)
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Whether some pixel of the picture is drawn (not fully transparent).
bool HasDrawnPixels(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class ProgramIconTest : public QObject
{
    Q_OBJECT

private slots:
    void drawnInEverySizeWithoutTheSvgPlugin_data();
    void drawnInEverySizeWithoutTheSvgPlugin();
};

void ProgramIconTest::drawnInEverySizeWithoutTheSvgPlugin_data()
{
    QTest::addColumn<int>("size");
    // The sizes made at build time, and two between them that are scaled.
    for (const int size : {16, 20, 24, 32, 48, 64, 100, 128}) {
        QTest::addRow("%d", size) << size;
    }
}

void ProgramIconTest::drawnInEverySizeWithoutTheSvgPlugin()
{
    QFETCH(int, size);
    const QIcon icon = ProgramIcon();
    QVERIFY(!icon.isNull());
    const QPixmap pixmap = icon.pixmap(size, size);
    QCOMPARE(pixmap.size(), QSize(size, size));
    QVERIFY(HasDrawnPixels(pixmap.toImage()));
    QVERIFY(!LibraryLoaded("qsvgicon"));
    QVERIFY(!LibraryLoaded("libQt6Svg"));
}

QTEST_MAIN(ProgramIconTest)
#include "test_program_icon.moc"
