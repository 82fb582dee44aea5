#pragma once
// A check box with its caption, unticked at start.
#include <QCheckBox>

namespace vcl {

class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    TCheckBox(const QString& caption, QWidget* parent);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
};

} // namespace vcl
