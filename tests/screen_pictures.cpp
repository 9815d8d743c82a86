// The picture work of the end-to-end tests that read the screen from screenshots (the
// Wayland compositor's, the browser's):
//   screen_pictures expected OUT.png STEP...     the drawing area after the commands, each
//                                                 "create" (10 rectangles), "create=N",
//                                                 "overlap" or "delete", and "N", the area
//                                                 the caption then shows: worked out by the
//                                                 plain reference, not by the program's scene
//   screen_pictures scaled IN.png OUT.png K      IN with each pixel K x K pixels, as a
//                                                 screen of K device pixels per pixel shows it
//   screen_pictures reading SCREEN.png X Y W H OUT.png
//                                                 that part of SCREEN as a text reader
//                                                 takes it best: dark on light, 4 x the size
//   screen_pictures find SCREEN.png PART.png     "X Y" where PART lies in SCREEN pixel for
//                                                 pixel; exit 1 where it lies nowhere
//   screen_pictures changed BEFORE.png AFTER.png
//                                                 "X Y W H" of the smallest rectangle
//                                                 around every pixel that differs; exit 1
//                                                 where nothing differs
//   screen_pictures shares SCREEN.png X Y W H   "LIGHT DARK": its light and dark pixels
//                                                 per thousand, in that part of SCREEN
//   screen_pictures window OUT.png              shows a window of a picture that no other
//                                                 window shows, saved to OUT.png, until ended
// Exit 2 on a wrong command line or a picture that cannot be read or written.

#include "expectedpicture.h"
#include "layout.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRasterWindow>
#include <QTextStream>
#include <cstdint>
#include <cstring>

namespace {

constexpr QRect DrawingArea = Layout::ImagePaint;
constexpr int Usage = 2;

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QImage load(const QString& path)
{
    QImage image(path);
    if (image.isNull())
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

int expected(const QString& path, const QStringList& steps)
{
    ExpectedPicture expected;
    std::int64_t caption = 0; // a create leaves it as it was
    for (const QString& step : steps) {
        if (step == u"create") {
            expected.create(10);
        } else if (step.startsWith(u"create=")) {
            bool number = false;
            const int count = step.mid(7).toInt(&number);
            if (!number || count < 1)
                return Usage;
            expected.create(count);
        } else if (step == u"overlap") {
            caption = expected.overlap();
        } else if (step == u"delete") {
            expected.remove();
            caption = 0;
        } else {
            return Usage;
        }
    }
    if (!expected.image().save(path))
        return Usage;
    out() << caption << Qt::endl;
    return 0;
}

bool rowsMatch(const QImage& screen, const QImage& part, int x, int y)
{
    const auto bytes = static_cast<std::size_t>(part.width()) * sizeof(QRgb);
    for (int row = 0; row < part.height(); ++row)
        if (std::memcmp(screen.constScanLine(y + row) + x * sizeof(QRgb), part.constScanLine(row),
                        bytes) != 0)
            return false;
    return true;
}

int find(const QImage& screen, const QImage& part)
{
    for (int y = 0; y + part.height() <= screen.height(); ++y)
        for (int x = 0; x + part.width() <= screen.width(); ++x)
            if (rowsMatch(screen, part, x, y)) {
                out() << x << ' ' << y << Qt::endl;
                return 0;
            }
    return 1;
}

// Light: the background of a dialog or button; dark: the text on it.
struct Shares {
    int light = 0, dark = 0; // per thousand
};

Shares sharesOf(const QImage& image, const QRect& part)
{
    qint64 light = 0, dark = 0;
    const QRect inside = part & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            light += grey >= 200;
            dark += grey < 100;
        }
    const qint64 all = qint64{part.width()} * part.height();
    if (all == 0)
        return {};
    return {int(light * 1000 / all), int(dark * 1000 / all)};
}

int changed(const QImage& before, const QImage& after)
{
    if (before.size() != after.size())
        return Usage;
    QRect region;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                region |= QRect(x, y, 1, 1);
    if (region.isEmpty())
        return 1;
    out() << region.x() << ' ' << region.y() << ' ' << region.width() << ' ' << region.height()
          << Qt::endl;
    return 0;
}

// Magenta and cyan stripes: nothing else on the test's screen has them.
class Marker : public QRasterWindow {
public:
    static QImage picture()
    {
        QImage image(120, 90, QImage::Format_RGB32);
        QPainter painter(&image);
        for (int x = 0; x < image.width(); x += 10)
            painter.fillRect(x, 0, 10, image.height(), (x / 10) % 2 ? Qt::cyan : Qt::magenta);
        return image;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, picture());
    }
};

int window(int argc, char** argv, const QString& path)
{
    QGuiApplication application(argc, argv);
    if (!Marker::picture().save(path))
        return Usage;
    Marker marker;
    marker.setTitle(QStringLiteral("marker"));
    marker.resize(Marker::picture().size());
    marker.setMinimumSize(marker.size());
    marker.setMaximumSize(marker.size());
    marker.show();
    return application.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString command = arguments.value(0);
    if (command == u"expected" && arguments.size() >= 2)
        return expected(arguments[1], arguments.mid(2));
    if (command == u"scaled" && arguments.size() == 4) {
        const QImage in = load(arguments[1]);
        const int factor = arguments[3].toInt();
        if (in.isNull() || factor < 1)
            return Usage;
        return in.scaled(in.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                       .save(arguments[2])
                   ? 0
                   : Usage;
    }
    if (command == u"reading" && arguments.size() == 7) {
        const QImage screen = load(arguments[1]);
        if (screen.isNull())
            return Usage;
        QImage part = screen.copy(arguments[2].toInt(), arguments[3].toInt(), arguments[4].toInt(),
                                  arguments[5].toInt());
        part.invertPixels();
        return part.scaled(part.size() * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .save(arguments[6])
                   ? 0
                   : Usage;
    }
    if (command == u"window" && arguments.size() == 2)
        return window(argc, argv, arguments[1]);
    if (command == u"find" && arguments.size() == 3) {
        const QImage screen = load(arguments[1]), part = load(arguments[2]);
        return screen.isNull() || part.isNull() ? Usage : find(screen, part);
    }
    if (command == u"changed" && arguments.size() == 3) {
        const QImage before = load(arguments[1]), after = load(arguments[2]);
        return before.isNull() || after.isNull() ? Usage : changed(before, after);
    }
    if (command == u"shares" && arguments.size() == 6) {
        const QImage screen = load(arguments[1]);
        if (screen.isNull())
            return Usage;
        const QRect part(arguments[2].toInt(), arguments[3].toInt(), arguments[4].toInt(),
                         arguments[5].toInt());
        const Shares shares = sharesOf(screen, part);
        out() << shares.light << ' ' << shares.dark << Qt::endl;
        return 0;
    }
    QTextStream(stderr)
        << "usage: screen_pictures expected|scaled|reading|find|changed|shares|window ...\n";
    return Usage;
}
