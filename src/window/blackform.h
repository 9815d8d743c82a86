#pragma once

// The window's client area.

#include <QWidget>

// The form the controls stand on: black whatever the style or a style sheet would paint, as
// the captions are white on it. A style may take a widget's filled background away (Adwaita
// does in a frameless scroll area), so it paints itself.
class BlackForm : public QWidget {
public:
    explicit BlackForm(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
