#pragma once
// A caption on a form, as wide and high as its text, at its top-left corner.
#include <QLabel>

namespace vcl {

class TLabel : public QLabel {
    Q_OBJECT
public:
    TLabel(const QString& caption, QWidget* parent, int left, int top);
};

} // namespace vcl
