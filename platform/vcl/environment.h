#pragma once
// Settings of the process environment made before the application object exists, each only
// where the user has not set it.

namespace vcl {

// QT_XCB_NO_MITSHM=1: window contents go to the X server over the connection.
void PreferPlainImageTransfer();
// DBUS_SESSION_BUS_ADDRESS=disabled: when no session bus address is given and the runtime
// folder holds no bus socket.
void SkipMissingSessionBus();

} // namespace vcl
