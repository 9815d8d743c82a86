// The window as a plain, competent build would run it, for bench/e2e_latency.py to compare
// with: the same TForm1, its three commands rewired to baseline A's lists (one heap object
// per rectangle) and baseline B's QPainter painting. Not part of the product.

#include "commandrunner.h"
#include "commands.h"
#include "heaptuning.h"
#include "imagecontrol.h"
#include "mainwindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <functional>

int main(int argc, char* argv[])
{
    platform::tuneHeap(); // malloc set up as the program's entry sets it up
    QApplication application(argc, argv);
    TForm1 Form1;
    auto* ImagePaint = Form1.findChild<ImageControl*>(QStringLiteral("ImagePaint"));
    auto* ScrollBar_Numbers = Form1.findChild<QScrollBar*>(QStringLiteral("ScrollBar_Numbers"));
    auto* Label_area = Form1.findChild<QLabel*>(QStringLiteral("Label_area"));
    PlainCommands commands(ImagePaint->canvas(), ImagePaint->width(), ImagePaint->height());
    CommandRunner runner(&Form1);

    auto rewire = [&](const char* name, const std::function<void()>& handler) {
        auto* button = Form1.findChild<QPushButton*>(QString::fromLatin1(name));
        QObject::disconnect(button, &QPushButton::pressed, nullptr, nullptr);
        QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        runner.connectClicks(button, [&runner, handler] { runner.run(handler); });
    };
    auto showArea = [Label_area](std::int64_t area) {
        Label_area->setText(QString::number(area));
        Label_area->adjustSize();
    };
    rewire("Button_createRecht", [&] { commands.create(ScrollBar_Numbers->value()); });
    rewire("Button_Overlap", [&] { showArea(commands.overlap()); });
    rewire("Button_delete", [&] {
        commands.remove();
        showArea(0);
    });

    Form1.show();
    return QApplication::exec();
}
