#pragma once
// Qt's messages while the application object is made. Without a display to show windows on,
// Qt ends the program with a fatal message and an abort (and a core dump): the program ends
// instead with one line that says why, and status 1.

namespace vcl {

// Holds back Qt's messages from now on; `program` names the program in the line.
void HoldStartupMessages(const char* program);
// The application object stands: the held messages go out as they came, and Qt's own
// handling of messages is back.
void PassStartupMessages();

} // namespace vcl
