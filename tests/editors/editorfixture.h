#pragma once
// What the editor tests share: the boxes that would be shown, the file dialogs answered with a
// queue of names, a temporary folder, and input given to the real window.
#include <gtest/gtest.h>

#include "platform/vcl/application.h"
#include "platform/vcl/filedialog.h"
#include "platform/vcl/spinedit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        vcl::SetMessageBoxHook([this](const vcl::MessageBoxRequest& box) {
            boxes.push_back(box);
            return vcl::IDOK;
        });
        vcl::SetFileDialogHook([this](const vcl::FileDialogRequest& request) {
            dialogs.push_back(request);
            if (answers_.empty() || !answers_.front()) {
                if (!answers_.empty())
                    answers_.pop_front();
                return vcl::FileDialogAnswer{true, {}};
            }
            const std::string name = *answers_.front();
            answers_.pop_front();
            return vcl::FileDialogAnswer{false, QFile::decodeName(name.c_str())};
        });
    }

    void TearDown() override
    {
        vcl::SetMessageBoxHook({});
        vcl::SetFileDialogHook({});
    }

    // The next file dialog is answered with the name, or cancelled.
    void Answer(const std::string& name) { answers_.push_back(name); }
    void AnswerCancel() { answers_.push_back(std::nullopt); }

    std::string Path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }

    std::string WriteFile(const std::string& name, const std::string& bytes) const
    {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void ShowActive(QWidget& window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // A mouse click: the button takes the focus first, as a real click does.
    static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Replaces the spin edit's text by typing into it; `enter` confirms with Enter.
    static void Type(vcl::TSpinEdit* edit, const std::string& text, bool enter = false)
    {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QWindow* window = edit->window()->windowHandle();
        QTest::keyClick(window, Qt::Key_Delete);
        for (const char c : text)
            QTest::keyClick(window, c);
        if (enter)
            QTest::keyClick(window, Qt::Key_Return);
    }

    // The texts of the boxes shown so far, and the captions and icons checked on the way.
    std::vector<std::string> ErrorTexts(const QString& caption) const
    {
        std::vector<std::string> texts;
        for (const vcl::MessageBoxRequest& box : boxes) {
            EXPECT_EQ(box.caption, caption);
            EXPECT_EQ(box.flags, vcl::MB_OK | vcl::MB_ICONERROR);
            texts.push_back(box.text.toStdString());
        }
        return texts;
    }

    std::vector<vcl::MessageBoxRequest> boxes;
    std::vector<vcl::FileDialogRequest> dialogs;

private:
    QTemporaryDir dir_;
    std::deque<std::optional<std::string>> answers_;
};
