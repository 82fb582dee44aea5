#pragma once
// What the custom-painted controls tell assistive technology: their role, name and state.

namespace vr {

// Registers the controls' accessible interfaces with Qt; every control's constructor calls it,
// only the first call does anything.
void InstallAccessibility();

} // namespace vr
