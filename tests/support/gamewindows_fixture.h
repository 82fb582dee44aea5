#pragma once
// The game's windows over a temporary program folder, as start-up creates them, with every
// message box and input box answered by the test. Shared by the tests of the end-of-level
// window, the top list and the about window.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/About.h"
#include "game/KonecLevelu.h"
#include "game/main.h"
#include "game/misc.h"
#include "game/spravalevelu.h"
#include "game/toplist.h"
#include "platform/vcl/application.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace fixture {

inline QTemporaryDir* ProgramFolder = nullptr;
inline std::vector<vcl::MessageBoxRequest> Boxes;
inline std::vector<vcl::InputBoxRequest> Prompts;
inline std::deque<vcl::InputBoxAnswer> Answers;   // empty: OK on the initial text
// Message boxes are answered OK, and Yes where they ask.

inline std::string ProgramDir() { return ProgramFolder->path().toStdString() + "/"; }

inline void AnswerBoxes()
{
    vcl::SetMessageBoxHook([](const vcl::MessageBoxRequest& r) {
        Boxes.push_back(r);
        return (r.flags & 0x0F) == vcl::MB_YESNO ? vcl::IDYES : vcl::IDOK;
    });
    vcl::SetInputBoxHook([](const vcl::InputBoxRequest& r) {
        Prompts.push_back(r);
        if (Answers.empty())
            return vcl::InputBoxAnswer{false, r.initial};
        vcl::InputBoxAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    });
}

inline void CancelPendingActions();

inline void ClearBoxes()
{
    CancelPendingActions();
    Boxes.clear();
    Prompts.clear();
    Answers.clear();
}

// A plain picture of the given size and colour, as a base graphics item.
inline dx::PictureItem Picture(int width, int height, QColor color, const char* pictureClass = "TBitmap")
{
    dx::PictureItem item;
    item.PictureClass = pictureClass;
    item.Picture = QImage(width, height, QImage::Format_RGB32);
    item.Picture.fill(color);
    return item;
}

// Item 0 the title picture, item 1 the top-list background.
inline void GiveBaseGraphics()
{
    auto& items = frmMain->DXImageListMisc.AllItems();
    items.clear();
    items.push_back(Picture(300, 300, QColor(200, 40, 40)));
    items.push_back(Picture(250, 300, QColor(250, 250, 210)));
}

inline std::vector<QPointer<QTimer>> PendingActions;

// Runs `action` inside the modal loop of `window` once it is on the screen.
inline void WhenShown(QWidget* window, std::function<void()> action)
{
    auto* poll = new QTimer;
    PendingActions.push_back(poll);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, window, action, started] {
        if (!window->isVisible()) {
            if (started->elapsed() > 5000) {
                poll->deleteLater();
                ADD_FAILURE() << "the window was never shown";
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start(5);
}

// Drops the actions whose window never came, so none of them acts in a later test.
inline void CancelPendingActions()
{
    for (QPointer<QTimer>& poll : PendingActions)
        delete poll.data();
    PendingActions.clear();
}

inline void CloseWhenShown(vcl::TForm* window)
{
    WhenShown(window, [window] { window->Close(); });
}

// The six windows in the order of start-up, the two choosers left out.
inline void CreateGameWindows()
{
    ProgramFolder = new QTemporaryDir;
    TfrmMain::SetProgramDirOverride(ProgramDir());
    AnswerBoxes();
    frmMain = new TfrmMain();
    GiveBaseGraphics();
    frmAbout = new TfrmAbout();
    frmTopList = new TfrmTopList();
    frmKonecLevelu = new TfrmKonecLevelu();
    TfrmKonecLevelu::SetAnswerPause(20);
    ClearBoxes();
}

inline void DestroyGameWindows()
{
    delete frmKonecLevelu;
    delete frmTopList;
    delete frmAbout;
    delete frmMain;
    frmKonecLevelu = nullptr;
    frmTopList = nullptr;
    frmAbout = nullptr;
    frmMain = nullptr;
    delete ProgramFolder;
}

// The windows live for the whole program: created once the application exists, before the
// first test, and destroyed after the last.
class GameWindows : public ::testing::Environment {
public:
    void SetUp() override { CreateGameWindows(); }
    void TearDown() override { DestroyGameWindows(); }
};

inline ::testing::Environment* const Windows = ::testing::AddGlobalTestEnvironment(new GameWindows);

} // namespace fixture
