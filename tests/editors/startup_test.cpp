// Each editor's start-up block: the application's title and version, the window, and the end
// of the program when the window closes.
#include <gtest/gtest.h>

#include "platform/vcl/application.h"
#include "tools/leveler/TSLevHlavni.h"
#include "tools/scoring/TSAlevMain.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace {

TEST(EditorStartUp, EachProgramSetsItsTitleShowsItsWindowAndEndsWhenItCloses)
{
    // For each program: its entry function, a getter for its global form, the name passed as
    // argv[0], and the title and version it must set.
    const struct {
        int (*programMain)(int, char**);
        QWidget* (*form)();
        // The name is held in a char array because argv needs pointers to writable chars.
        char name[8];
        QString caption;
        QString version;
    } programs[] = {
        {TSLevProgramMain, [] { return static_cast<QWidget*>(TSLevHlavni::Form1); }, "TSLev",
         QStringLiteral("Talvo's Sypano Leveler"), QStringLiteral("1.0.0.1")},
        {TSAlevProgramMain, [] { return static_cast<QWidget*>(TSAlevMain::Form1); }, "TSAlev",
         QStringLiteral("Talvo's Sypano Advanced Leveler"), QStringLiteral("1.0.0.6")},
    };
    for (auto p : programs) {
        QString title;
        QString caption;
        bool visible = false;
        // A zero-delay timer fires only once the program's event loop runs. It reads the title and
        // the window after start-up, then closes the window, and that close must make programMain
        // return 0.
        QTimer::singleShot(0, [&] {
            title = vcl::Application::Title();
            QWidget* form = p.form();
            ASSERT_NE(form, nullptr);
            caption = form->windowTitle();
            visible = form->isVisible();
            form->close();
        });
        char* argv[] = {p.name, nullptr};
        EXPECT_EQ(p.programMain(1, argv), 0);
        EXPECT_EQ(title, p.caption);
        EXPECT_EQ(caption, p.caption);
        EXPECT_TRUE(visible);
        // The application name is expected to come from argv[0].
        EXPECT_EQ(QCoreApplication::applicationName(), QString::fromLatin1(p.name));
        EXPECT_EQ(QCoreApplication::applicationVersion(), p.version);
    }
}

} // namespace
