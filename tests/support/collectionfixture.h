#pragma once
// Collection files written byte by byte, independent of any writer the data build uses.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

using ByteVec = std::vector<uint8_t>;

inline ByteVec operator+(ByteVec a, const ByteVec& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Stream {
    ByteVec b;

    Stream& Byte(uint8_t v) { b.push_back(v); return *this; }
    Stream& Le16(uint16_t v) { Byte(v & 0xFF); return Byte(v >> 8); }
    Stream& Le32(uint32_t v)
    {
        for (int s = 0; s < 32; s += 8)
            Byte(static_cast<uint8_t>(v >> s));
        return *this;
    }
    Stream& Raw(std::string_view s) { b.insert(b.end(), s.begin(), s.end()); return *this; }
    Stream& Raw(const ByteVec& v) { b.insert(b.end(), v.begin(), v.end()); return *this; }
    Stream& Str(std::string_view s) { Byte(static_cast<uint8_t>(s.size())); return Raw(s); }

    // Property entries: the name, then a typed value.
    Stream& Int8(std::string_view name, int8_t v) { Str(name).Byte(0x02); return Byte(static_cast<uint8_t>(v)); }
    Stream& Int16(std::string_view name, int16_t v) { Str(name).Byte(0x03); return Le16(static_cast<uint16_t>(v)); }
    Stream& Int32(std::string_view name, int32_t v) { Str(name).Byte(0x04); return Le32(static_cast<uint32_t>(v)); }
    Stream& Ident(std::string_view name, std::string_view ident) { Str(name).Byte(0x07); return Str(ident); }
    Stream& Bool(std::string_view name, bool v) { Str(name); return Byte(v ? 0x09 : 0x08); }
    Stream& Text(std::string_view name, std::string_view v) { Str(name).Byte(0x06); return Str(v); }
    Stream& Block(std::string_view name, const ByteVec& data)
    {
        Str(name).Byte(0x0A).Le32(static_cast<uint32_t>(data.size()));
        return Raw(data);
    }
    Stream& BeginList(std::string_view name = "List") { Str(name); return Byte(0x0E); }
    Stream& Item() { return Byte(0x01); }
    Stream& End() { return Byte(0x00); }
};

// $FF $0A $00, a name with its zero byte, flags $1030, the stream's size; "TPF0", the holder's
// class and object name. The caller adds the properties, End() and the child list's End().
inline Stream Holder(std::string_view className = "TPictureCollectionComponent",
                     std::string_view objectName = "DXImageList1")
{
    Stream s;
    s.Byte(0xFF).Le16(10).Raw("NAME").Byte(0).Le16(0x1030).Le32(0);
    s.Raw("TPF0").Str(className).Str(objectName);
    return s;
}

// A picture item's Picture.Data for a class and its data.
inline ByteVec PictureData(std::string_view className, const ByteVec& data)
{
    Stream s;
    s.Str(className).Raw(data);
    return s.b;
}

// "TBitmap" data: the size, then the BMP file.
inline ByteVec BitmapData(const ByteVec& bmpFile)
{
    Stream s;
    s.Str("TBitmap").Le32(static_cast<uint32_t>(bmpFile.size())).Raw(bmpFile);
    return s.b;
}

// A 40-byte info header.
inline ByteVec InfoHeader(int32_t w, int32_t h, uint16_t bits, uint32_t compression = 0,
                          uint32_t coloursUsed = 0, uint32_t size = 40)
{
    Stream s;
    s.Le32(size).Le32(static_cast<uint32_t>(w)).Le32(static_cast<uint32_t>(h)).Le16(1).Le16(bits)
        .Le32(compression).Le32(0).Le32(2835).Le32(2835).Le32(coloursUsed).Le32(0);
    while (s.b.size() < size)
        s.Byte(0);
    return s.b;
}

// A BMP file around a DIB (header, tables and pixels); the pixel offset points past `tables`.
inline ByteVec BmpFile(const ByteVec& header, const ByteVec& tables, const ByteVec& pixels)
{
    Stream s;
    const uint32_t offset = static_cast<uint32_t>(14 + header.size() + tables.size());
    s.Raw("BM").Le32(offset + static_cast<uint32_t>(pixels.size())).Le32(0).Le32(offset);
    s.Raw(header).Raw(tables).Raw(pixels);
    return s.b;
}

// A 24-bit bottom-up BMP whose pixels come from rgb(x, y) as 0xRRGGBB.
inline ByteVec Bmp24(int w, int h, const std::function<uint32_t(int, int)>& rgb)
{
    ByteVec pixels;
    const int stride = (w * 3 + 3) / 4 * 4;
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = rgb(x, y);
            pixels.push_back(c & 0xFF);
            pixels.push_back((c >> 8) & 0xFF);
            pixels.push_back((c >> 16) & 0xFF);
        }
        pixels.resize(pixels.size() + static_cast<std::size_t>(stride - w * 3), 0);
    }
    return BmpFile(InfoHeader(w, h, 24), {}, pixels);
}

// "RIFF" size "WAVE" and the chunks given.
inline ByteVec Riff(const ByteVec& chunks)
{
    Stream s;
    s.Raw("RIFF").Le32(static_cast<uint32_t>(chunks.size() + 4)).Raw("WAVE").Raw(chunks);
    return s.b;
}

inline ByteVec Chunk(std::string_view id, const ByteVec& data, bool pad = true)
{
    Stream s;
    s.Raw(id).Le32(static_cast<uint32_t>(data.size())).Raw(data);
    if (pad && (data.size() & 1))
        s.Byte(0);
    return s.b;
}

// 16-bit mono PCM at 22050 Hz.
inline ByteVec FmtPcm()
{
    Stream s;
    s.Le16(1).Le16(1).Le32(22050).Le32(44100).Le16(2).Le16(16);
    return s.b;
}

// A folder of its own for each test's files.
class Folder {
public:
    std::string Write(const std::string& name, const ByteVec& bytes)
    {
        const QString path = dir_.filePath(QString::fromStdString(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path.toStdString();
    }
    std::string Path(const std::string& name) const
    {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }

private:
    QTemporaryDir dir_;
};

} // namespace fixture
