#include "platform/vcl/filedialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace vcl {

namespace {

FileDialogHook& DialogHook()
{
    static FileDialogHook hook;
    return hook;
}

FileDialogAnswer ShowFileDialog(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow());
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
    const FileDialogRequest request{IsSave(), Title, QtNameFilter(Filter), DefaultExt};
    const FileDialogAnswer answer = DialogHook() ? DialogHook()(request) : ShowFileDialog(request);
    if (answer.cancelled || answer.fileName.isEmpty())
        return false;
    FileName = WithDefaultExt(answer.fileName, DefaultExt);
    return true;
}

std::string TOpenDialog::FilePath() const
{
    return QFile::encodeName(FileName).toStdString();
}

} // namespace vcl
