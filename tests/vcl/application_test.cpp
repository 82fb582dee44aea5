/*
 * Tests vcl::Application's message and input boxes by two routes: hooks set with SetMessageBoxHook
 * or SetInputBoxHook that answer a request without showing anything, and the real Qt dialogs,
 * worked from inside their own modal loop by WhenModal callbacks that read the dialog and then
 * press a key or button. The error tests throw rtl exceptions through vcl::Dispatch or a timer
 * event and check the text, caption and flags the hook receives. Each hook installed here is
 * cleared before its test ends, so later tests reach the real boxes. On X11 a helper reads
 * WM_NORMAL_HINTS to check the size range the window manager is given.
 */
#include <gtest/gtest.h>

#include "modal.h"
#include "platform/rtl/errors.h"
#include "platform/vcl/application.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSizeGrip>
#include <QStyle>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace {

using testing_modal::WhenModal;

// Records every box and answers it, for the length of one test.
class BoxRecorder {
public:
    // Every box shown while the recorder lives returns this answer; by default that is IDOK.
    explicit BoxRecorder(int answer = vcl::IDOK)
    {
        // The hook captures this, so the recorder must outlive every box shown during the test.
        vcl::SetMessageBoxHook([this, answer](const vcl::MessageBoxRequest& request) {
            requests.push_back(request);
            // The count is taken while the hook runs; the tests expect 1, so a hooked box already
            // counts as open when it is answered.
            openWhileAnswering = vcl::Application::OpenMessageBoxes();
            return answer;
        });
    }
    // An empty hook brings the real boxes back and keeps later tests from calling a lambda whose
    // recorder is gone.
    ~BoxRecorder() { vcl::SetMessageBoxHook({}); }

    std::vector<vcl::MessageBoxRequest> requests;
    int openWhileAnswering = 0;
};

TEST(MessageBoxHook, SeesTheRequestAsPassedAndAnswersIt)
{
    BoxRecorder boxes(vcl::IDYES);
    const int result = vcl::Application::MessageBox(QStringLiteral("Opravdu?\rAno nebo ne"),
                                                    QStringLiteral("Konec?"),
                                                    vcl::MB_YESNO | vcl::MB_ICONQUESTION);
    // The literal checks the number the caller receives, not just the constant the hook returned.
    EXPECT_EQ(result, 6);
    ASSERT_EQ(boxes.requests.size(), 1u);
    // The hook gets the text unchanged, carriage return included; only the real box turns it into
    // a line break.
    EXPECT_EQ(boxes.requests[0].text, QStringLiteral("Opravdu?\rAno nebo ne"));
    EXPECT_EQ(boxes.requests[0].caption, QStringLiteral("Konec?"));
    EXPECT_EQ(boxes.requests[0].flags, vcl::MB_YESNO | vcl::MB_ICONQUESTION);
    EXPECT_EQ(boxes.openWhileAnswering, 1);
    // Once MessageBox returns, the box no longer counts as open.
    EXPECT_EQ(vcl::Application::OpenMessageBoxes(), 0);
}

// Only the last character decides. '!' (0x21), ')' (0x29), '-' (0x2D) and '.' (0x2E) sort at or
// before the full stop, so nothing is added; '?' (0x3F), '/' (0x2F) and letters sort after it, so
// "x?" becomes "x?.". An empty message stays empty.
TEST(ErrorBox, AddsAFullStopUnlessTheLastCharacterSortsAtOrBeforeIt)
{
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"abc", "abc."},     {"abc.", "abc."},  {"x!", "x!"},  {"x?", "x?."},
        {"(5)", "(5)"},      {"a-", "a-"},      {"a/", "a/."}, {"", ""},
        {"File not found", "File not found."},
    };
    for (const auto& c : cases) {
        // Streaming the message names the failing case in the test output.
        EXPECT_EQ(vcl::Application::ErrorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown))
            << c.message;
    }
}

TEST(ErrorBox, DispatchShowsTheErrorAndTheProgramGoesOn)
{
    BoxRecorder boxes;
    bool after = false;
    // Dispatch must catch the exception, show it and return normally; the flag set after the call
    // proves that nothing escaped.
    vcl::Dispatch([] { throw rtl::EInOutError(2, "File not found"); });
    after = true;
    EXPECT_TRUE(after);
    ASSERT_EQ(boxes.requests.size(), 1u);
    // The shown text gains a full stop, and the caption is the application's title.
    EXPECT_EQ(boxes.requests[0].text, QStringLiteral("File not found."));
    EXPECT_EQ(boxes.requests[0].caption, vcl::Application::Title());
    EXPECT_EQ(boxes.requests[0].flags, vcl::MB_OK | vcl::MB_ICONERROR);
}

TEST(ErrorBox, TextFromTheDataIsReadAsWindows1250)
{
    BoxRecorder boxes;
    // Both messages hold non-ASCII bytes, and the expected strings pin down the decoded text for
    // each exception type. The second message ends in 'x', so it still gets a full stop after the
    // quoted path.
    vcl::Dispatch([] { throw rtl::EConvertError("'\xE8\x9A' is not a valid integer value"); });
    vcl::Dispatch([] { throw rtl::EFOpenError("Cannot open file \"/k/\xC5\xBE.qvl\". x"); });
    ASSERT_EQ(boxes.requests.size(), 2u);
    EXPECT_EQ(boxes.requests[0].text, QStringLiteral("'čš' is not a valid integer value."));
    EXPECT_EQ(boxes.requests[1].text, QStringLiteral("Cannot open file \"/k/ž.qvl\". x."));
}

TEST(ErrorBox, AnExceptionEscapingAnEventIsShownAndTheLoopGoesOn)
{
    BoxRecorder boxes;
    bool laterEventRan = false;
    // The zero-delay timer throws inside an event handler. The one-millisecond timer can only run
    // if the event loop survives that exception.
    QTimer::singleShot(0, [] { throw rtl::Exception("Stream read error"); });
    QTimer::singleShot(1, [&] { laterEventRan = true; });
    // Waits at most 100 rounds of 5 ms and stops as soon as the later event has run.
    for (int i = 0; i < 100 && !laterEventRan; ++i)
        QTest::qWait(5);
    ASSERT_TRUE(laterEventRan);
    // Exactly one box shows that the escaped exception is reported once.
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, QStringLiteral("Stream read error."));
}

// The real box, driven from inside its own loop.
struct BoxSeen {
    QString text;
    QString yesText;
    QString noText;
    // The number of open boxes, read while the real box is on screen.
    int openBoxes = 0;
};

TEST(RealMessageBox, YesNoBoxSpeaksCzechBreaksLinesAtCrAndEscapeAnswersNo)
{
    BoxSeen seen;
    // The callback runs while the box is open inside MessageBox. It reads what the box shows and
    // then presses Escape, which closes it.
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        seen.text = box->text();
        seen.yesText = box->button(QMessageBox::Yes)->text();
        seen.noText = box->button(QMessageBox::No)->text();
        seen.openBoxes = vcl::Application::OpenMessageBoxes();
        // Escape on a yes/no box must give IDNO.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    const int result = vcl::Application::MessageBox(QStringLiteral("Jedna\rDvě"), QStringLiteral("Konec?"),
                                                    vcl::MB_YESNO | vcl::MB_ICONQUESTION);
    EXPECT_EQ(result, vcl::IDNO);
    EXPECT_EQ(seen.text, QStringLiteral("Jedna\nDvě"));
    // Removing '&' strips the mnemonic marker, so the check does not depend on which letter is the
    // accelerator.
    EXPECT_EQ(seen.yesText.remove(u'&'), QStringLiteral("Ano"));
    EXPECT_EQ(seen.noText.remove(u'&'), QStringLiteral("Ne"));
    EXPECT_EQ(seen.openBoxes, 1);
    EXPECT_EQ(vcl::Application::OpenMessageBoxes(), 0);
}

TEST(RealMessageBox, ButtonsGiveTheirResults)
{
    const struct {
        int flags;
        QMessageBox::StandardButton press;
        int result;
    } cases[] = {
        {vcl::MB_YESNO | vcl::MB_ICONQUESTION, QMessageBox::Yes, vcl::IDYES},
        {vcl::MB_YESNO | vcl::MB_ICONQUESTION, QMessageBox::No, vcl::IDNO},
        {vcl::MB_OK | vcl::MB_ICONERROR, QMessageBox::Ok, vcl::IDOK},
    };
    // Each case registers a fresh callback before its own MessageBox call.
    for (const auto& c : cases) {
        WhenModal([press = c.press](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            // Clicking the standard button must map to the matching ID: Yes to IDYES, No to IDNO,
            // Ok to IDOK.
            box->button(press)->click();
        });
        EXPECT_EQ(vcl::Application::MessageBox(QStringLiteral("?"), QStringLiteral("Chyba"), c.flags), c.result);
    }
}

TEST(InputBox, OkGivesTheTextAsTypedAndCancelTheInitialText)
{
    const struct {
        // The initial text opens fully selected, so typing replaces it rather than adding to it.
        const char* typed;   // replaces the selected initial text; nullptr types nothing
        Qt::Key key;
        const char* result;
    } cases[] = {
        {"  Pepa ", Qt::Key_Return, "  Pepa "},
        {nullptr, Qt::Key_Enter, "anonym"},
        {"Pepa", Qt::Key_Escape, "anonym"},
    };
    for (const auto& c : cases) {
        QString selected;
        int maxLength = 0;
        WhenModal([&](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            // Read before any typing, to show that the whole initial text starts selected.
            selected = edit->selectedText();
            maxLength = edit->maxLength();
            if (c.typed)
                QTest::keyClicks(edit, QString::fromUtf8(c.typed));
            QTest::keyClick(edit, c.key);
        });
        const QString result = vcl::Application::InputBox(QStringLiteral("Zápis do TopListu"),
                                                          QStringLiteral("Zadejte své jméno:"),
                                                          QStringLiteral("anonym"));
        EXPECT_EQ(result, QString::fromUtf8(c.result));
        EXPECT_EQ(selected, QStringLiteral("anonym"));
        EXPECT_EQ(maxLength, 255);
    }
}

// The window manager draws the caption in a bold face beside the window's icon and its
// buttons; the box is made wide enough for that, and for its whole prompt.
TEST(InputBox, IsWideEnoughForItsCaptionAndItsPrompt)
{
    const struct {
        const char* caption;
        const char* prompt;
    } cases[] = {
        {"Zápis do TopListu", "Zadejte své jméno:"},
        {"Level", "Level:"},
        {"Level", "Zadejte číslo levelu, do kterého chcete skočit, a potvrďte je:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        int width = 0;
        int captionRoom = 0;
        int promptShown = 0;
        int promptNeeds = 0;
        WhenModal([&](QWidget* modal) {
            QFont bold = modal->font();
            bold.setBold(true);
            const int titleBar = modal->style()->pixelMetric(QStyle::PM_TitleBarHeight);
            // The caption needs its bold advance plus four title-bar heights, which gives room for
            // the icon and the window buttons.
            captionRoom = QFontMetrics(bold).horizontalAdvance(QString::fromUtf8(c.caption)) + 4 * titleBar;
            width = modal->width();
            auto* prompt = modal->findChild<QLabel*>();
            ASSERT_NE(prompt, nullptr);
            promptShown = prompt->width();
            // The prompt label must be at least as wide as its text's advance, so that no part of
            // the prompt is cut off.
            promptNeeds = prompt->fontMetrics().horizontalAdvance(prompt->text());
            QTest::keyClick(modal->findChild<QLineEdit*>(), Qt::Key_Escape);
        });
        // The result is not used here; only the sizes read inside the callback matter.
        vcl::Application::InputBox(QString::fromUtf8(c.caption), QString::fromUtf8(c.prompt), QString());
        EXPECT_GE(width, captionRoom);
        EXPECT_GE(promptShown, promptNeeds);
    }
}

struct SizeRange {
    // Both sizes are in the screen's pixels, as the window manager reads them.
    QSize minimum;
    QSize maximum;
};

// What a window manager reads of the window's size under X11 (WM_NORMAL_HINTS, in the
// screen's pixels); nothing on another platform or when the window states no range.
std::optional<SizeRange> X11SizeHints(QWidget& window)
{
    // Returns nothing off X11, or when the widget has no native window yet to query.
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || !window.windowHandle())
        return std::nullopt;
    // The native interface may be absent, and so may its connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    // Reads the property without deleting it, asking for 18 32-bit words, the full length of the
    // ICCCM size-hints structure.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_NORMAL_HINTS,
                         XCB_ATOM_WM_SIZE_HINTS, 0, 18);
    // A failed request gives a null reply, because the error pointer is null.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    std::optional<SizeRange> range;
    // flags, x, y, width, height, min width, min height, max width, max height, ...
    std::array<uint32_t, 9> hints{};
    // The value length is in bytes, so at least 36 bytes (nine 32-bit words) must be present
    // before the copy.
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= int(sizeof hints)) {
        std::memcpy(hints.data(), xcb_get_property_value(reply), sizeof hints);
        constexpr uint32_t MinSize = 1u << 4;
        constexpr uint32_t MaxSize = 1u << 5;
        // A range is reported only when both the minimum-size and the maximum-size flags are set.
        if ((hints[0] & MinSize) && (hints[0] & MaxSize))
            range = SizeRange{QSize(int(hints[5]), int(hints[6])), QSize(int(hints[7]), int(hints[8]))};
    }
    // xcb allocates each reply with malloc, so the caller frees it.
    std::free(reply);
    return range;
}

// The box keeps the size it opens with, as the message boxes do: the window manager is told
// it has one size only, and there is no grip to drag. Its edit still takes 255 characters.
TEST(InputBox, IsAFixedBoxWhoseEditTakes255Characters)
{
    QSize size;
    QSize minimum;
    QSize maximum;
    // Both start true so the checks fail if the callback never runs.
    bool grip = true;
    bool maximisable = true;
    std::optional<SizeRange> x11;
    qreal ratio = 1;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        size = dialog->size();
        minimum = dialog->minimumSize();
        maximum = dialog->maximumSize();
        grip = dialog->isSizeGripEnabled() || dialog->findChild<QSizeGrip*>() != nullptr;
        maximisable = dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
        x11 = X11SizeHints(*dialog);
        ratio = dialog->devicePixelRatio();
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // Typing 300 characters checks that the edit stops at 255.
        QTest::keyClicks(edit, QString(300, u'x'));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    const QString name = vcl::Application::InputBox(QStringLiteral("Zápis do TopListu"),
                                                    QStringLiteral("Zadejte své jméno:"), QStringLiteral("anonym"));
    EXPECT_EQ(name, QString(255, u'x'));
    EXPECT_EQ(minimum, size);
    EXPECT_EQ(maximum, size);
    EXPECT_FALSE(grip);
    EXPECT_FALSE(maximisable);
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        ASSERT_TRUE(x11.has_value()) << "no size range in WM_NORMAL_HINTS";
        // The hints are in device pixels, so the logical size is scaled by the device pixel ratio
        // before comparing.
        EXPECT_EQ(x11->minimum, size * ratio);
        EXPECT_EQ(x11->maximum, size * ratio);
    }
}

TEST(InputBox, EmptyOkIsEmptyAndTheHookAnswersWithoutABox)
{
    WhenModal([](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // Clearing the edit and pressing OK gives an empty string, not the initial "7", so an empty OK
    // is told apart from a cancel.
    EXPECT_EQ(vcl::Application::InputBox(QStringLiteral("Level"), QStringLiteral("Level:"), QStringLiteral("7")),
              QString());

    std::vector<vcl::InputBoxRequest> seen;
    vcl::SetInputBoxHook([&](const vcl::InputBoxRequest& request) {
        seen.push_back(request);
        // On the first call the flag is false and InputBox returns the hook's "12". On the second
        // the flag is true and InputBox returns its initial "x", ignoring the hook's text.
        return vcl::InputBoxAnswer{seen.size() == 2, QStringLiteral("12")};
    });
    EXPECT_EQ(vcl::Application::InputBox(QStringLiteral("Level"), QStringLiteral("Level:"), QString()),
              QStringLiteral("12"));
    EXPECT_EQ(vcl::Application::InputBox(QStringLiteral("Level"), QStringLiteral("Level:"), QStringLiteral("x")),
              QStringLiteral("x"));
    // Clears the hook so the later real-box tests are not answered by it.
    vcl::SetInputBoxHook({});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, QStringLiteral("Level"));
    EXPECT_EQ(seen[0].prompt, QStringLiteral("Level:"));
}

} // namespace
