// The picture work of the browser's tests, which read the screen from its screenshots:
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
//   screen_pictures shares SCREEN.png X Y W H   "LIGHT DARK": its light and dark pixels
//                                                 per thousand, in that part of SCREEN
// Exit 2 on a wrong command line or a picture that cannot be read or written.

#include "expectedpicture.h"
#include "screenpicture.h"

#include <QImage>
#include <QTextStream>
#include <cstdint>

namespace {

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
    if (command == u"find" && arguments.size() == 3) {
        const QImage screen = load(arguments[1]), part = load(arguments[2]);
        if (screen.isNull() || part.isNull())
            return Usage;
        const auto found = findPicture(screen, part);
        if (!found)
            return 1;
        out() << found->x() << ' ' << found->y() << Qt::endl;
        return 0;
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
    QTextStream(stderr) << "usage: screen_pictures expected|scaled|reading|find|shares ...\n";
    return Usage;
}
