// The window, headless: start-up state, layout, captions, commands, keys and mouse, focus,
// accessibility, and failures inside a command.

#include "addressspace.h"
#include "application.h"
#include "contrast.h"
#include "failingnew.h"
#include "imagecontrol.h"
#include "layoutgeometry.h"
#include "mainwindow.h"
#include "memoryreserve.h"
#include "pixelcolor.h"
#include "reference.h"
#include "reserveparts.h"
#include "sanitizers.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

constexpr QRgb Black = toPixel(Colors::Black); // the form's
constexpr QRgb Background = toPixel(SceneColors::Background);
constexpr QRgb Frame = toPixel(SceneColors::Frame);
constexpr QRgb Overlap = toPixel(SceneColors::Overlap);

// Where the bar's style puts one of its parts now, in the bar's coordinates.
QRect partRect(const QScrollBar* bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

QPoint partOf(const QScrollBar* bar, QStyle::SubControl part)
{
    return partRect(bar, part).center();
}

struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Closes the next modal box as soon as it shows, and tells what it said.
void closeNextBox(SeenBox& seen)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = {box->windowTitle(), box->text(), box->icon()};
            box->accept();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// A widget whose first paint runs out of memory.
struct FailsFirstPaint : QWidget {
    int paints = 0;
    void paintEvent(QPaintEvent*) override
    {
        if (++paints == 1)
            throw std::bad_alloc();
    }
};

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private:
    TForm1* form = nullptr;

    template <class T> T* control(const char* name)
    {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QPushButton* button(const char* name) { return control<QPushButton>(name); }
    QString caption(const char* label) { return control<QLabel>(label)->text(); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    const Image& picture() { return control<ImageControl>("ImagePaint")->picture()->image(); }

    // Fills the list to its capacity with at least threshold bytes of rectangles, so that
    // the next create must grow it by more than that.
    void fillListToCapacity(std::size_t threshold)
    {
        const auto& scene = form->scene();
        control<QScrollBar>("ScrollBar_Numbers")->setValue(50);
        do
            click("Button_createRecht");
        while (scene.RechtList().size() * sizeof(TBaseRecht) < threshold ||
               scene.RechtList().size() < scene.RechtList().capacity());
    }

private slots:
    void init()
    {
        form = new TForm1;
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        // What a failure needs is made once the window shows, with no command asked for; the
        // box is named last. Waited for, so that it happens in no test's midst.
        QTRY_VERIFY(form->findChild<QMessageBox*>() &&
                    form->findChild<QMessageBox*>()->windowTitle() ==
                        QCoreApplication::applicationName());
    }

    void cleanup() { delete form; }

    void startUpState()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(caption("Label_Numbers"), QStringLiteral("10"));
        QCOMPARE(caption("Label_area"), QStringLiteral("0"));
        QCOMPARE(caption("Label1"), QStringLiteral("generate per Click: "));
        QCOMPARE(caption("Label2"), QStringLiteral("Überlagerungsfläche:"));
        QCOMPARE(button("Button_createRecht")->text(), QStringLiteral("Rechtecke erstellen"));
        QCOMPARE(button("Button_delete")->text(), QStringLiteral("Rechtecke löschen"));
        QCOMPARE(button("Button_Overlap")->text(), QStringLiteral("Überlagerungsflächen"));
        QCOMPARE(form->scene().Numbers(), 10);
        QVERIFY(form->scene().RechtList().empty());
        QVERIFY(form->scene().OverlapList().empty());
        QVERIFY(control<ImageControl>("ImagePaint")->picture() == nullptr);

        const Image& bitmap = form->scene().BitmapPaint().image();
        QCOMPARE(bitmap, Image(Layout::ImagePaint.width, Layout::ImagePaint.height, Black));
    }

    // What a failure needs is made after the first picture is on the screen, which it must
    // not delay, and whatever waits for that picture (the icon) hears of it: in that order,
    // from the window's own events.
    void preparationFollowsTheFirstPicture()
    {
        delete form;
        form = new TForm1;
        auto* client = form->widget();
        QVERIFY(client);
        struct Moments : QObject {
            TForm1* window;
            QStringList seen;
            bool hasBox() const { return window->findChild<QMessageBox*>() != nullptr; }
            // Installed after the window's own filter, so called before it.
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Paint && seen.isEmpty()) {
                    seen << (hasBox() ? "box before the first paint" : "first paint");
                    // Runs once the paint and whatever it did are over.
                    QTimer::singleShot(0, this, [this] {
                        seen << (hasBox() ? "box within the first paint" : "first paint done");
                    });
                }
                return QObject::eventFilter(watched, event);
            }
        } moments;
        moments.window = form;
        client->installEventFilter(&moments);
        connect(form, &TForm1::firstPictureShown, &moments,
                [&moments] { moments.seen << "first picture shown"; });
        form->show();
        QTRY_VERIFY2(moments.hasBox() && moments.seen.size() >= 3,
                     qPrintable(moments.seen.join(u',')));
        QCOMPARE(moments.seen,
                 (QStringList{"first paint", "first paint done", "first picture shown"}));
        // The box is named last, once all is made: as init waits for it.
        QTRY_COMPARE(form->findChild<QMessageBox*>()->windowTitle(),
                     QCoreApplication::applicationName());
    }

    // Qt ends a thread of its pool after half a minute idle, and a report that meets a
    // shortage would have to start one again without room. From the window's first idle
    // moment on, none expires.
    void paintThreadsNeverExpire()
    {
        QVERIFY2(QThreadPool::globalInstance()->expiryTimeout() < 0,
                 qPrintable(QString::number(QThreadPool::globalInstance()->expiryTimeout())));
    }

    void layoutKeepsItsPlaceWhenResized()
    {
        const QRect stored[] = {toQRect(Layout::ImagePaint), toQRect(Layout::Button_createRecht),
                                toQRect(Layout::Button_delete), toQRect(Layout::Button_Overlap),
                                toQRect(Layout::ScrollBar_Numbers)};
        const char* names[] = {"ImagePaint", "Button_createRecht", "Button_delete",
                               "Button_Overlap", "ScrollBar_Numbers"};
        for (QSize size : {toQSize(Layout::Window), QSize(900, 700), QSize(300, 200)}) {
            form->resize(size);
            QCoreApplication::processEvents();
            for (int i = 0; i < 5; ++i)
                QCOMPARE(control<QWidget>(names[i])->geometry(), stored[i]);
        }
        // Smaller than its controls: the window scrolls.
        QVERIFY(form->horizontalScrollBar()->isVisible());
        QVERIFY(form->verticalScrollBar()->isVisible());
    }

    void captionsFitWithoutTouchingTheirNeighbours()
    {
        for (const char* name : {"Button_createRecht", "Button_delete", "Button_Overlap"}) {
            QPushButton* b = button(name);
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <=
                         b->width() - Layout::ButtonBevelAndAir,
                     name);
        }
        auto* label1 = control<QLabel>("Label1");
        QVERIFY(label1->geometry().right() < control<QLabel>("Label_Numbers")->x());
        QVERIFY(label1->width() >= label1->fontMetrics().horizontalAdvance(label1->text()));
        auto* label2 = control<QLabel>("Label2");
        QVERIFY(label2->geometry().bottom() < control<QLabel>("Label_area")->y());
        QVERIFY(label2->geometry().right() <= button("Button_Overlap")->geometry().right());
    }

    // The form is black and its captions white in its own fonts, whole, and the count's bar
    // has arrows, whatever the application's style or style sheet.
    void readableUnderEveryStyle_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("styleSheet");
        QStringList styles = {"Fusion",
                              "Windows",
                              "Adwaita",
                              "Adwaita-Dark",
                              "Adwaita-HighContrast",
                              "Adwaita-HighContrastInverse"};
        for (const QString& key : QStyleFactory::keys())
            if (!styles.contains(key, Qt::CaseInsensitive))
                styles.append(key);
        for (const QString& style : styles)
            QTest::newRow(qPrintable(style)) << style << QString();
        const QString colours = QStringLiteral("QWidget { color: yellow; background: navy }");
        QTest::newRow("style sheet, colours only") << QStringLiteral("Fusion") << colours;
        QTest::newRow("style sheet over Adwaita") << QStringLiteral("Adwaita") << colours;
        // A sheet's font must not undo the fitted one, nor its colours leave text as light as
        // what is behind it.
        const QString large = QStringLiteral("* { font-size: 24px; }");
        const QString light = QStringLiteral("QWidget { color: #f8f8f8; background: #fff }");
        QTest::newRow("style sheet, large font") << QStringLiteral("Fusion") << large;
        QTest::newRow("style sheet, whole font")
            << QStringLiteral("Fusion")
            << QStringLiteral("QPushButton, QLabel { font: bold italic 20px serif; }");
        QTest::newRow("style sheet, light colours") << QStringLiteral("Fusion") << light;
        QTest::newRow("style sheet, light colours over Windows")
            << QStringLiteral("Windows") << light;
        QTest::newRow("style sheet, light text only")
            << QStringLiteral("Fusion") << QStringLiteral("* { color: #eee; }");
    }

    void readableUnderEveryStyle()
    {
        QFETCH(QString, style);
        QFETCH(QString, styleSheet);
        if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive))
            QSKIP(qPrintable(style + QStringLiteral(" is not installed (Debian: adwaita-qt6)")));
        const QString before = QApplication::style()->name();
        const auto restore = qScopeGuard([&] {
            qApp->setStyleSheet(QString());
            QApplication::setStyle(before);
        });
        QApplication::setStyle(style);
        qApp->setStyleSheet(styleSheet);
        delete form;
        form = new TForm1;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));

        QWidget* client = form->widget();
        QVERIFY2(client->font().pixelSize() > 0, "the font the window chose, in pixels");
        // As the screen shows it: the window with whatever its style paints behind the form.
        const QImage seen =
            form->grab(QRect(client->mapTo(form, QPoint(0, 0)), client->size())).toImage();
        for (const QPoint at : {QPoint(2, 2), toQRect(Layout::ImagePaint).center(),
                                QPoint(toQRect(Layout::Button_delete).center().x(), 300)})
            QCOMPARE(seen.pixel(at), Black);

        for (auto* label : client->findChildren<QLabel*>()) {
            const QString name = label->objectName();
            QCOMPARE(label->font(), client->font());
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(name));
            // The background around the text is the form's, and the text stands out on it.
            const QImage caption = seen.copy(label->geometry());
            const double strongest = strongestContrast(caption, Black);
            QCOMPARE(caption.pixel(caption.width() - 1, 0), Black);
            QVERIFY2(strongest >= 7, qPrintable(name + QStringLiteral(": %1").arg(strongest)));
        }
        auto* label1 = control<QLabel>("Label1");
        QVERIFY(label1->geometry().right() < control<QLabel>("Label_Numbers")->x());

        for (const char* name : {"Button_createRecht", "Button_delete", "Button_Overlap"}) {
            QPushButton* b = button(name);
            QCOMPARE(b->font(), client->font());
            QStyleOptionButton option;
            option.initFrom(b);
            option.text = b->text();
            const QRect room =
                b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= room.width(), name);
            // Within the text's own place, which the focus frame surrounds.
            const QRect text =
                b->style()->itemTextRect(b->fontMetrics(), room, Qt::AlignCenter, true, b->text());
            QVERIFY2(readableText(b->grab().toImage().copy(text)), name);
        }
        // So is the error box, made ahead and hidden until a command fails.
        QTRY_VERIFY(form->findChild<QMessageBox*>());
        auto* box = form->findChild<QMessageBox*>();
        box->ensurePolished();
        box->adjustSize();
        const QImage boxPicture = box->grab().toImage();
        for (QWidget* part : box->findChildren<QWidget*>()) {
            const bool text =
                (qobject_cast<QLabel*>(part) && !static_cast<QLabel*>(part)->text().isEmpty()) ||
                qobject_cast<QPushButton*>(part);
            if (text && part->isVisibleTo(box))
                QVERIFY2(readableText(
                             boxPicture.copy(QRect(part->mapTo(box, QPoint(0, 0)), part->size()))),
                         qPrintable(part->objectName() + u' ' + part->metaObject()->className()));
        }

        auto* bar = control<QScrollBar>("ScrollBar_Numbers");
        QVERIFY(!partRect(bar, QStyle::SC_ScrollBarSubLine).isEmpty());
        QVERIFY(!partRect(bar, QStyle::SC_ScrollBarAddLine).isEmpty());
    }

    void commandsRunThroughFourSteps()
    {
        const auto& scene = form->scene();
        click("Button_createRecht");
        click("Button_Overlap");
        QCOMPARE(scene.RechtList().size(), 10u);
        QCOMPARE(scene.OverlapList().size(), 3u);
        QCOMPARE(caption("Label_area"), QStringLiteral("1307"));
        QCOMPARE(picture(), scene.BitmapPaint().image());
        QCOMPARE(picture().pixel(145, 60), Overlap); // inside the overlap (139, 49)-(158, 82)

        click("Button_createRecht"); // old overlaps and sum stay
        QCOMPARE(scene.RechtList().size(), 20u);
        QCOMPARE(scene.OverlapList().size(), 3u);
        QCOMPARE(caption("Label_area"), QStringLiteral("1307"));
        QCOMPARE(picture().pixel(145, 60), Overlap);

        click("Button_Overlap");
        QCOMPARE(scene.OverlapList().size(), 17u);
        QCOMPARE(caption("Label_area"), QString::number(scene.CalcArea()));
        QVERIFY(scene.CalcArea() > 1307);

        click("Button_delete");
        QVERIFY(scene.RechtList().empty());
        QVERIFY(scene.OverlapList().empty());
        QCOMPARE(caption("Label_area"), QStringLiteral("0"));
        QCOMPARE(picture().pixel(0, 0), Frame);
        QCOMPARE(picture().pixel(1, 1), Background);
        QCOMPARE(picture().pixel(145, 60), Background);

        click("Button_createRecht");
        click("Button_Overlap");
        QCOMPARE(scene.OverlapList().size(), 6u);
        QCOMPARE(picture(), scene.BitmapPaint().image());
    }

    void overlapTwiceGivesTheSameSum()
    {
        click("Button_createRecht");
        click("Button_createRecht");
        click("Button_Overlap");
        const QString first = caption("Label_area");
        click("Button_Overlap");
        QCOMPARE(caption("Label_area"), first);
        QCOMPARE(form->scene().OverlapList().size(), 17u);
    }

    void deleteRightAfterStartUpIsAllBlack()
    {
        click("Button_delete");
        QCOMPARE(caption("Label_area"), QStringLiteral("0"));
        QCOMPARE(picture(), Image(Layout::ImagePaint.width, Layout::ImagePaint.height, Black));
    }

    void scrollBarKeys_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("right") << 10 << int(Qt::Key_Right) << 11;
        QTest::newRow("left") << 10 << int(Qt::Key_Left) << 9;
        QTest::newRow("down") << 10 << int(Qt::Key_Down) << 11;
        QTest::newRow("up") << 10 << int(Qt::Key_Up) << 9;
        QTest::newRow("page down") << 10 << int(Qt::Key_PageDown) << 11;
        QTest::newRow("page up") << 10 << int(Qt::Key_PageUp) << 9;
        QTest::newRow("home") << 10 << int(Qt::Key_Home) << 1;
        QTest::newRow("end") << 10 << int(Qt::Key_End) << 50;
        QTest::newRow("left at 1") << 1 << int(Qt::Key_Left) << 1;
        QTest::newRow("right at 50") << 50 << int(Qt::Key_Right) << 50;
    }

    void scrollBarKeys()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        auto* bar = control<QScrollBar>("ScrollBar_Numbers");
        bar->setValue(start);
        bar->setFocus();
        QSignalSpy changes(bar, &QScrollBar::valueChanged);
        QTest::keyClick(bar, Qt::Key(key));
        QCOMPARE(bar->value(), expected);
        QCOMPARE(changes.size(), expected == start ? 0 : 1);
        QCOMPARE(caption("Label_Numbers"), QString::number(expected));
        QCOMPARE(form->scene().Numbers(), expected);
    }

    void scrollBarMouseStepsByOne_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("step");
        const struct {
            const char* name;
            QStyle::SubControl part;
            int step;
        } parts[] = {{"track before the thumb", QStyle::SC_ScrollBarSubPage, -1},
                     {"track after the thumb", QStyle::SC_ScrollBarAddPage, +1},
                     {"left arrow", QStyle::SC_ScrollBarSubLine, -1},
                     {"right arrow", QStyle::SC_ScrollBarAddLine, +1}};
        const struct {
            const char* name;
            Qt::MouseButton button;
            Qt::KeyboardModifiers modifiers;
        } presses[] = {{"left", Qt::LeftButton, Qt::NoModifier},
                       {"middle", Qt::MiddleButton, Qt::NoModifier},
                       {"right", Qt::RightButton, Qt::NoModifier},
                       {"shift+left", Qt::LeftButton, Qt::ShiftModifier}};
        for (const auto& part : parts)
            for (const auto& press : presses)
                QTest::addRow("%s, %s", press.name, part.name)
                    << int(part.part) << int(press.button) << int(press.modifiers) << part.step;
    }

    void scrollBarMouseStepsByOne()
    {
        QFETCH(int, part);
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(int, step);
        auto* bar = control<QScrollBar>("ScrollBar_Numbers");
        bar->setValue(25); // room on both sides of the thumb
        QSignalSpy changes(bar, &QScrollBar::valueChanged);
        for (int press = 1; press <= 2; ++press) {
            QTest::mouseClick(bar, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers),
                              partOf(bar, QStyle::SubControl(part)));
            QCOMPARE(bar->value(), 25 + press * step);
            QCOMPARE(changes.size(), press);
        }
        QCOMPARE(caption("Label_Numbers"), QString::number(25 + 2 * step));
        QCOMPARE(QApplication::activePopupWidget(), nullptr); // no context menu
    }

    void scrollBarThumbFollowsADragWithAnyButton_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
        QTest::newRow("right") << int(Qt::RightButton);
    }

    void scrollBarThumbFollowsADragWithAnyButton()
    {
        QFETCH(int, button);
        auto* bar = control<QScrollBar>("ScrollBar_Numbers");
        bar->setValue(1);
        const QPoint from = partOf(bar, QStyle::SC_ScrollBarSlider);
        const QPoint to(partOf(bar, QStyle::SC_ScrollBarAddLine).x(), from.y());
        QTest::mousePress(bar, Qt::MouseButton(button), {}, from);
        QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton,
                         Qt::MouseButton(button), {});
        QApplication::sendEvent(bar, &move);
        QTest::mouseRelease(bar, Qt::MouseButton(button), {}, to);
        QCOMPARE(bar->value(), 50); // dragged past the end of the track
    }

    void scrollBarShowsTheKeyboardFocus()
    {
        auto* bar = control<QScrollBar>("ScrollBar_Numbers");
        const QImage unfocused = bar->grab().toImage();
        bar->setFocus();
        QVERIFY(bar->hasFocus());
        const QImage focused = bar->grab().toImage();
        QVERIFY(focused != unfocused);
        // The outermost ring of the bar borders on the black window: every pixel of it
        // stands out against black (3:1 is the least a control's outline needs).
        const QRect ring = focused.rect();
        for (int x = 0; x < ring.width(); ++x)
            for (int y : {0, ring.height() - 1})
                QVERIFY2(contrast(focused.pixel(x, y), Black) >= 3.0,
                         qPrintable(QString::number(x)));
        for (int y = 0; y < ring.height(); ++y)
            for (int x : {0, ring.width() - 1})
                QVERIFY2(contrast(focused.pixel(x, y), Black) >= 3.0,
                         qPrintable(QString::number(y)));
        button("Button_createRecht")->setFocus();
        QCOMPARE(bar->grab().toImage(), unfocused);
    }

    void countChangeAppliesFromTheNextClick()
    {
        auto* bar = control<QScrollBar>("ScrollBar_Numbers");
        bar->setValue(3);
        click("Button_createRecht");
        QCOMPARE(form->scene().RechtList().size(), 3u);
        bar->setValue(50);
        click("Button_createRecht");
        QCOMPARE(form->scene().RechtList().size(), 53u);
        QCOMPARE(bar->value(), 50); // commands leave the count alone
        QCOMPARE(caption("Label_Numbers"), QStringLiteral("50"));
    }

    void tabOrderAndKeys()
    {
        QCOMPARE(QApplication::focusWidget(), button("Button_createRecht"));
        const char* order[] = {"Button_delete", "Button_Overlap", "ScrollBar_Numbers",
                               "Button_createRecht"};
        for (const char* name : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
        }

        QTest::keyClick(button("Button_createRecht"), Qt::Key_Space);
        QCOMPARE(form->scene().RechtList().size(), 10u);
        QTest::keyClick(button("Button_createRecht"), Qt::Key_Return);
        QCOMPARE(form->scene().RechtList().size(), 20u);
        QTest::keyClick(button("Button_createRecht"), Qt::Key_Escape);
        QVERIFY(form->isVisible());
        QCOMPARE(form->scene().RechtList().size(), 20u);
        QVERIFY(!button("Button_Overlap")->isDefault());
    }

    void accessibleNames()
    {
        auto name = [](QWidget* w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        };
        auto description = [this] {
            return QAccessible::queryAccessibleInterface(button("Button_Overlap"))
                ->text(QAccessible::Description);
        };
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Form1"));
        QCOMPARE(description(), QStringLiteral("Überlagerungsfläche: 0"));
        QCOMPARE(name(button("Button_Overlap")), QStringLiteral("Überlagerungsflächen"));
        QCOMPARE(name(control<QWidget>("ScrollBar_Numbers")),
                 QStringLiteral("generate per Click:"));
        QCOMPARE(name(control<QWidget>("Label_Numbers")), QStringLiteral("10"));
        click("Button_createRecht");
        click("Button_Overlap");
        QCOMPARE(name(control<QWidget>("Label_area")), QStringLiteral("Überlagerungsfläche: 1307"));
        QCOMPARE(description(), QStringLiteral("Überlagerungsfläche: 1307"));
        QVERIFY(!name(control<QWidget>("ImagePaint")).isEmpty());
        click("Button_delete");
        QCOMPARE(description(), QStringLiteral("Überlagerungsfläche: 0"));
    }

    void failureInACommandIsReportedAndTheProgramGoesOn_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("create") << QByteArray("Button_createRecht");
        QTest::newRow("overlap") << QByteArray("Button_Overlap");
    }

    void failureInACommandIsReportedAndTheProgramGoesOn()
    {
        QFETCH(QByteArray, command);
        const auto& scene = form->scene();
        // The next create must grow the list by more than the threshold, as the overlap
        // list of so many rectangles would be.
        constexpr std::size_t threshold = 64 * 1024; // above what the event machinery asks for
        fillListToCapacity(threshold);
        click("Button_Overlap");
        const std::size_t rechts = scene.RechtList().size();
        const std::size_t overlaps = scene.OverlapList().size();
        const std::uint32_t random = scene.Random().State();
        const QString sum = caption("Label_area");
        const Image shown = picture(); // its own pixels, not shared with the window's

        SeenBox seen;
        closeNextBox(seen);
        static bool waitCursorAtFailure = false;
        failingnew::atFailure = [] {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            waitCursorAtFailure = cursor && cursor->shape() == Qt::WaitCursor;
        };
        failingnew::fromSize = threshold;
        click(command.constData());
        failingnew::fromSize = 0;
        failingnew::atFailure = nullptr;

        QVERIFY(waitCursorAtFailure);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.text, QStringLiteral("Out of memory."));
        QCOMPARE(seen.title, QCoreApplication::applicationName());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The failed command changed nothing.
        QCOMPARE(scene.RechtList().size(), rechts);
        QCOMPARE(scene.Random().State(), random);
        QCOMPARE(scene.OverlapList().size(), overlaps);
        QCOMPARE(caption("Label_area"), sum);
        QCOMPARE(picture(), shown);

        click("Button_delete");
        click("Button_createRecht");
        click("Button_Overlap");
        QCOMPARE(scene.RechtList().size(), 50u);
        QCOMPARE(caption("Label_area"), QString::number(scene.CalcArea()));
    }

    // Every allocation a click makes, the command's and the window's alike, made to fail in
    // turn: each failure leaves the lists, the random sequence, the overlaps, the caption and
    // the picture exactly as they were, and the click after the last failure works.
    void everyAllocationThatFailsLeavesTheWindowAsItWas_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("create") << QByteArray("Button_createRecht");
        QTest::newRow("overlap") << QByteArray("Button_Overlap");
        QTest::newRow("delete") << QByteArray("Button_delete");
    }

    void everyAllocationThatFailsLeavesTheWindowAsItWas()
    {
        if (OVERLAP_ASAN)
            QSKIP("Qt leaks what a failure interrupts inside it, which LeakSanitizer would report "
                  "at exit; the scene's own undo is tested under it in checkpoint_tests");
        QFETCH(QByteArray, command);
        struct State {
            std::vector<Box> rechts;
            std::uint32_t random;
            std::vector<Box> overlaps;
            QString caption;
            Image picture;
            bool operator==(const State&) const = default;
        };
        // What a person or a later command could tell apart, in a window built as one
        // leaves it: batches, overlaps, one more batch.
        const auto built = [](TForm1& window) {
            for (const char* name : {"Button_createRecht", "Button_createRecht", "Button_Overlap",
                                     "Button_createRecht"})
                QTest::mouseClick(window.findChild<QPushButton*>(QString::fromLatin1(name)),
                                  Qt::LeftButton);
        };
        const auto stateOf = [](const TForm1& window) {
            const Scene& scene = window.scene();
            return State{
                boxesOf(scene.RechtList()), scene.Random().State(), boxesOf(scene.OverlapList()),
                window.findChild<QLabel*>(QStringLiteral("Label_area"))->text(),
                window.findChild<ImageControl*>(QStringLiteral("ImagePaint"))->picture()->image()};
        };
        built(*form);
        const State before = stateOf(*form);
        const State done = [&] {
            TForm1 untouched;
            untouched.show();
            built(untouched);
            QTest::mouseClick(untouched.findChild<QPushButton*>(QString::fromLatin1(command)),
                              Qt::LeftButton);
            return stateOf(untouched);
        }();
        QVERIFY(!(done == before));

        QTimer answerBoxes; // made before any allocation fails: answers each box that shows
        connect(&answerBoxes, &QTimer::timeout, &answerBoxes, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
        answerBoxes.start(5);
        // Armed once the button is let go, disarmed once its click has run: the failures
        // fall inside the window's handling of the click, not in the test's own code.
        long failAt = 0;
        QPushButton* pushed = button(command.constData());
        const QMetaObject::Connection arm = connect(pushed, &QPushButton::released, pushed,
                                                    [&] { failingnew::afterCount = failAt; });
        const QMetaObject::Connection disarm =
            connect(pushed, &QPushButton::clicked, pushed, [] { failingnew::afterCount = -1; });
        for (;; ++failAt) {
            click(command.constData());
            failingnew::afterCount = -1;
            const State seen = stateOf(*form);
            if (seen == done)
                break; // the click's command ran whole: it made fewer allocations
            QVERIFY2(seen == before, qPrintable(QStringLiteral("allocation %1").arg(failAt)));
        }
        disconnect(arm);
        disconnect(disarm);
        qInfo("%ld allocations failed in turn", failAt);
        QVERIFY(failAt > 0);
    }

    // A screen reader presses buttons through accessibility, which the modal box does not
    // block, and a press clicks 100 ms after it is asked for. No command may start from a
    // press or a click that falls while a failure is shown, whichever side of the box the
    // other one falls on.
    void commandsAskedForWhileAFailureIsShownAreIgnored_data()
    {
        QTest::addColumn<bool>("pressedBeforeTheFailure");
        QTest::newRow("pressed while the box shows, clicked after it") << false;
        QTest::newRow("pressed before the failure, clicked while the box shows") << true;
    }

    void commandsAskedForWhileAFailureIsShownAreIgnored()
    {
        QFETCH(bool, pressedBeforeTheFailure);
        constexpr std::size_t threshold = 64 * 1024;
        fillListToCapacity(threshold);
        click("Button_Overlap");
        const auto& scene = form->scene();
        const std::size_t rechts = scene.RechtList().size();
        const std::size_t overlaps = scene.OverlapList().size();
        const QString sum = caption("Label_area");
        const Image shown = picture();
        const auto press = [this](const char* name) {
            QAccessible::queryAccessibleInterface(button(name))
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::pressAction());
        };

        if (pressedBeforeTheFailure) {
            press("Button_Overlap");
            press("Button_delete");
        }
        bool boxShown = false;
        QElapsedTimer sinceShown;
        auto* timer = new QTimer;
        connect(timer, &QTimer::timeout, timer, [&, timer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (!boxShown) {
                boxShown = true;
                sinceShown.start();
                if (!pressedBeforeTheFailure) {
                    for (const char* name :
                         {"Button_createRecht", "Button_Overlap", "Button_delete"})
                        press(name);
                    box->accept(); // the clicks land after the box has gone
                    timer->deleteLater();
                }
                return;
            }
            if (sinceShown.elapsed() < 300)
                return; // the presses asked for before the failure click meanwhile
            box->accept();
            timer->deleteLater();
        });
        timer->start(10);
        failingnew::fromSize = threshold;
        click("Button_createRecht");
        failingnew::fromSize = 0;

        QVERIFY(boxShown);
        QTest::qWait(300); // past every click the presses make
        QCOMPARE(scene.RechtList().size(), rechts);
        QCOMPARE(scene.OverlapList().size(), overlaps);
        QCOMPARE(caption("Label_area"), sum);
        QCOMPARE(picture(), shown);

        // Once the box is answered, the same presses work.
        press("Button_delete");
        QTRY_VERIFY(scene.RechtList().empty());
    }

    // Fifty per click, 200 clicks: the summed area outgrows 32 bits, and the caption and
    // what screen readers hear must still be the whole sum.
    void anAreaBeyond32BitsIsShownWhole()
    {
        control<QScrollBar>("ScrollBar_Numbers")->setValue(50);
        for (int i = 0; i < 200; ++i)
            click("Button_createRecht");
        click("Button_Overlap");

        const PairSum expected = naivePairSum(form->scene().RechtList());
        QVERIFY(expected.area > std::int64_t{std::numeric_limits<std::uint32_t>::max()});
        const QString text = QString::number(expected.area);
        QCOMPARE(caption("Label_area"), text);
        QCOMPARE(QAccessible::queryAccessibleInterface(button("Button_Overlap"))
                     ->text(QAccessible::Description),
                 QStringLiteral("Überlagerungsfläche: ") + text);
    }

    // The drawing area's first picture is kept only whole: one that ran out of memory
    // halfway would never show, nor be made again.
    void aFirstPictureIsKeptOnlyWhole()
    {
        ImageControl area;
        area.resize(toQRect(Layout::ImagePaint).size());
        long failAt = 0;
        for (;; ++failAt) {
            failingnew::afterCount = failAt;
            try {
                area.canvas();
            } catch (const std::bad_alloc&) {
                failingnew::afterCount = -1;
                QVERIFY2(!area.picture(), qPrintable(QStringLiteral("allocation %1").arg(failAt)));
                continue;
            }
            failingnew::afterCount = -1;
            break;
        }
        QVERIFY(failAt > 0);
        QVERIFY(area.picture());
        QCOMPARE(area.picture()->image().width(), Layout::ImagePaint.width);
        QCOMPARE(area.picture()->image().height(), Layout::ImagePaint.height);
    }

    // Memory that runs out may spoil more than the command puts back: a paint that cannot
    // get its picture draws nothing, without a word. Once memory is back, the window is
    // painted again, with no input to cause it.
    void theWindowIsPaintedAgainOnceMemoryIsBack()
    {
        constexpr std::size_t threshold = 64 * 1024;
        fillListToCapacity(threshold);
        SeenBox seen;
        closeNextBox(seen);
        failingnew::fromSize = threshold;
        click("Button_createRecht");
        failingnew::fromSize = 0;
        QCOMPARE(seen.text, QStringLiteral("Out of memory."));

        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        button("Button_delete")->installEventFilter(&counter); // not clicked, not changed
        QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, 1500);
    }

    // Once the window shows, an allocation that finds no memory outside a command draws on
    // the reserve, a part at a time, and fails only inside a command or once the reserve is
    // spent; the reserve is whole again once the event loop waits.
    void theAllocatorDrawsOnTheReserveUntilItIsSpent()
    {
        const std::new_handler lend = std::get_new_handler();
        QVERIFY(lend);
        {
            const MemoryReserve::Withheld command;
            QVERIFY_THROWS_EXCEPTION(std::bad_alloc, lend());
        }
        // The event loop as the program runs it, which waits when it has nothing to do.
        const auto idle = [] {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        };
        const std::size_t whole = MemoryReserve::HeapBlockCount + 1; // and the mapped block
        QCOMPARE(partsUntilSpent(lend), whole);
        QCOMPARE(partsUntilSpent(lend), 0u);
        idle();
        QCOMPARE(partsUntilSpent(lend), whole);
        idle(); // whole for the tests after
    }

    // Running out of memory inside any handler, outside the commands too, drops that event
    // and nothing else: the window keeps working.
    void aFailureInsideAnyHandlerDropsOnlyItsEvent()
    {
        struct Failing : QObject {
            bool event(QEvent* e) override
            {
                if (e->type() == QEvent::User)
                    throw std::bad_alloc();
                return QObject::event(e);
            }
        } failing;
        QEvent failure(QEvent::User);
        QCOMPARE(QCoreApplication::sendEvent(&failing, &failure), false);
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        QCoreApplication::processEvents();

        click("Button_createRecht");
        QCOMPARE(form->scene().RechtList().size(), 10u);
        QTest::keyClick(button("Button_createRecht"), Qt::Key_Space);
        QCOMPARE(form->scene().RechtList().size(), 20u);
    }

    // A paint that runs out of memory leaves its part of the window blank; it is tried again
    // a moment later, with no other event to cause it, and only until it succeeds.
    void aPaintThatRunsOutOfMemoryIsTriedAgain()
    {
        FailsFirstPaint widget;
        widget.resize(40, 40);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QTRY_COMPARE_WITH_TIMEOUT(widget.paints, 2, 5000);
        QTest::qWait(1500);
        QCOMPARE(widget.paints, 2);
    }

    // While memory stays short, below what counts as back, a dropped paint is tried again all
    // the same: its part of the window would stay blank for as long as the shortage lasts.
    void aPaintDroppedWhileMemoryStaysShortIsTriedAgain()
    {
        if (const char* why = whyNoAddressSpaceLimit())
            QSKIP(why);
        FailsFirstPaint widget;
        widget.resize(40, 40);
        // Room for a small paint, far from the 16 MiB that tell that memory is back.
        limitAddressSpace(4 * 1024 * 1024);
        const auto lift = qScopeGuard([] { liftAddressSpaceLimit(); });
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QTRY_VERIFY_WITH_TIMEOUT(widget.paints >= 2, 5000);
    }

    void accessibleValueGoesToTheNearestEnd_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("2^31") << QVariant(qint64(1) << 31) << 50;
        QTest::newRow("-2^31-1") << QVariant(-(qint64(1) << 31) - 1) << 1;
        QTest::newRow("2^32+5") << QVariant((qint64(1) << 32) + 5) << 50;
        QTest::newRow("0") << QVariant(0) << 1;
        QTest::newRow("51") << QVariant(51) << 50;
        QTest::newRow("25") << QVariant(25) << 25;
        QTest::newRow("25.6") << QVariant(25.6) << 26;
        QTest::newRow("25.4") << QVariant(25.4) << 25;
        QTest::newRow("49.5") << QVariant(49.5) << 50;
        QTest::newRow("1e300") << QVariant(1e300) << 50;
        QTest::newRow("-infinity") << QVariant(-std::numeric_limits<double>::infinity()) << 1;
        QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << 10;
    }

    void accessibleValueGoesToTheNearestEnd()
    {
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        auto* bar = control<QScrollBar>("ScrollBar_Numbers");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
        QCOMPARE(accessible->role(), QAccessible::ScrollBar);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("generate per Click:"));
        QAccessibleValueInterface* values = accessible->valueInterface();
        QVERIFY(values);
        QCOMPARE(values->minimumValue().toInt(), 1);
        QCOMPARE(values->maximumValue().toInt(), 50);

        values->setCurrentValue(value);
        QCOMPARE(bar->value(), expected);
        QCOMPARE(values->currentValue().toInt(), expected);
        QCOMPARE(accessible->text(QAccessible::Value), QString::number(expected));
        QCOMPARE(caption("Label_Numbers"), QString::number(expected));
        QCOMPARE(form->scene().Numbers(), expected);
    }
};

int main(int argc, char* argv[])
{
    Application application(argc, argv); // the program's own, with its failure handling
    WindowTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
