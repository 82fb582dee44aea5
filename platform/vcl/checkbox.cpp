/*
 * Passes only the caption and parent to Qt's check box.
 */
#include "platform/vcl/checkbox.h"

namespace vcl {

TCheckBox::TCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

} // namespace vcl
