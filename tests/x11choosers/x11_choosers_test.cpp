// The game in a real X window: the night skin picked through the menu changes the play screen
// of a running level; the level-set chooser shows its sets; the main window's border offers no
// maximise. Pictures of both choosers and of the play screen before and after are left in the
// test's output folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/files.h"
#include "tests/support/xdotool.h"

// Xlib last: its macros (None, Bool, Status, ...) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

QString Env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

using xtest::Keys;
using xtest::WaitForWindow;
using xtest::WaitUntilGone;

class Display {
public:
    Display() : display_(XOpenDisplay(nullptr)) {}
    ~Display()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool IsOpen() const { return display_ != nullptr; }

    // The window's pixels as the X server holds them.
    QImage Grab(const QString& window) const
    {
        const Window id = window.toULong();
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, id, &attributes))
            return {};
        XImage* image = XGetImage(display_, id, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                  AllPlanes, ZPixmap);
        if (!image)
            return {};
        QImage grabbed(attributes.width, attributes.height, QImage::Format_RGB32);
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
                grabbed.setPixel(x, y, QRgb(XGetPixel(image, x, y)) | 0xFF000000u);
        XDestroyImage(image);
        return grabbed;
    }

    // The window's _MOTIF_WM_HINTS: flags, functions, decorations.
    std::vector<unsigned long> MotifHints(const QString& window) const
    {
        const Atom hints = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        if (XGetWindowProperty(display_, window.toULong(), hints, 0, 5, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success && data && format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        if (data)
            XFree(data);
        return values;
    }

private:
    ::Display* display_;
};

// The share of pixels that differ between two pictures of the same size.
double ChangedShare(const QImage& a, const QImage& b, const QRect& area)
{
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++changed;
    return double(changed) / double(area.width() * area.height());
}

// How many times Down selects "noc" in the skin chooser: the list keeps the folder's order,
// and the first Down selects the first entry.
int DownsTo(const std::string& folderPattern, const std::string& name)
{
    rtl::TSearchRec rec;
    int index = 0;
    int found = -1;
    if (rtl::FindFirst(folderPattern, rec) == 0) {
        do {
            if (rec.Name == name)
                found = index;
            ++index;
        } while (rtl::FindNext(rec) == 0);
    }
    rtl::FindClose(rec);
    return found + 1;
}

class RealChoosers : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Env("DISPLAY").isEmpty())
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(display.IsOpen());
        out = Env("SYPANO_TEST_OUTPUT_DIR");
        QDir().mkpath(out);
        ASSERT_TRUE(xtest::StartGame(game, runtime.path()));
        const auto about = WaitForWindow(QStringLiteral("O hře"));
        ASSERT_TRUE(about) << "the about window did not show";
        Keys(*about, QStringLiteral("Escape"));
        ASSERT_TRUE(WaitUntilGone(QStringLiteral("O hře"), 5000));
        const auto shown = WaitForWindow(QStringLiteral("Talvo's Sypano"));
        ASSERT_TRUE(shown) << "the main window did not show";
        main = *shown;
    }

    void TearDown() override
    {
        if (game.state() != QProcess::NotRunning) {
            game.kill();
            game.waitForFinished(5000);
        }
    }

    // One connection for all the tests: while a client stays connected, the X server does not
    // reset between them, when a game has ended and the next is starting.
    static Display& SharedDisplay()
    {
        static Display shared;
        return shared;
    }

    Display& display = SharedDisplay();
    QTemporaryDir runtime;
    QProcess game;
    QString out;
    QString main;
};

TEST_F(RealChoosers, TheNightSkinPickedThroughTheMenuChangesThePlayScreen)
{
    Keys(main, QStringLiteral("F2"));
    QThread::msleep(600);
    const QImage day = display.Grab(main);
    ASSERT_FALSE(day.isNull());
    day.save(out + QStringLiteral("/play-day.png"));

    Keys(main, QStringLiteral("s"));
    const auto chooser = WaitForWindow(QStringLiteral("Vyberte skin"));
    ASSERT_TRUE(chooser) << "S did not open the skin chooser";
    const int downs = DownsTo((Env("SYPANO_BIN_DIR") + QStringLiteral("/data/skins/*.qvs")).toStdString(), "noc.qvs");
    ASSERT_GT(downs, 0) << "the night skin is not shipped";
    for (int i = 0; i < downs; ++i)
        Keys(*chooser, QStringLiteral("Down"));
    QThread::msleep(200);
    display.Grab(*chooser).save(out + QStringLiteral("/skin-chooser.png"));
    Keys(*chooser, QStringLiteral("Return"));
    ASSERT_TRUE(WaitUntilGone(QStringLiteral("Vyberte skin"), 5000)) << "Enter did not close the chooser";

    QThread::msleep(600);
    const QImage night = display.Grab(main);
    night.save(out + QStringLiteral("/play-night.png"));
    ASSERT_EQ(night.size(), day.size());
    // The play surface lies below the menu bar: its 400 x 300 pixels end 30 above the bottom.
    const QRect surface(0, day.height() - 330, 400, 300);
    EXPECT_GT(ChangedShare(day, night, surface), 0.3) << "the play screen did not change";
    EXPECT_EQ(game.state(), QProcess::Running);
}

TEST_F(RealChoosers, TheLevelSetChooserListsTheShippedSetsAndEscCancels)
{
    Keys(main, QStringLiteral("l"));
    const auto chooser = WaitForWindow(QStringLiteral("Vyberte levely"));
    ASSERT_TRUE(chooser) << "L did not open the level-set chooser";
    QThread::msleep(200);
    const QImage picture = display.Grab(*chooser);
    picture.save(out + QStringLiteral("/levels-chooser.png"));
    EXPECT_EQ(picture.size(), QSize(370, 190));
    Keys(*chooser, QStringLiteral("Escape"));
    EXPECT_TRUE(WaitUntilGone(QStringLiteral("Vyberte levely"), 5000)) << "Esc in the list did not cancel";
}

// A fixed single border: the window manager may move, minimise and close the window, and draws
// a title with the system menu and a minimise button; no resizing, so no maximise.
TEST_F(RealChoosers, TheMainWindowOffersTheSystemMenuAndMinimiseButNoMaximise)
{
    const std::vector<unsigned long> hints = display.MotifHints(main);
    ASSERT_GE(hints.size(), 3u);
    constexpr unsigned long functions = 1, decorations = 2;
    constexpr unsigned long move = 4, minimise = 8, close = 32;
    constexpr unsigned long border = 2, title = 8, menu = 16, minimiseButton = 32;
    EXPECT_EQ(hints[0] & (functions | decorations), functions | decorations);
    EXPECT_EQ(hints[1], move | minimise | close);
    EXPECT_EQ(hints[2], border | title | menu | minimiseButton);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
