#pragma once

// The drawing area's widget.

#include "bitmap.h"

#include <QWidget>
#include <memory>

// The drawing area. It holds no picture until its canvas is first asked for; then it
// gets a white picture of its own size, shown at its upper left corner, unscaled, and
// repainted whenever the picture changes.
class ImageControl : public QWidget {
public:
    explicit ImageControl(QWidget* parent = nullptr);

    Canvas& canvas();
    // Null until the canvas has been used.
    const Bitmap* picture() const { return shown.get(); }
    // Holds no picture again, as before the canvas was first used.
    void forgetPicture() noexcept;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Bitmap> shown;
};
