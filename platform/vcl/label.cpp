/*
 * Shows plain text aligned top-left, placed at (left, top) and sized to fit it.
 */
#include "platform/vcl/label.h"

namespace vcl {

TLabel::TLabel(const QString& caption, QWidget* parent, int left, int top) : QLabel(caption, parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    move(left, top);
    adjustSize();
}

} // namespace vcl
