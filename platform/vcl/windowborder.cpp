/*
 * Gives a window a fixed-size frame with a title, system menu, minimise and close. The Qt window
 * flags ask for this on every platform. Under X11, a filter owned by the window also writes
 * _MOTIF_WM_HINTS each time the window is shown. Those hints allow only move, minimise and close,
 * and only border, title, menu and minimise decorations.
 */
#include "platform/vcl/windowborder.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace vcl {

namespace {

// The Motif window-manager hints, as window managers read them from _MOTIF_WM_HINTS.
constexpr uint32_t HintFunctions = 1u << 0;
constexpr uint32_t HintDecorations = 1u << 1;
constexpr uint32_t FunctionMove = 1u << 2;
constexpr uint32_t FunctionMinimize = 1u << 3;
constexpr uint32_t FunctionClose = 1u << 5;
constexpr uint32_t DecorBorder = 1u << 1;
constexpr uint32_t DecorTitle = 1u << 3;
constexpr uint32_t DecorMenu = 1u << 4;
constexpr uint32_t DecorMinimize = 1u << 5;

xcb_connection_t* X11Connection()
{
    auto* app = qGuiApp;
    if (!app)
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

void WriteMotifHints(QWidget* window)
{
    xcb_connection_t* connection = X11Connection();
    // Outside X11 there is no connection. Before the window has a native handle, there is no X
    // window to write to.
    if (!connection || !window->windowHandle())
        return;
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    if (!atom)
        return;
    const std::array<uint32_t, 5> hints = {
        HintFunctions | HintDecorations,
        FunctionMove | FunctionMinimize | FunctionClose,
        DecorBorder | DecorTitle | DecorMenu | DecorMinimize,
        0,   // input mode
        0,   // status
    };
    // The property's type is the atom itself, with 32-bit format and five elements in the Motif
    // layout: flags, functions, decorations, input mode and status.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        atom->atom, atom->atom, 32, hints.size(), hints.data());
    // Sends the request at once instead of leaving it queued on the connection.
    xcb_flush(connection);
    std::free(atom);
}

class BorderKeeper : public QObject {
public:
    // Parented to the window, so it is deleted together with it.
    explicit BorderKeeper(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only its own window's Show event triggers a write, and the event is passed on, never
        // consumed.
        if (watched == window_ && event->type() == QEvent::Show)
            WriteMotifHints(window_);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

} // namespace

void SetFixedSingleBorder(QWidget* window)
{
    // setWindowFlags replaces every flag. CustomizeWindowHint turns off the default title-bar
    // buttons, so only the hints named here remain, and maximise is not among them.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->installEventFilter(new BorderKeeper(window));
}

} // namespace vcl
