// The main window: its controls at their stored places, the handlers that call the scene,
// and what screen readers and window managers are told about it.

#include "mainwindow.h"

#include "accessiblestepscrollbar.h"
#include "blackform.h"
#include "captionfit.h"
#include "imagecontrol.h"
#include "layoutgeometry.h"
#include "readablecolours.h"
#include "stepscrollbar.h"
#include "stillbuttonstyle.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

namespace {

QLabel* makeLabel(QWidget* parent, const char* name, Layout::Rect geometry, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(toQRect(geometry));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, Layout::Rect geometry,
                        Layout::Control control)
{
    auto* button = new QPushButton(QString::fromUtf8(Layout::captionOf(control)), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(toQRect(geometry));
    button->setAutoDefault(true); // Enter clicks the focused button; there is no default one
    return button;
}

// Qt would expose the window as a scroll area's client, which screen readers present as a
// filler rather than as a window.
QAccessibleInterface* windowAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TForm1"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QScrollArea(parent)
    , client(new BlackForm)
    , commands(this)
{
    // What screen readers are told of the window and its scroll bar, before anything asks.
    QAccessible::installFactory(windowAccessible);
    AccessibleStepScrollBar::install();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);

    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPixelSize(13);
    windowFont.setStyleHint(QFont::SansSerif);
    client->setFont(windowFont);
    // An application's style sheet paints every widget and overrides palettes: against it
    // the captions stay white on the black form, and the drawing area shows the form until
    // its first picture. Without one the captions' palette is enough, and the window keeps
    // clear of the style sheet machinery.
    if (!qApp->styleSheet().isEmpty())
        client->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent }"
                                             "#ImagePaint { background: transparent }"));

    ImagePaint = new ImageControl(client);
    ImagePaint->setObjectName(QStringLiteral("ImagePaint"));
    ImagePaint->setGeometry(toQRect(Layout::ImagePaint));
    ImagePaint->setAccessibleName(QStringLiteral("Zeichenfläche"));
    Label1 = makeLabel(client, "Label1", Layout::Label1,
                       QString::fromUtf8(Layout::captionOf(Layout::Control::CountBar)));
    Label_Numbers =
        makeLabel(client, "Label_Numbers", Layout::Label_Numbers, QStringLiteral("___"));
    Label_area =
        makeLabel(client, "Label_area", Layout::Label_area, QStringLiteral("_________________"));
    Label2 = makeLabel(client, "Label2", Layout::Label2, QString::fromUtf8(Layout::AreaTitle));
    Button_createRecht = makeButton(client, "Button_createRecht", Layout::Button_createRecht,
                                    Layout::Control::CreateButton);
    Button_delete =
        makeButton(client, "Button_delete", Layout::Button_delete, Layout::Control::DeleteButton);
    Button_Overlap = makeButton(client, "Button_Overlap", Layout::Button_Overlap,
                                Layout::Control::OverlapButton);
    ScrollBar_Numbers = new StepScrollBar(client);
    ScrollBar_Numbers->setObjectName(QStringLiteral("ScrollBar_Numbers"));
    ScrollBar_Numbers->setGeometry(toQRect(Layout::ScrollBar_Numbers));
    ScrollBar_Numbers->setRange(Layout::CountMin, Layout::CountMax);
    ScrollBar_Numbers->setSingleStep(1);
    ScrollBar_Numbers->setPageStep(1);
    ScrollBar_Numbers->setValue(state.Numbers()); // the scene's count per click at start
    keepArrows();
    keepButtonsStill();

    QWidget* previous = nullptr;
    for (const Layout::Control control : Layout::TabOrder) {
        QWidget* next = widgetOf(control);
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }

    // Screen readers announce each value with the caption that names it.
    Label1->setBuddy(ScrollBar_Numbers);
    Label2->setBuddy(Label_area);
    ScrollBar_Numbers->setAccessibleName(Label1->text().trimmed());

    fitCaptions();
    client->setMinimumSize(Layout::Button_createRecht.x + Layout::Button_createRecht.width,
                           Layout::ImagePaint.y + Layout::ImagePaint.height);
    setWidget(client);
    Button_createRecht->setFocus(); // once inside the window, whose focus it then is
    resize(fittingSize());

    // Bound after the stored position is in place, so construction raises no change.
    connect(ScrollBar_Numbers, &QScrollBar::valueChanged, this,
            [this] { ScrollBar_NumbersChange(); });
    commands.connectClicks(Button_createRecht, [this] { Button_createRechtClick(); });
    commands.connectClicks(Button_Overlap, [this] { Button_OverlapClick(); });
    commands.connectClicks(Button_delete, [this] { Button_deleteClick(); });
    client->installEventFilter(this); // for its first paint

    FormCreate();
}

bool TForm1::event(QEvent* event)
{
    // The stored size is the outer one, frame included. The frame is known once a window
    // manager has framed the window, which then moves it; where the window draws its own
    // frame (Wayland), once it shows; without either there is none.
    const QEvent::Type type = event->type();
    if (!outerSizeKept &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::ShowToParent) &&
        frameGeometry() != geometry()) {
        outerSizeKept = true;
        resize(fittingSize() - (frameGeometry().size() - size()));
        revealFocus();
    }
    return QScrollArea::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // What only a failure needs waits until the window's first picture is on the screen, as
    // does whatever else waits for firstPictureShown. Apart, so that one failing for want of
    // memory leaves the other to run.
    if (watched == client && event->type() == QEvent::Paint) {
        client->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            // Once the window system has taken the picture: shown meanwhile, it would wait
            // for the processor with the work below.
            QGuiApplication::sync();
            commands.prepare();
        });
        QTimer::singleShot(0, this, &TForm1::firstPictureShown);
    }
    return QScrollArea::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // Once the scroll bars are laid out for the size the window shows at.
    if (!event->spontaneous())
        QMetaObject::invokeMethod(this, &TForm1::revealFocus, Qt::QueuedConnection);
}

void TForm1::revealFocus()
{
    // On a screen smaller than the window, what a key would act on must be in sight.
    if (QWidget* focused = focusWidget())
        ensureWidgetVisible(focused);
}

QSize TForm1::fittingSize() const
{
    // On a smaller screen the window is as large as the screen allows, and its scroll bars
    // reach what lies beyond.
    return toQSize(Layout::Window).boundedTo(screen()->availableGeometry().size());
}

QWidget* TForm1::widgetOf(Layout::Control control) const
{
    switch (control) {
    case Layout::Control::CreateButton:
        return Button_createRecht;
    case Layout::Control::DeleteButton:
        return Button_delete;
    case Layout::Control::OverlapButton:
        return Button_Overlap;
    case Layout::Control::CountBar:
        return ScrollBar_Numbers;
    }
    return nullptr;
}

void TForm1::keepArrows()
{
    // A style that shrinks the scroll bar to a bare thumb (Adwaita) hides that it steps
    // by one at each end: the bar, and the buttons beside it so they look alike, are then
    // drawn by one that has arrows.
    if (ScrollBar_Numbers->hasArrows())
        return;
    QStyle* withArrows = QStyleFactory::create(QStringLiteral("Fusion"));
    withArrows->setParent(this);
    const std::initializer_list<QWidget*> controls = {ScrollBar_Numbers, Button_createRecht,
                                                      Button_delete, Button_Overlap};
    for (QWidget* control : controls)
        control->setStyle(withArrows);
}

void TForm1::keepButtonsStill()
{
    // The focused button would pulse for as long as the window is open, at a cost of a few
    // percent of a processor while nothing happens.
    if (!StillButtonStyle::needed())
        return;
    auto* still = new StillButtonStyle;
    still->setParent(this);
    for (QWidget* button : {Button_createRecht, Button_delete, Button_Overlap})
        button->setStyle(still);
}

void TForm1::fitCaptions()
{
    // One font for the whole window, narrowed until every caption fits its place.
    const int buttonText = Layout::Button_createRecht.width - Layout::ButtonBevelAndAir;
    const int beforeCount = Layout::Label_Numbers.x - Layout::Label1.x - 2;
    const int column = Layout::Button_createRecht.width;

    QFont font = client->font();
    for (const QPushButton* button : {Button_createRecht, Button_delete, Button_Overlap})
        font = fittingFont(font, button->text(), buttonText);
    font = fittingFont(font, Label1->text(), beforeCount);
    font = fittingFont(font, Label2->text(), column);
    // A sheet's font rules would replace the fitted font (`* { font-size: 24px }`): the form's
    // own sheet, which is preferred to the application's, names it again. Set once the form
    // is polished, so that its controls' rules are looked up again, and before they take the
    // font and are sized to it.
    if (!qApp->styleSheet().isEmpty()) {
        client->ensurePolished();
        client->setStyleSheet(client->styleSheet() +
                              QStringLiteral("* { font-family: \"%1\"; font-size: %2px; "
                                             "font-weight: %3; font-style: %4 }")
                                  .arg(font.family())
                                  .arg(font.pixelSize())
                                  .arg(font.weight())
                                  .arg(QLatin1String(font.italic() ? "italic" : "normal")));
    }
    client->setFont(font);
    // Each control holds the font itself: under a style sheet a child no longer takes its
    // parent's.
    for (QWidget* control : client->findChildren<QWidget*>())
        control->setFont(font);
    for (QPushButton* button : {Button_createRecht, Button_delete, Button_Overlap})
        keepReadable(button);
    reportMissingGlyphs(font);
    for (QLabel* label : {Label1, Label_Numbers, Label_area, Label2})
        label->adjustSize();
}

void TForm1::reportMissingGlyphs(const QFont& font) const
{
    // Where no font is found at all (fontconfig offers none), Qt draws every character as
    // a box; the window still shows, and standard error says why once.
    const QFontMetrics metrics(font);
    for (const QString& caption : {Button_createRecht->text(), Button_delete->text(),
                                   Button_Overlap->text(), Label1->text(), Label2->text()})
        for (const QChar character : caption)
            if (!character.isSpace() && !metrics.inFont(character)) {
                std::fputs("overlap: no font can show the captions; they show as boxes\n", stderr);
                return;
            }
}

void TForm1::setCaption(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize(); // sized to its text, left edge kept
}

void TForm1::showArea(std::int64_t sum)
{
    const MemoryReserve::Lent captionWork;
    const QString text = QString::number(sum);
    setCaption(Label_area, text);
    const QString spoken = Label2->text() + u' ' + text;
    Label_area->setAccessibleName(spoken);
    // Also the overlap button's description, whose change screen readers announce to
    // whoever stands on the button.
    Button_Overlap->setAccessibleDescription(spoken);
}

void TForm1::FormCreate()
{
    ScrollBar_NumbersChange(); // the count shown and used is the bar's
    showArea(0);
    state.InitBitmap(ImagePaint->width(), ImagePaint->height());
}

void TForm1::ScrollBar_NumbersChange()
{
    setCaption(Label_Numbers, QString::number(ScrollBar_Numbers->value()));
    state.SetNumbers(ScrollBar_Numbers->value());
}

const Image* TForm1::picture() const
{
    const Bitmap* shown = ImagePaint->picture();
    return shown ? &shown->image() : nullptr;
}

Canvas& TForm1::drawingArea()
{
    return ImagePaint->canvas();
}

void TForm1::forgetPicture() noexcept
{
    ImagePaint->forgetPicture();
}

void TForm1::Button_createRechtClick()
{
    commands.run([this] { state.CreateCommand(*this, ImagePaint->width(), ImagePaint->height()); });
}

void TForm1::Button_OverlapClick()
{
    commands.run([this] { state.OverlapCommand(*this); });
}

void TForm1::Button_deleteClick()
{
    commands.run([this] { state.DeleteCommand(*this); });
}
