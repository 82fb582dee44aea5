// The folder the file dialogs start in, over one run: a program of its own, so that no dialog
// of another test has chosen a file before.
#include <gtest/gtest.h>

#include "modal.h"
#include "platform/vcl/filedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <deque>
#include <string>
#include <vector>

namespace {

using testing_modal::WhenModal;

// The first dialog starts in the working folder; every later one, open or save, in the folder
// of the file last chosen in any of them. A cancelled dialog changes nothing.
TEST(FileDialogFolder, TheWorkingFolderFirstThenTheFolderOfTheFileLastChosen)
{
    QTemporaryDir base;
    ASSERT_TRUE(QDir(base.path()).mkpath(QStringLiteral("levels")));
    ASSERT_TRUE(QDir(base.path()).mkpath(QStringLiteral("saved")));
    const QString levels = base.filePath(QStringLiteral("levels"));
    const QString saved = base.filePath(QStringLiteral("saved"));
    const std::string working = QDir::currentPath().toStdString();

    std::vector<std::string> folders;
    std::deque<vcl::FileDialogAnswer> answers = {
        {true, {}},
        {false, levels + QStringLiteral("/new.qvlb")},
        {false, saved + QStringLiteral("/copy")},
        {true, {}},
    };
    vcl::SetFileDialogHook([&](const vcl::FileDialogRequest& request) {
        folders.push_back(request.folder.toStdString());
        const vcl::FileDialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    });
    vcl::TOpenDialog open;
    vcl::TSaveDialog save;
    save.DefaultExt = QStringLiteral("qvlb");
    EXPECT_FALSE(open.Execute());
    EXPECT_TRUE(open.Execute());
    EXPECT_TRUE(save.Execute());
    EXPECT_FALSE(open.Execute());
    vcl::SetFileDialogHook({});
    EXPECT_EQ(folders, (std::vector<std::string>{working, working, levels.toStdString(), saved.toStdString()}));

    // The real dialog shows the folder it starts in.
    std::string shown;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->directory().absolutePath().toStdString();
        dialog->reject();
    });
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(shown, saved.toStdString());
}

} // namespace
