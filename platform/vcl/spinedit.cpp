#include "platform/vcl/spinedit.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/strtoint.h"
#include "platform/vcl/application.h"
#include "platform/vcl/virtualkey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComplex>
#include <algorithm>

namespace vcl {

namespace {

// The windows give the control 49 x 22 pixels. The style's own layout (a margin of 3 pixels
// and arrows 14 pixels wide) leaves the text too little room there for a sign and five digits,
// so the line edit scrolls them and cuts the first. This layout keeps the one-pixel border and
// narrows the rest: the text field starts right inside the border (the line edit keeps its
// own 2 pixels before the text) and the arrows share a column of 7 pixels, their dividing line
// included. The style paints the control from these rectangles and tells from them which arrow
// the mouse is on, and the control puts its line edit into the field: all three agree.
class SpinEditStyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        if (control != CC_SpinBox)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect r = option->rect;
        const int arrowsLeft = r.right() - Border - ArrowColumn + 1;
        const int middle = r.top() + r.height() / 2;
        QRect rect;
        switch (part) {
        case SC_SpinBoxUp:
            rect = QRect(arrowsLeft, r.top() + FieldMargin, ArrowColumn, middle - r.top() - FieldMargin);
            break;
        case SC_SpinBoxDown:
            rect = QRect(arrowsLeft, middle, ArrowColumn, r.bottom() - FieldMargin - middle + 1);
            break;
        case SC_SpinBoxEditField:
            rect = QRect(r.left() + Border, r.top() + FieldMargin, arrowsLeft - r.left() - Border,
                         r.height() - 2 * FieldMargin);
            break;
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
        return visualRect(option->direction, r, rect);
    }

private:
    static constexpr int Border = 1;
    static constexpr int FieldMargin = 2;   // above and below the field and the arrows
    static constexpr int ArrowColumn = 7;
};

// One style serves every spin edit; it goes with the application.
QStyle* SharedSpinEditStyle()
{
    static QPointer<SpinEditStyle> style;
    if (!style) {
        style = new SpinEditStyle;
        style->setParent(QApplication::instance());
    }
    return style;
}

} // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    setStyle(SharedSpinEditStyle());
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
