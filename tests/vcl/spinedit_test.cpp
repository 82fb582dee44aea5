#include <gtest/gtest.h>

#include "platform/vcl/spinedit.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSpinBox>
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

// What the style lays the control out from.
QStyleOptionSpinBox OptionOf(const vcl::TSpinEdit& spin)
{
    QStyleOptionSpinBox option;
    option.initFrom(&spin);
    option.frame = spin.hasFrame();
    option.buttonSymbols = spin.buttonSymbols();
    return option;
}

TEST(SpinEdit, ClicksOnTheArrowsStep)
{
    SpinWindow w;
    w.spin->SetValue(5);
    const QStyleOptionSpinBox option = OptionOf(*w.spin);
    const auto click = [&](QStyle::SubControl arrow) {
        const QRect rect = w.spin->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, w.spin);
        QTest::mouseClick(w.spin, Qt::LeftButton, {}, rect.center());
    };
    click(QStyle::SC_SpinBoxUp);
    EXPECT_EQ(w.Text(), QStringLiteral("6"));
    click(QStyle::SC_SpinBoxDown);
    click(QStyle::SC_SpinBoxDown);
    EXPECT_EQ(w.Text(), QStringLiteral("4"));
}

// The columns of `area` (in the picture's own pixels, from the area's left) that hold a dark
// pixel: the ink of black text on the white field.
std::vector<int> InkColumns(const QImage& picture, const QRect& area)
{
    const qreal ratio = picture.devicePixelRatio();
    const QRect pixels(qRound(area.x() * ratio), qRound(area.y() * ratio), qRound(area.width() * ratio),
                       qRound(area.height() * ratio));
    std::vector<int> columns;
    for (int x = pixels.left(); x <= pixels.right(); ++x) {
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            if (qGray(picture.pixel(x, y)) < 128) {
                columns.push_back(x - pixels.left());
                break;
            }
        }
    }
    return columns;
}

// The editors' spin edits are 49 x 22 pixels in their "MS Sans Serif" of 8 points. Each end of
// the scoring editor's ranges stands whole in the field, with the focus and without: the field
// leaves the line edit room for the text, and the control shows the text unscrolled, as the
// same text drawn by itself at the line edit's text start.
TEST(SpinEditText, EveryEndOfTheEditorsRangesIsShownWhole)
{
    // A line edit keeps 2 pixels on either side of its text and scrolls the text once it needs
    // more than the rest, less one pixel for the cursor behind the last character.
    constexpr int LineEditMargin = 2;

    QWidget window;
    window.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    auto* spin = new vcl::TSpinEdit(&window);
    spin->setGeometry(8, 8, 49, 22);
    spin->SetMinValue(-32768);
    spin->SetMaxValue(65535);
    auto* other = new QLineEdit(&window);
    other->setGeometry(8, 40, 49, 22);
    window.resize(70, 70);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* edit = spin->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);

    const QStyleOptionSpinBox option = OptionOf(*spin);
    const QRect field = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, spin);
    EXPECT_EQ(edit->geometry(), field);
    const int room = field.width() - edit->textMargins().left() - edit->textMargins().right() - 2 * LineEditMargin;

    for (const bool focused : {false, true}) {
        (focused ? static_cast<QWidget*>(spin) : other)->setFocus();
        ASSERT_EQ(spin->hasFocus(), focused);
        for (const int value : {-32768, 32767, 65535, -128, 127, 255, 0}) {
            const QString text = QString::number(value);
            SCOPED_TRACE(text.toStdString() + (focused ? " focused" : " not focused"));
            spin->SetValue(value);
            ASSERT_EQ(spin->text(), text);
            EXPECT_GE(room, edit->fontMetrics().horizontalAdvance(text) + 1);

            const QImage shown = spin->grab().toImage();
            QImage alone(shown.size(), QImage::Format_RGB32);
            alone.setDevicePixelRatio(shown.devicePixelRatio());
            alone.fill(Qt::white);
            {
                QPainter painter(&alone);
                painter.setFont(edit->font());
                painter.setPen(Qt::black);
                const int textLeft = edit->x() + edit->textMargins().left() + LineEditMargin;
                painter.drawText(QPointF(textLeft, edit->y() + 2 + edit->fontMetrics().ascent()), text);
            }
            const std::vector<int> want = InkColumns(alone, edit->geometry());
            ASSERT_FALSE(want.empty());
            std::vector<int> got = InkColumns(shown, edit->geometry());
            // The cursor stands behind the text.
            std::erase_if(got, [&](int column) { return column > want.back(); });
            EXPECT_EQ(got, want);
        }
    }
}

} // namespace
