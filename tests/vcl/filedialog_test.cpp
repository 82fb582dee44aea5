#include <gtest/gtest.h>

#include "modal.h"
#include "platform/vcl/filedialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <vector>

namespace {

using testing_modal::WhenModal;

TEST(FileDialog, VclFiltersBecomeQtsNameFilters)
{
    const struct {
        const char* vcl;
        const char* qt;
    } cases[] = {
        {"Soubory s bodováním Levelů (*.qvlb)|*.qvlb", "Soubory s bodováním Levelů (*.qvlb)"},
        {"Texty|*.txt;*.qvt|Vše (*.*)|*.*", "Texty (*.txt *.qvt);;Vše (*.*)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vcl::QtNameFilter(QString::fromUtf8(c.vcl)), QString::fromUtf8(c.qt)) << c.vcl;
}

TEST(FileDialog, TheDefaultExtensionGoesOnlyToANameWithoutOne)
{
    const struct {
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"/d/body", "/d/body.qvlb"}, {"/d/body.qvlb", "/d/body.qvlb"}, {"/d/body.bak", "/d/body.bak"},
        {"/d/body.", "/d/body.qvlb"}, {"/d.x/body", "/d.x/body.qvlb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vcl::WithDefaultExt(QString::fromLatin1(c.typed), QStringLiteral("qvlb")), QString::fromLatin1(c.chosen));
    EXPECT_EQ(vcl::WithDefaultExt(QStringLiteral("/d/body"), QString()), QStringLiteral("/d/body"));
}

TEST(FileDialog, TheHookSeesTheRequestAndAnswersOrCancels)
{
    std::vector<vcl::FileDialogRequest> seen;
    bool cancel = false;
    vcl::SetFileDialogHook([&](const vcl::FileDialogRequest& request) {
        seen.push_back(request);
        return vcl::FileDialogAnswer{cancel, QStringLiteral("/d/body")};
    });
    vcl::TSaveDialog dialog;
    dialog.Filter = QStringLiteral("Body (*.qvlb)|*.qvlb");
    dialog.DefaultExt = QStringLiteral("qvlb");
    dialog.Title = QStringLiteral("Uložit soubor");
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, QStringLiteral("/d/body.qvlb"));
    cancel = true;
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, QStringLiteral("/d/body.qvlb"));
    vcl::SetFileDialogHook({});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].save);
    EXPECT_EQ(seen[0].title, QStringLiteral("Uložit soubor"));
    EXPECT_EQ(seen[0].nameFilter, QStringLiteral("Body (*.qvlb)"));
    EXPECT_EQ(seen[0].defaultExt, QStringLiteral("qvlb"));
}

// The real dialogs, answered by typing a name and pressing Enter. A question or warning on top
// of the dialog is counted, closed, and the dialog cancelled.
std::string TypeIntoRealDialog(vcl::TOpenDialog& dialog, const QString& name, QString* title, bool* asked)
{
    WhenModal([=](QWidget* modal) {
        auto* fileDialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(fileDialog, nullptr);
        *title = fileDialog->windowTitle();
        auto* watch = new QTimer(fileDialog);
        QObject::connect(watch, &QTimer::timeout, fileDialog, [=] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                *asked = true;
                box->done(QMessageBox::No);
                fileDialog->reject();
            }
        });
        watch->start(5);
        auto* edit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    return dialog.Execute() ? dialog.FileName.toStdString() : "cancelled";
}

TEST(FileDialog, RealOpenTakesAMissingNameAndRealSaveReplacesWithoutAsking)
{
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("old.qvlb")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QString title;
    bool asked = false;

    vcl::TOpenDialog open;
    open.Filter = QStringLiteral("Body (*.qvlb)|*.qvlb");
    open.DefaultExt = QStringLiteral("qvlb");
    open.Title = QStringLiteral("Otevřít soubor");
    EXPECT_EQ(TypeIntoRealDialog(open, dir.filePath(QStringLiteral("new")), &title, &asked),
              dir.filePath(QStringLiteral("new.qvlb")).toStdString());
    EXPECT_EQ(title, QStringLiteral("Otevřít soubor"));

    vcl::TSaveDialog save;
    save.Filter = open.Filter;
    save.DefaultExt = open.DefaultExt;
    EXPECT_EQ(TypeIntoRealDialog(save, dir.filePath(QStringLiteral("old")), &title, &asked),
              dir.filePath(QStringLiteral("old.qvlb")).toStdString());
    EXPECT_FALSE(asked);
}

} // namespace
