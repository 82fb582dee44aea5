/*
 * Each click runs OnClick, when one is set, through Dispatch, so an exception it throws becomes an
 * error box.
 */
#include "platform/vcl/button.h"

#include "platform/vcl/application.h"

namespace vcl {

TButton::TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            Dispatch(OnClick);
    });
}

} // namespace vcl
