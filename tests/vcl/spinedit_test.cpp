#include <gtest/gtest.h>

#include "platform/vcl/spinedit.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

namespace {

// A window with the spin edit and a second control to take the focus.
class SpinWindow : public QWidget {
public:
    SpinWindow()
    {
        auto* layout = new QVBoxLayout(this);
        spin = new vcl::TSpinEdit(this);
        spin->SetMinValue(-10);
        spin->SetMaxValue(255);
        other = new QLineEdit(this);
        layout->addWidget(spin);
        layout->addWidget(other);
        spin->OnKeyDown = [this](uint16_t& key) { keys.push_back(key); };
        show();
        activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(this));
        spin->setFocus();
    }

    // Replaces the text as a user does: everything selected, then the keys.
    void Type(const QString& text)
    {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClick(windowHandle(), Qt::Key_Delete);
        for (const QChar c : text)
            QTest::keyClick(windowHandle(), c.toLatin1());
    }
    QString Text() const { return spin->text(); }

    vcl::TSpinEdit* spin;
    QLineEdit* other;
    std::vector<uint16_t> keys;
};

TEST(SpinEdit, ValueIsTheTextAsAWholeNumberOrTheMinimum)
{
    SpinWindow w;
    const struct {
        const char* typed;
        int32_t value;
    } cases[] = {
        {"", -10}, {"-", -10}, {"+", -10}, {"12", 12}, {"+7", 7}, {"-3", -3},
        {"300", 300}, {"-99", -99}, {"1-2", -10}, {"99999999999", -10}, {"007", 7},
    };
    for (const auto& c : cases) {
        w.Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(w.Text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(w.spin->Value(), c.value) << c.typed;
    }
    w.Type(QStringLiteral("4a b.5"));
    EXPECT_EQ(w.Text(), QStringLiteral("45"));   // only digits and signs are typed
}

TEST(SpinEdit, LeavingTheControlCorrectsOnlyAValueOutOfRange)
{
    SpinWindow w;
    const struct {
        const char* typed;
        const char* after;
    } cases[] = {
        {"300", "255"}, {"-99", "-10"}, {"", ""}, {"-", "-"}, {"007", "007"}, {"255", "255"},
    };
    for (const auto& c : cases) {
        w.Type(QString::fromLatin1(c.typed));
        w.other->setFocus();
        EXPECT_EQ(w.Text(), QString::fromLatin1(c.after)) << c.typed;
    }
}

TEST(SpinEdit, ArrowsAndUpDownStepWithinTheRange)
{
    SpinWindow w;
    w.Type(QStringLiteral("300"));
    QTest::keyClick(w.windowHandle(), Qt::Key_Up);
    EXPECT_EQ(w.Text(), QStringLiteral("255"));
    QTest::keyClick(w.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(w.Text(), QStringLiteral("254"));
    w.Type(QStringLiteral("-10"));
    QTest::keyClick(w.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(w.Text(), QStringLiteral("-10"));
    w.Type(QString());
    QTest::keyClick(w.windowHandle(), Qt::Key_Up);   // empty is the minimum
    EXPECT_EQ(w.Text(), QStringLiteral("-9"));
    w.spin->stepBy(1);                                // what the up arrow does
    EXPECT_EQ(w.spin->Value(), -8);
}

TEST(SpinEdit, ASetValueIsBroughtIntoRange)
{
    SpinWindow w;
    w.spin->SetValue(1000);
    EXPECT_EQ(w.Text(), QStringLiteral("255"));
    w.spin->SetValue(-1000);
    EXPECT_EQ(w.Text(), QStringLiteral("-10"));
    w.spin->SetValue(17);
    EXPECT_EQ(w.Text(), QStringLiteral("17"));
}

TEST(SpinEdit, KeysReachOnKeyDownAndEnterLeavesTheTextAsTyped)
{
    SpinWindow w;
    w.Type(QStringLiteral("300"));
    w.keys.clear();
    QTest::keyClick(w.windowHandle(), Qt::Key_Return);
    QTest::keyClick(w.windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(w.windowHandle(), Qt::Key_Up);
    EXPECT_EQ(w.keys, (std::vector<uint16_t>{13, 13, 38}));
    EXPECT_EQ(w.Text(), QStringLiteral("255"));

    // A handler that takes the key keeps it from the control.
    w.spin->OnKeyDown = [](uint16_t& key) { key = 0; };
    QTest::keyClick(w.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(w.Text(), QStringLiteral("255"));
}

} // namespace
