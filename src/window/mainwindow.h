#pragma once

// The main window TForm1.

#include "checkpoint.h"
#include "commandrunner.h"
#include "scene.h"

#include <QScrollArea>
#include <functional>

class ImageControl;
class QLabel;
class QPushButton;
class StepScrollBar;

// The main window: the drawing area, three commands, the count per click and the
// summed overlap area. It wires the controls to the scene's commands, each run as one
// step that a failure undoes.
class TForm1 : public QScrollArea {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    const Scene& scene() const { return state; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void ScrollBar_NumbersChange();
    void Button_createRechtClick();
    void Button_OverlapClick();
    void Button_deleteClick();

    void runCommand(const std::function<void(Canvas&)>& command);
    QSize fittingSize() const; // the stored outer size, within the screen
    void revealFocus();
    void fitCaptions();
    void setAreaCaption(const QString& text);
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
    SceneCheckpoint beforeCommand;
    bool outerSizeKept = false; // the frame is taken off the stored size once
    CommandRunner commands;
};
