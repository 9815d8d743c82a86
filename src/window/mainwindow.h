#pragma once

// The main window TForm1.

#include "commandrunner.h"
#include "layout.h"
#include "scene.h"
#include "sceneview.h"

#include <QScrollArea>

class ImageControl;
class QLabel;
class QPushButton;
class StepScrollBar;

// The main window: the drawing area, three commands, the count per click and the
// summed overlap area. It wires the controls to the scene's commands and is their view.
class TForm1 : public QScrollArea, private SceneView {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    const Scene& scene() const { return state; }

signals:
    // The first picture is on the screen and the event loop idle: the moment for what need
    // not delay that picture.
    void firstPictureShown();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void ScrollBar_NumbersChange();
    void Button_createRechtClick();
    void Button_OverlapClick();
    void Button_deleteClick();

    // The scene's view: ImagePaint and Label_area.
    const Image* picture() const override;
    Canvas& drawingArea() override;
    void forgetPicture() noexcept override;
    void showArea(std::int64_t sum) override;

    QSize fittingSize() const; // the stored outer size, within the screen
    void revealFocus();
    QWidget* widgetOf(Layout::Control control) const;
    void keepArrows();
    void keepButtonsStill();
    void fitCaptions();
    void reportMissingGlyphs(const QFont& font) const;
    static void setCaption(QLabel* label, const QString& text);

    QWidget* client; // the window's area inside its scroll bars
    ImageControl* ImagePaint;
    QPushButton* Button_createRecht;
    QPushButton* Button_delete;
    QPushButton* Button_Overlap;
    StepScrollBar* ScrollBar_Numbers;
    QLabel* Label1;
    QLabel* Label_Numbers;
    QLabel* Label_area;
    QLabel* Label2;

    Scene state;
    bool outerSizeKept = false; // the frame is taken off the stored size once
    CommandRunner commands;
};
