/*
 * Converts between Windows-1250 bytes and QString, one byte per character each way, and reads
 * system texts as UTF-8 with Windows-1250 as the fallback.
 */
#include "platform/rtl/qcp1250.h"

#include "platform/rtl/cp1250.h"

#include <QList>
#include <QStringDecoder>

namespace rtl {

QString ToQString(const std::string& cp1250Bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(cp1250Bytes.size()));
    for (const char c : cp1250Bytes)
        text += QChar(Cp1250ToUnicode(static_cast<uint8_t>(c)));
    return text;
}

std::string FromQString(const QString& text)
{
    std::string bytes;
    // toUcs4 joins surrogate pairs, so a character beyond 16 bits becomes a single '?'.
    for (const char32_t ch : text.toUcs4()) {
        const int byte = UnicodeToCp1250(ch);
        bytes += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return bytes;
}

QString SystemTextToQString(const std::string& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // With a stateless decoder, one invalid byte anywhere makes the whole text be reread as
    // Windows-1250.
    if (!utf8.hasError())
        return text;
    return ToQString(bytes);
}

} // namespace rtl
