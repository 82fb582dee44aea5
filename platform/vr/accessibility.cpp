/*
 * Installs an accessibility factory that recognises four custom controls by qobject_cast. It wraps
 * each one in a QAccessibleWidget subclass that reports a role, a name taken from the control's
 * own text, and a few state bits. The factory is registered once. Controls call NotifyNameChanged
 * after their text changes, so clients ask for the name again.
 */
#include "platform/vr/accessibility.h"

#include "platform/vr/digitgroup.h"
#include "platform/vr/hotimage.h"
#include "platform/vr/label.h"
#include "platform/vr/matrix.h"

#include <QAccessibleWidget>

namespace vr {
namespace {

class MatrixAccessible : public QAccessibleWidget {
public:
    explicit MatrixAccessible(TVrMatrix* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<TVrMatrix*>(widget())->ShownText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        // marqueed tells clients that the text moves whenever the matrix scrolls it automatically.
        s.marqueed = static_cast<TVrMatrix*>(widget())->AutoScroll();
        return s;
    }
};

class HotImageAccessible : public QAccessibleWidget {
public:
    // Reported as a Button. It is not focusable, in line with the control's NoFocus policy, and
    // has a single press action.
    explicit HotImageAccessible(TVrHotImage* w) : QAccessibleWidget(w, QAccessible::Button) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return Button()->Caption();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        // hotTracked follows the pointer hover, the same state change SetHot announces.
        s.hotTracked = Button()->Hot();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // The press action goes through Click, so it runs OnClick exactly as a mouse click does.
        if (name == pressAction())
            Button()->Click();
    }

private:
    TVrHotImage* Button() const { return static_cast<TVrHotImage*>(widget()); }
};

class DigitGroupAccessible : public QAccessibleWidget {
public:
    explicit DigitGroupAccessible(TVrDigitGroup* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        // trimmed drops the spaces of blank cells: for example, "  42" is read as "42".
        if (t == QAccessible::Name)
            return static_cast<TVrDigitGroup*>(widget())->DisplayText().trimmed();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
};

class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(TVrLabel* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<TVrLabel*>(widget())->Caption();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    // Types are tried in this order. Any other object gets nullptr, so Qt falls back to its other
    // factories and built-in interfaces.
    if (auto* m = qobject_cast<TVrMatrix*>(object))
        return new MatrixAccessible(m);
    if (auto* h = qobject_cast<TVrHotImage*>(object))
        return new HotImageAccessible(h);
    if (auto* d = qobject_cast<TVrDigitGroup*>(object))
        return new DigitGroupAccessible(d);
    if (auto* l = qobject_cast<TVrLabel*>(object))
        return new LabelAccessible(l);
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    // The function-local static runs the lambda only on the first call, so the factory is
    // registered once however many control constructors call this.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void NotifyNameChanged(QWidget* control)
{
    // The event carries no text. Clients ask text(Name) again, and the interfaces above answer it
    // from the control's current caption or display.
    QAccessibleEvent event(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace vr
