/*
 * Checks the VCL-style open and save dialogs at three levels: the pure helpers that turn VCL
 * filters into Qt name filters and add a default extension, the hook that replaces the dialog with
 * a callback, and the real QFileDialog. The hook tests install a callback with SetFileDialogHook
 * and clear it with an empty one afterwards, so that later tests reach the real dialog. The
 * real-dialog tests arm WhenModal before calling Execute, because Execute blocks in the dialog's
 * own loop and the polled callback acts from inside it.
 */
#include <gtest/gtest.h>

#include "modal.h"
#include "platform/vcl/filedialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTreeView>
#include <vector>

namespace {

using testing_modal::WhenModal;

// Each description|pattern pair becomes one Qt filter: patterns split at ';' go space-separated
// into parentheses, and pairs are joined by ";;". For example, "Texty|*.txt;*.qvt" becomes "Texty
// (*.txt *.qvt)". A description that already ends in its parenthesised pattern gets no second
// copy, and empty input stays empty.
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
    // An empty default extension leaves the name untouched.
    EXPECT_EQ(vcl::WithDefaultExt(QStringLiteral("/d/body"), QString()), QStringLiteral("/d/body"));
}

TEST(FileDialog, TheHookSeesTheRequestAndAnswersOrCancels)
{
    std::vector<vcl::FileDialogRequest> seen;
    bool cancel = false;
    vcl::SetFileDialogHook([&](const vcl::FileDialogRequest& request) {
        seen.push_back(request);
        // The hook answers with the current cancel flag and a name without an extension, so
        // Execute has to add DefaultExt itself.
        return vcl::FileDialogAnswer{cancel, QStringLiteral("/d/body")};
    });
    vcl::TSaveDialog dialog;
    dialog.Filter = QStringLiteral("Body (*.qvlb)|*.qvlb");
    dialog.DefaultExt = QStringLiteral("qvlb");
    dialog.Title = QStringLiteral("Uložit soubor");
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, QStringLiteral("/d/body.qvlb"));
    cancel = true;
    // A cancelled Execute returns false and leaves FileName as the previous successful run set it.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, QStringLiteral("/d/body.qvlb"));
    vcl::SetFileDialogHook({});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].save);
    EXPECT_EQ(seen[0].title, QStringLiteral("Uložit soubor"));
    // The hook receives the Qt form of the filter, not the VCL string that was assigned.
    EXPECT_EQ(seen[0].nameFilter, QStringLiteral("Body (*.qvlb)"));
    EXPECT_EQ(seen[0].defaultExt, QStringLiteral("qvlb"));
}

// The real dialogs, answered by typing a name and pressing Enter. A question or warning on top
// of the dialog is counted, closed, and the dialog cancelled.
std::string TypeIntoRealDialog(vcl::TOpenDialog& dialog, const QString& name, QString* title, bool* asked)
{
    // Captured by value because the callback runs later, from inside the dialog's loop. Title and
    // asked are pointers so that the writes reach the caller.
    WhenModal([=](QWidget* modal) {
        auto* fileDialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(fileDialog, nullptr);
        *title = fileDialog->windowTitle();
        // The timer is parented to the dialog, so it dies with it. Every 5 ms it looks for a
        // message box stacked on the dialog, answers No and cancels the dialog, so Execute returns
        // false and the helper reports "cancelled".
        auto* watch = new QTimer(fileDialog);
        QObject::connect(watch, &QTimer::timeout, fileDialog, [=] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                *asked = true;
                box->done(QMessageBox::No);
                fileDialog->reject();
            }
        });
        watch->start(5);
        // The test relies on Qt's own widget dialog, whose file name field carries this object
        // name. Pressing Return in it accepts the typed name.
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
    // The open dialog accepts a file that does not exist, and "new" comes back as "new.qvlb".
    EXPECT_EQ(TypeIntoRealDialog(open, dir.filePath(QStringLiteral("new")), &title, &asked),
              dir.filePath(QStringLiteral("new.qvlb")).toStdString());
    EXPECT_EQ(title, QStringLiteral("Otevřít soubor"));

    vcl::TSaveDialog save;
    save.Filter = open.Filter;
    save.DefaultExt = open.DefaultExt;
    // "old" becomes old.qvlb, which exists. Getting that path back with asked still false shows
    // that no replace question appeared.
    EXPECT_EQ(TypeIntoRealDialog(save, dir.filePath(QStringLiteral("old")), &title, &asked),
              dir.filePath(QStringLiteral("old.qvlb")).toStdString());
    EXPECT_FALSE(asked);
}

void WriteFile(const QString& path, const QByteArray& bytes, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // resize stretches the file to the given size after the written bytes, so a large size is
    // listed without writing it all.
    ASSERT_TRUE(file.resize(size));
}

// The real dialog lists a folder such as the programs work in (a folder, a scoring file of
// many megabytes, a text, a program) with every column whole: each column holds its heading
// and the texts it shows, and the four stand side by side in the list.
TEST(FileDialog, OpensWithTheNameSizeTypeAndDateOfEachFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("podslozka")));
    // 17 × 1048576 + 512 × 1024 = 18350080 bytes gives the size column a long value to fit.
    WriteFile(dir.filePath(QStringLiteral("body.qvlb")), QByteArray(18, '\0'), 17 * 1024 * 1024 + 512 * 1024);
    WriteFile(dir.filePath(QStringLiteral("readme.txt")), "Hello\n", 6);
    // An executable by its first bytes: the ELF magic, 64 bits, little-endian, of type 2.
    WriteFile(dir.filePath(QStringLiteral("TSAlev")), QByteArray("\x7f" "ELF\x02\x01\x01", 7), 64);
    {
        QFile program(dir.filePath(QStringLiteral("TSAlev")));
        ASSERT_TRUE(program.open(QIODevice::ReadWrite));
        program.seek(16);
        program.write(QByteArray("\x02\x00", 2));
    }

    struct Column {
        int width = 0;
        int heading = 0;
        int widestText = 0;
    };
    std::vector<Column> columns;
    int listWidth = 0;
    QString listed;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(dir.path());
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(list, nullptr);
        QAbstractItemModel* model = list->model();
        // The list is read, and each file's details looked up, in the background.
        const auto row = [&](const QString& name) {
            for (int r = 0; r < model->rowCount(list->rootIndex()); ++r) {
                const QModelIndex index = model->index(r, 0, list->rootIndex());
                if (index.data().toString() == name)
                    return r;
            }
            return -1;
        };
        // Waits up to 5000 ms until all four entries are listed and the program's type column has
        // text. The test treats that as the details having been loaded.
        const bool ready = QTest::qWaitFor([&] {
            const int program = row(QStringLiteral("TSAlev"));
            return model->rowCount(list->rootIndex()) == 4 && program >= 0 &&
                   !model->index(program, 2, list->rootIndex()).data().toString().isEmpty();
        }, 5000);
        EXPECT_TRUE(ready) << "the folder was not listed";
        QHeaderView* header = list->header();
        for (int c = 0; c < header->count(); ++c) {
            // The section size hint is the width the heading asks for. widestText takes the
            // largest size hint among the cells of this column.
            Column column{header->sectionSize(c), header->sectionSizeHint(c), 0};
            for (int r = 0; r < model->rowCount(list->rootIndex()); ++r) {
                const QModelIndex index = model->index(r, c, list->rootIndex());
                column.widestText = std::max(column.widestText, list->sizeHintForIndex(index).width());
                // Collects every cell, column by column, so that a failure can print what was
                // listed.
                listed += index.data().toString() + u'|';
            }
            listed += u'\n';
            columns.push_back(column);
        }
        // The viewport width is the room that all four columns must share.
        listWidth = list->viewport()->width();
        dialog->reject();
    });
    vcl::TOpenDialog open;
    EXPECT_FALSE(open.Execute());
    SCOPED_TRACE(listed.toStdString());
    ASSERT_EQ(columns.size(), 4u);
    int total = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        EXPECT_GE(columns[c].width, columns[c].heading);
        EXPECT_GE(columns[c].width, columns[c].widestText);
        total += columns[c].width;
    }
    // The column widths adding up to at most the viewport width means the four fit side by side.
    EXPECT_LE(total, listWidth);
}

} // namespace
