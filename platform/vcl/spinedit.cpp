#include "platform/vcl/spinedit.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/strtoint.h"
#include "platform/vcl/application.h"
#include "platform/vcl/virtualkey.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace vcl {

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    lineEdit()->setText(QStringLiteral("0"));
}

int32_t TSpinEdit::InRange(int64_t value) const
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, minValue_, maxValue_));
}

int32_t TSpinEdit::Value() const
{
    try {
        return rtl::StrToInt(lineEdit()->text().toStdString());
    } catch (const rtl::EConvertError&) {
        return minValue_;
    }
}

void TSpinEdit::SetValue(int32_t value)
{
    lineEdit()->setText(QString::number(InRange(value)));
}

void TSpinEdit::stepBy(int steps)
{
    SetValue(InRange(int64_t{Value()} + steps));
}

// Digits and signs in any order: what cannot be read as a number counts as MinValue.
QValidator::State TSpinEdit::validate(QString& input, int&) const
{
    const bool typeable = std::all_of(input.cbegin(), input.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'-' || c == u'+';
    });
    return typeable ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

// Only a value out of range is rewritten: an empty text stays empty.
void TSpinEdit::focusOutEvent(QFocusEvent* event)
{
    const int32_t value = Value();
    if (InRange(value) != value)
        SetValue(value);
    QAbstractSpinBox::focusOutEvent(event);
}

void TSpinEdit::keyPressEvent(QKeyEvent* event)
{
    const int code = VirtualKeyOf(*event);
    if (code != 0 && OnKeyDown) {
        uint16_t key = static_cast<uint16_t>(code);
        Dispatch([&] { OnKeyDown(key); });
        if (key == 0) {
            event->accept();
            return;
        }
    }
    // Enter is the owner's (OnKeyDown); the control itself neither selects nor corrects.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

} // namespace vcl
