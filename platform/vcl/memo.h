#pragma once
// The memo: multi-line plain text with both scroll bars and no word wrap, whose lines are
// Windows-1250 bytes. Every byte of a line comes back as it went in: the three that a line
// cannot hold as characters (NUL, LF, CR) are shown as the control pictures ␀, ␊ and ␍, which
// the code page has no byte of, and stored as their bytes again.
#include <QPlainTextEdit>
#include <string>
#include <vector>

namespace vcl {

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    // The text split at its line breaks; an empty last line after the final break does not
    // count, so an empty memo has no lines. A character outside the code page becomes '?'.
    std::vector<std::string> Lines() const;
    // Replaces the text by the lines, each followed by a line break.
    void SetLines(const std::vector<std::string>& lines);
    void Clear();
};

// The text a memo shows for a line, and the bytes of a shown line.
QString MemoLineText(const std::string& bytes);
std::string MemoLineBytes(const QString& text);

} // namespace vcl
