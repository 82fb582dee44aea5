#include "platform/vcl/environment.h"

#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace vcl {

// On X11 the windows are shown through the connection, not through shared memory (unless the
// user says otherwise): the play surface and the LED strip repaint small parts many times a
// second, and repainting a part that shared memory showed just before waits for the X server
// each time, where sending those few pixels over the connection waits for nothing.
void PreferPlainImageTransfer()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

// Assistive technology talks to the programs over the session bus. Where there is none to join
// (no address given, no bus socket in the runtime folder), Qt's accessibility bridge would
// launch one, and start-up would wait for it: the bridge is told at once that there is none.
void SkipMissingSessionBus()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace vcl
