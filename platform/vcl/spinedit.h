#pragma once
// The spin edit: a whole-number field with two arrows. Its value is the text read as a whole
// number, or MinValue when the text is none (empty, a lone sign). A typed value is brought into
// MinValue..MaxValue only when the control loses the focus or is stepped; until then it is
// used as typed. Typing takes digits and signs only. Its arrows are narrow, so that a sign and
// five digits fit whole into the 49 pixels the windows give the control.
#include <QAbstractSpinBox>
#include <cstdint>
#include <functional>

namespace vcl {

class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    int32_t MinValue() const { return minValue_; }
    int32_t MaxValue() const { return maxValue_; }
    void SetMinValue(int32_t value) { minValue_ = value; }
    void SetMaxValue(int32_t value) { maxValue_ = value; }

    int32_t Value() const;
    // Shows the value brought into range, in decimal.
    void SetValue(int32_t value);

    // Every key pressed in the control, by its Windows virtual-key code, before the control
    // acts on it; a handler that sets the code to 0 keeps the key from the control.
    std::function<void(uint16_t& Key)> OnKeyDown;

    void stepBy(int steps) override;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int32_t InRange(int64_t value) const;

    int32_t minValue_ = 0;
    int32_t maxValue_ = 100;
};

} // namespace vcl
