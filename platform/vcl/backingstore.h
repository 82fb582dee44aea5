#pragma once
// Drawing straight into a window's backing store, past the paint machinery: for a widget that
// shows its own pixels and puts only what changed on the screen.
class QBackingStore;
class QImage;
class QWidget;
class QWindow;

namespace vcl {

// The store of `widget`'s top-level window when a widget's pixels can be written into it one
// for one: an unscaled widget that is shown and updating, in a window that is exposed, whose
// store is an image of the window's size. Null otherwise: then paint through the widget.
struct PlainStore {
    QBackingStore* store = nullptr;
    QWindow* shown = nullptr;
    QImage* image = nullptr;
    explicit operator bool() const { return store != nullptr; }
};
PlainStore PlainStoreOf(QWidget& widget);

} // namespace vcl
