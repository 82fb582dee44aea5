#pragma once
// The open and save dialogs. Filter is written as "Description|pattern|Description|pattern"
// (patterns separated by ';'); DefaultExt, without its dot, is added to a chosen name that has
// no extension. The open dialog accepts the name of a file that does not exist; the save
// dialog replaces a file without asking. An empty Title leaves the system's own. Every dialog
// of a run, open or save, starts in the folder of the file last chosen in one of them; the
// first starts in the working folder.
#include <QString>
#include <functional>
#include <string>

namespace vcl {

struct FileDialogRequest {
    bool save = false;
    QString title;       // as set, empty for the system's own
    QString nameFilter;  // in Qt's form: "Description (pattern pattern);;..."
    QString defaultExt;
    QString folder;      // the folder the dialog starts in
};

struct FileDialogAnswer {
    bool cancelled = false;
    QString fileName;    // as typed or picked, before the default extension is added
};

// Tests answer every dialog that would be shown; empty: real dialogs.
using FileDialogHook = std::function<FileDialogAnswer(const FileDialogRequest&)>;
void SetFileDialogHook(FileDialogHook hook);

// "Desc|*.a;*.b|Other|*.c" -> "Desc (*.a *.b);;Other (*.c)"; a description that already ends
// in its patterns in brackets is taken as it is.
QString QtNameFilter(const QString& vclFilter);
// The name with ".ext" added when its last part has no extension.
QString WithDefaultExt(const QString& fileName, const QString& defaultExt);

class TOpenDialog {
public:
    virtual ~TOpenDialog() = default;

    QString Filter;
    QString DefaultExt;
    QString Title;
    QString FileName;    // the chosen name after Execute returned true

    // Shows the dialog modally; false when the user cancelled (FileName is then unchanged).
    bool Execute();
    // FileName as the system's bytes, for opening the file.
    std::string FilePath() const;

protected:
    virtual bool IsSave() const { return false; }
};

class TSaveDialog : public TOpenDialog {
protected:
    bool IsSave() const override { return true; }
};

} // namespace vcl
