/*
 * Tests the hover button. The Panel fixture puts it on a green parent with a black normal colour,
 * a navy hover colour and a 3-pixel yellow hot frame, sends enter and leave events straight to it
 * and reads pixels from a grab of the parent. Further cases check that a click needs a left press
 * and a release inside, that the button never takes the focus, and that an exception from OnClick
 * goes to the message box hook instead of escaping.
 */
#include "platform/vcl/application.h"
#include "platform/vr/hotimage.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const QColor Red(255, 0, 0);
const QColor Navy(0, 0, 128);
const QColor Yellow(255, 255, 0);
const QColor Green(0, 128, 0);

// A green parent, so that a transparent button shows what lies under it.
struct Panel {
    QWidget parent;
    vr::TVrHotImage* button;
    Panel()
    {
        parent.resize(100, 40);
        QPalette palette;
        palette.setColor(QPalette::Window, Green);
        parent.setPalette(palette);
        parent.setAutoFillBackground(true);
        button = new vr::TVrHotImage(&parent);
        button->setGeometry(10, 10, 40, 20);
        button->SetColor(Qt::black);
        button->SetColorEnter(Navy);
        button->SetHotRect(Yellow, 3);
    }
    void Enter()
    {
        // The event is sent straight to the button instead of moving a pointer, so the hover tests
        // need neither a real cursor nor a shown window.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
        QApplication::sendEvent(button, &enter);
    }
    void Leave()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
    }
    // Pixels of the button as the panel shows it: a corner (in the frame) and the middle row's
    // left part (inside the frame, clear of the centred caption).
    std::pair<QColor, QColor> FrameAndInside()
    {
        const QImage image = parent.grab().toImage();
        // (10, 10) is the button's top-left pixel in parent coordinates, inside the 3-pixel frame.
        // (14, 20) is 4 pixels in on the middle row of the 20-pixel height, just past the frame.
        return {image.pixelColor(10, 10), image.pixelColor(14, 20)};
    }
};

TEST(HotImage, PointerOverItLightsTheBackgroundAndDrawsTheFrame)
{
    Panel p;
    EXPECT_FALSE(p.button->Hot());
    EXPECT_EQ(p.FrameAndInside(), std::make_pair(QColor(Qt::black), QColor(Qt::black)));
    p.Enter();
    EXPECT_TRUE(p.button->Hot());
    EXPECT_EQ(p.FrameAndInside(), std::make_pair(Yellow, Navy));
    EXPECT_EQ(p.parent.grab().toImage().pixelColor(12, 12), Yellow);   // the frame is 3 px wide
    // (13, 13) is the first pixel past the 3-pixel frame, where the hover colour starts.
    EXPECT_EQ(p.parent.grab().toImage().pixelColor(13, 13), Navy);
    p.Leave();
    EXPECT_FALSE(p.button->Hot());
    EXPECT_EQ(p.FrameAndInside(), std::make_pair(QColor(Qt::black), QColor(Qt::black)));
}

TEST(HotImage, TransparentButtonKeepsWhatIsUnderItAndStillDrawsTheFrame)
{
    Panel p;
    p.button->SetTransparent(true);
    // When transparent, the parent's green shows both in the frame area and inside. Hovering then
    // adds only the yellow frame.
    EXPECT_EQ(p.FrameAndInside(), std::make_pair(Green, Green));
    p.Enter();
    EXPECT_EQ(p.FrameAndInside(), std::make_pair(Yellow, Green));
}

TEST(HotImage, HiddenWhileHotIsNotHotWhenShownAgain)
{
    Panel p;
    p.parent.show();
    p.Enter();
    // No leave event is sent here: hiding alone must clear the hot state.
    p.button->hide();
    p.button->show();
    EXPECT_FALSE(p.button->Hot());
}

TEST(HotImage, ClickIsALeftPressAndAReleaseInside)
{
    struct Case {
        const char* what;
        Qt::MouseButton button;
        QPoint press, release;
        int clicks;
    };
    // The button is 40 pixels wide, so a release at x = 30 is inside and one at x = 45 is outside.
    // The right-button case releases at its press point, so only the button choice refuses the
    // click.
    const Case cases[] = {
        {"release inside", Qt::LeftButton, {5, 5}, {30, 15}, 1},
        {"release outside", Qt::LeftButton, {5, 5}, {45, 15}, 0},
        {"right button", Qt::RightButton, {5, 5}, {5, 5}, 0},
    };
    for (const Case& c : cases) {
        Panel p;
        int clicks = 0;
        p.button->OnClick = [&clicks] { ++clicks; };
        QTest::mousePress(p.button, c.button, Qt::NoModifier, c.press);
        EXPECT_EQ(clicks, 0) << c.what;
        QTest::mouseRelease(p.button, c.button, Qt::NoModifier, c.release);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST(HotImage, ReleaseWithoutAPressOnItIsNoClick)
{
    Panel p;
    int clicks = 0;
    p.button->OnClick = [&clicks] { ++clicks; };
    // A release with no press on the button before it must not count as a click.
    QTest::mouseRelease(p.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicks, 0);
}

TEST(HotImage, NeverTakesTheFocus)
{
    Panel p;
    auto* edit = new QWidget(&p.parent);
    edit->setFocusPolicy(Qt::StrongFocus);
    p.parent.show();
    edit->setFocus();
    QTest::mouseClick(p.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(p.button->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(p.button->hasFocus());
    EXPECT_EQ(p.button->cursor().shape(), Qt::PointingHandCursor);
}

TEST(HotImage, AnErrorInTheClickHandlerIsShownAndGoesNoFurther)
{
    Panel p;
    QString shown;
    // The hook stands in for the message box: it records the text and answers OK, so no dialog
    // blocks the test. It is cleared afterwards so it does not outlive this test.
    vcl::SetMessageBoxHook([&shown](const vcl::MessageBoxRequest& box) {
        shown = box.text;
        return vcl::IDOK;
    });
    p.button->OnClick = [] { throw std::runtime_error("Broken"); };
    EXPECT_NO_THROW(QTest::mouseClick(p.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)));
    vcl::SetMessageBoxHook({});
    // Only the start is checked: the shown text must begin with the exception's message.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Broken"))) << shown.toStdString();
}

} // namespace
