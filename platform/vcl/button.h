#pragma once
// A push button whose click runs OnClick through the dispatcher. A mouse click takes the
// focus first, so the control that had it is left (and corrects its text) before OnClick runs.
// Enter in another control never presses it.
#include <QPushButton>
#include <functional>

namespace vcl {

class TButton : public QPushButton {
    Q_OBJECT
public:
    TButton(const QString& caption, QWidget* parent);

    std::function<void()> OnClick;
};

} // namespace vcl
