/*
 * Checks what the vr controls report through Qt's accessibility layer: each widget's role and
 * name, the hover button's press action and its focus state, and whether the LED strip marks
 * itself as scrolling. Each test builds bare widgets, fetches their interface through one helper
 * and compares role, name and state with what the control displays.
 */
#include "platform/rtl/cp1250.h"
#include "platform/vr/digitgroup.h"
#include "platform/vr/hotimage.h"
#include "platform/vr/label.h"
#include "platform/vr/matrix.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <gtest/gtest.h>

namespace {

// EXPECT_NE only records the failure and still returns the null pointer, which is why callers that
// go on to use the result assert on it first.
QAccessibleInterface* Accessible(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    EXPECT_NE(a, nullptr);
    return a;
}

TEST(Accessibility, ControlsTellTheirRoleAndWhatTheyShow)
{
    vr::TVrMatrix strip;
    strip.SetText("%Aahoj 100%%");
    vr::TVrLabel label;
    label.SetCaption(QStringLiteral("Gratuluji! A teď otázka..."));
    vr::TVrDigitGroup body;
    body.SetDigits(5);
    body.SetDecimals(1);
    body.SetValue(150);
    vr::TVrHotImage button;
    button.SetCaption(QStringLiteral("Hrát!"));

    // The expected names show that the strip's name is its shown text: %A is dropped, %% becomes
    // one percent sign and letters are upper-cased. The digit group's name is its value formatted
    // with one decimal.
    const std::tuple<QWidget*, QAccessible::Role, QString> cases[] = {
        {&strip, QAccessible::StaticText, QStringLiteral("AHOJ 100%")},
        {&label, QAccessible::StaticText, QStringLiteral("Gratuluji! A teď otázka...")},
        {&body, QAccessible::StaticText, QStringLiteral("150.0")},
        {&button, QAccessible::Button, QStringLiteral("Hrát!")},
    };
    for (const auto& [widget, role, name] : cases) {
        QAccessibleInterface* a = Accessible(widget);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), role) << name.toStdString();
        EXPECT_EQ(a->text(QAccessible::Name), name);
    }

    // SetText takes cp1250 bytes, so the Czech text is converted first, and the name follows the
    // change, upper-cased Ý included.
    strip.SetText(rtl::Utf8ToCp1250("jiný text"));
    EXPECT_EQ(Accessible(&strip)->text(QAccessible::Name), QStringLiteral("JINÝ TEXT"));
    body.SetValue(5);
    EXPECT_EQ(Accessible(&body)->text(QAccessible::Name), QStringLiteral("5.0"));
}

TEST(Accessibility, HoverButtonIsPressedThroughItsAction)
{
    vr::TVrHotImage button;
    int clicks = 0;
    button.OnClick = [&clicks] { ++clicks; };
    QAccessibleInterface* a = Accessible(&button);
    ASSERT_NE(a, nullptr);
    QAccessibleActionInterface* actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(a->state().focusable);
}

TEST(Accessibility, StripSaysWhetherItScrolls)
{
    vr::TVrMatrix strip;
    strip.SetAutoScroll(true);
    EXPECT_TRUE(Accessible(&strip)->state().marqueed);
    strip.SetAutoScroll(false);
    EXPECT_FALSE(Accessible(&strip)->state().marqueed);
}

} // namespace
