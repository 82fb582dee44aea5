/*
 * Checks vcl::TForm through SmallForm, a borderless 120 by 80 form centred on the desktop that
 * records each key code it receives. The tests cover ShowModal refusing a visible form and running
 * until the form closes, OnCloseQuery deciding both Close and accept, an exception from
 * OnCloseQuery being shown through the message box hook, and Qt keys reaching OnKeyDown as
 * virtual-key codes. The modal test arms WhenModal before ShowModal, since ShowModal returns only
 * after the form closes.
 */
#include <gtest/gtest.h>

#include "modal.h"
#include "platform/rtl/errors.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <vector>

namespace {

using testing_modal::WhenModal;

// A small borderless form as the game's windows are made.
class SmallForm : public vcl::TForm {
public:
    SmallForm()
    {
        setWindowTitle(QStringLiteral("TopList"));
        SetBorderless(true);
        // Because the form is borderless, the frame geometry measured in the modal test equals
        // this client size.
        SetClientSize(120, 80);
        SetBlackBackground();
        CenterOnDesktop();
        OnKeyDown = [this](int key) { keys.push_back(key); };
    }
    std::vector<int> keys;
};

// Key clicks reach the window only once it is active, so this waits for activation and fails the
// test if it never comes.
void ShowActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

TEST(Form, ShowModalOfAVisibleFormRaises)
{
    SmallForm form;
    form.show();
    try {
        form.ShowModal();
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Cannot make a visible window modal");
    }
}

TEST(Form, ShowModalRunsUntilTheFormClosesCentredAndBorderless)
{
    SmallForm form;
    int shows = 0;
    form.OnShow = [&] { ++shows; };
    QRect geometry;
    WhenModal([&](QWidget* modal) {
        geometry = modal->frameGeometry();
        // Closing from inside the modal loop is what lets ShowModal return.
        static_cast<vcl::TForm*>(modal)->Close();
    });
    form.ShowModal();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("TopList"));
    EXPECT_EQ(geometry.size(), QSize(120, 80));
    EXPECT_EQ(geometry.center(), QGuiApplication::primaryScreen()->availableGeometry().center());
}

TEST(Form, CloseQueryDecidesEveryWayOfClosing)
{
    SmallForm form;
    bool allow = false;
    int asked = 0;
    form.OnCloseQuery = [&](bool& canClose) {
        ++asked;
        canClose = allow;
    };
    form.show();
    // With allow false, Close and accept each ask once and neither hides the form, giving two
    // questions.
    form.Close();
    form.accept();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(asked, 2);

    allow = true;
    form.accept();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(asked, 3);   // accept() asks once, not again through its own close
}

TEST(Form, FailingCloseQueryKeepsTheFormOpenAndShowsTheError)
{
    std::vector<QString> shown;
    vcl::SetMessageBoxHook([&](const vcl::MessageBoxRequest& r) {
        shown.push_back(r.text);
        return vcl::IDOK;
    });
    SmallForm form;
    // The thrown message comes back with a final period added. The form stays visible because the
    // failed query does not count as consent.
    form.OnCloseQuery = [](bool&) { throw rtl::EInOutError(5, "File access denied"); };
    form.show();
    form.Close();
    vcl::SetMessageBoxHook({});
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("File access denied."));
}

TEST(Form, KeysReachOnKeyDownAsVirtualKeyCodesAndEscapeDoesNotClose)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int vk;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, 27},     {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},  {Qt::Key_A, Qt::NoModifier, 65},
        {Qt::Key_Z, Qt::NoModifier, 90}   ,       {Qt::Key_5, Qt::NoModifier, 53},
        {Qt::Key_2, Qt::KeypadModifier, 98},      {Qt::Key_6, Qt::KeypadModifier, 102},
        {Qt::Key_Left, Qt::NoModifier, 37},       {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_F1, Qt::NoModifier, 112},        {Qt::Key_F12, Qt::NoModifier, 123},
        {Qt::Key_Space, Qt::NoModifier, 32},
    };
    SmallForm form;
    ShowActive(form);
    std::vector<int> expected;
    for (const auto& c : cases) {
        // Keys go to the form's window handle. Escape comes first, and the form must still be
        // visible after all of them.
        QTest::keyClick(form.windowHandle(), c.key, c.modifiers);
        expected.push_back(c.vk);
    }
    EXPECT_EQ(form.keys, expected);
    EXPECT_TRUE(form.isVisible());
}

} // namespace
