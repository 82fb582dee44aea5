#include "platform/vcl/memo.h"

#include "platform/rtl/qcp1250.h"

#include <QTextBlock>

namespace vcl {

namespace {

// Stand-ins for the bytes that would end or break a line of the document.
constexpr char16_t PictureOfNul = u'\u2400';
constexpr char16_t PictureOfLf = u'\u240A';
constexpr char16_t PictureOfCr = u'\u240D';

} // namespace

QString MemoLineText(const std::string& bytes)
{
    QString text = rtl::ToQString(bytes);
    for (QChar& c : text) {
        if (c == u'\0')
            c = PictureOfNul;
        else if (c == u'\n')
            c = PictureOfLf;
        else if (c == u'\r')
            c = PictureOfCr;
    }
    return text;
}

std::string MemoLineBytes(const QString& text)
{
    QString plain = text;
    for (QChar& c : plain) {
        if (c == PictureOfNul)
            c = u'\0';
        else if (c == PictureOfLf)
            c = u'\n';
        else if (c == PictureOfCr)
            c = u'\r';
    }
    return rtl::FromQString(plain);
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control, as Enter makes a new line.
    setTabChangesFocus(true);
}

// Each block's own text: toPlainText() would turn a no-break space into a space. A line
// separator (Shift+Enter) breaks the line as Enter does.
std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const QString& line : text.split(QChar::LineSeparator))
            lines.push_back(MemoLineBytes(line));
    }
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines)
{
    QString text;
    for (const std::string& line : lines) {
        text += MemoLineText(line);
        text += u'\n';
    }
    setPlainText(text);
}

void TMemo::Clear()
{
    clear();
}

} // namespace vcl
