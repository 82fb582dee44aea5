#pragma once
// What the custom-painted controls tell assistive technology: their role, name and state.

class QWidget;

namespace vr {

// Registers the controls' accessible interfaces with Qt; every control's constructor calls it,
// only the first call does anything.
void InstallAccessibility();

// Tells assistive technology that the control's accessible name has changed.
void NotifyNameChanged(QWidget* control);

} // namespace vr
