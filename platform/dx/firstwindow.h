#pragma once
// Work that the player need not wait for at start-up: it runs once the program's first window
// is on the screen, from the event loop. Without a GUI application, or when a window is
// already shown, it runs from the event loop's next turn; without any application it does not
// run at all, so its users must also do it on demand.
#include <functional>

namespace dx {

void AfterFirstWindowShown(std::function<void()> work);

} // namespace dx
