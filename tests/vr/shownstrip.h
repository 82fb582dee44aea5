#pragma once
// An LED strip shown in a window, as in the main window, stepped by hand: what the screen shows
// of it, what a repaint of the whole strip shows, and how much of it was painted.
#include "platform/rtl/cp1250.h"
#include "platform/vr/matrix.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Sums the area of every paint a widget gets.
struct PaintCounter : QObject {
    long long area = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                area += static_cast<long long>(r.width()) * r.height();
        }
        return false;
    }
};

struct ShownStrip {
    QWidget window;
    vr::TVrMatrix* strip;
    PaintCounter paints;
    std::vector<std::string> messages;
    size_t next = 0;

    // The messages (UTF-8) follow one another as the game's rotation has them.
    explicit ShownStrip(const std::vector<std::string>& utf8Messages)
    {
        for (const std::string& m : utf8Messages)
            messages.push_back(rtl::Utf8ToCp1250(m));
        window.setFixedSize(400, 30);
        window.setAutoFillBackground(true);
        QPalette black = window.palette();
        black.setColor(QPalette::Window, Qt::black);
        window.setPalette(black);
        strip = new vr::TVrMatrix(&window);
        strip->move(9, 4);
        strip->SetTimeInterval(1000000);   // steps are taken by hand
        strip->SetText(messages[0]);
        strip->OnScrollDone = [this] {
            next = (next + 1) % messages.size();
            strip->SetText(messages[next]);
        };
        strip->SetAutoScroll(true);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        Settle();
        strip->installEventFilter(&paints);
    }

    // Lets Qt paint and flush what is pending.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The strip as the screen shows it: on X11 read back from the server.
    QImage OnScreen() const
    {
        const QPoint at = strip->mapTo(&window, QPoint());
        return window.screen()
            ->grabWindow(window.winId(), at.x(), at.y(), strip->width(), strip->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The strip as the screen shows it once the whole strip has been painted anew from its
    // present state.
    QImage Repainted()
    {
        strip->update();
        Settle();
        return OnScreen();
    }
};
