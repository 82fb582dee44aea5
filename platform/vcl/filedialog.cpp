#include "platform/vcl/filedialog.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QStringList>
#include <QTreeView>
#include <algorithm>
#include <array>

namespace vcl {

namespace {

FileDialogHook& DialogHook()
{
    static FileDialogHook hook;
    return hook;
}

// The folder of the file last chosen in a dialog of this run; empty until one was.
QString& LastFolder()
{
    static QString folder;
    return folder;
}

QString StartFolder()
{
    return LastFolder().isEmpty() ? QDir::currentPath() : LastFolder();
}

// The widest of the texts in the list's font, with the room an item keeps beside its text.
int TextColumnWidth(const QTreeView& list, const QStringList& texts)
{
    const QFontMetrics metrics(list.font());
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    return widest + 2 * margin;
}

// The widest a file's size is written: the largest number of each unit.
QStringList SizeTexts()
{
    const QLocale locale = QLocale::system();
    QStringList texts{locale.formattedDataSize(1023)};
    for (int unit = 1; unit <= 4; ++unit)
        texts << locale.formattedDataSize((qint64{1} << (10 * (unit + 1))) - 1);
    return texts;
}

// The types of what the programs' folders hold: folders, data files of no known type, texts,
// programs.
QStringList TypeTexts(const QFileDialog& dialog)
{
    QStringList texts;
    if (const QAbstractFileIconProvider* icons = dialog.iconProvider())
        texts << icons->type(QFileInfo(dialog.directory().absolutePath()));
    const QMimeDatabase types;
    for (const char* name : {"application/octet-stream", "text/plain", "application/x-executable"})
        texts << types.mimeTypeForName(QString::fromLatin1(name)).comment();
    return texts;
}

// A time of every month, with two-digit numbers, as the list writes a file's date.
QStringList DateTexts()
{
    const QLocale locale = QLocale::system();
    QStringList texts;
    for (int month = 1; month <= 12; ++month)
        texts << locale.toString(QDateTime(QDate(2000, month, 28), QTime(22, 58, 58)), QLocale::ShortFormat);
    return texts;
}

// Qt's dialog opens too narrow for its list in detail: the size, type and date of a file are
// cut. Before it is first shown, each column is made wide enough for its heading and for the
// texts it shows for the files the programs work with, and the dialog wide enough for all the
// columns side by side, as far as the screen allows. Qt centres it afterwards.
class FittedFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        if (!fitted_) {
            fitted_ = true;
            FitColumns();
        }
        QFileDialog::showEvent(event);
    }

private:
    void FitColumns()
    {
        auto* list = findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!list)
            return;
        QHeaderView* header = list->header();
        const std::array<int, 4> texts = {0, TextColumnWidth(*list, SizeTexts()),
                                          TextColumnWidth(*list, TypeTexts(*this)),
                                          TextColumnWidth(*list, DateTexts())};
        int total = 0;
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const int text = column < int(texts.size()) ? texts[column] : 0;
            const int width = std::max({header->sectionSize(column), header->sectionSizeHint(column), text});
            header->resizeSection(column, width);
            total += width;
        }
        // Room for the scroll bar that a long list shows.
        const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        const int missing = total + scrollBar - list->viewport()->width();
        if (missing <= 0)
            return;
        int width = this->width() + missing;
        if (const QScreen* shownOn = screen())
            width = std::min(width, shownOn->availableGeometry().width());
        resize(std::max(width, this->width()), height());
    }

    bool fitted_ = false;
};

FileDialogAnswer ShowFileDialog(const FileDialogRequest& request)
{
    FittedFileDialog dialog(QApplication::activeWindow());
    dialog.setDirectory(request.folder);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.nameFilter.isEmpty())
        dialog.setNameFilter(request.nameFilter);
    dialog.setDefaultSuffix(request.defaultExt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {true, {}};
    return {false, dialog.selectedFiles().first()};
}

} // namespace

void SetFileDialogHook(FileDialogHook hook)
{
    DialogHook() = std::move(hook);
}

QString QtNameFilter(const QString& vclFilter)
{
    if (vclFilter.isEmpty())
        return {};
    const QStringList parts = vclFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        const QString bracketed = u'(' + patterns + u')';
        filters << (description.endsWith(bracketed) ? description : description + u' ' + bracketed);
    }
    return filters.join(QStringLiteral(";;"));
}

QString WithDefaultExt(const QString& fileName, const QString& defaultExt)
{
    if (defaultExt.isEmpty() || fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName.endsWith(u'.') ? fileName + defaultExt : fileName + u'.' + defaultExt;
}

bool TOpenDialog::Execute()
{
    const FileDialogRequest request{IsSave(), Title, QtNameFilter(Filter), DefaultExt, StartFolder()};
    const FileDialogAnswer answer = DialogHook() ? DialogHook()(request) : ShowFileDialog(request);
    if (answer.cancelled || answer.fileName.isEmpty())
        return false;
    FileName = WithDefaultExt(answer.fileName, DefaultExt);
    LastFolder() = QFileInfo(FileName).absolutePath();
    return true;
}

std::string TOpenDialog::FilePath() const
{
    return QFile::encodeName(FileName).toStdString();
}

} // namespace vcl
