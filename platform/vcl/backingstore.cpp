/*
 * Checks whether a widget's pixels can be written one for one into its top-level window's backing
 * store; it returns the store, window and image together, or an empty PlainStore as soon as any
 * check fails.
 */
#include "platform/vcl/backingstore.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>
#include <QWindow>

namespace vcl {

PlainStore PlainStoreOf(QWidget& widget)
{
    if (widget.devicePixelRatioF() != 1.0 || !widget.isVisible() || !widget.updatesEnabled())
        return {};
    QWidget* top = widget.window();
    QBackingStore* store = top->backingStore();
    QWindow* shown = top->windowHandle();
    if (!store || !shown || !shown->isExposed() || store->size() != top->size())
        return {};
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return {};
    // The cast relies on the devType check above.
    return {store, shown, static_cast<QImage*>(device)};
}

} // namespace vcl
