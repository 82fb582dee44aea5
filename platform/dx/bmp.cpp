/*
 * Decodes Windows BMP files and packed DIBs into 32-bit RGB QImages. A DibDecoder reads through
 * the bytes with one ByteReader and fills its header, palette and channel masks as it goes.
 * Callers must run ReadHeader, ReadMasks, ReadColourTable and DecodePixels in that order, because
 * each step reads on from where the last one stopped. DecodeBmpFile first checks the 14-byte file
 * header and may skip ahead to the pixel offset. DecodePackedDib starts right at the info header.
 * Bad data raises EInvalidGraphic with the text given to the decoder.
 */
#include "platform/dx/bmp.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace dx {

namespace {

// The compression codes as stored in the header. CheckHeader rejects every value above
// BI_BITFIELDS.
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;
constexpr uint32_t BI_BITFIELDS = 3;

// The 12-byte core header and the 40-byte info header; the longer forms are read as an info header
// plus masks.
constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t InfoHeaderSize = 40;

// A run of a run-length bitmap makes at most 255 pixels out of two bytes; a picture larger
// than this many pixels per byte of data cannot be a sound one.
constexpr uint64_t MaxRlePixelsPerByte = 256;

// ReadHeader fills this; Height is stored without its sign, and TopDown records whether the file
// gave it as negative.
struct DibHeader {
    uint32_t Size = 0;
    int32_t Width = 0;
    int32_t Height = 0;          // positive; TopDown tells the row order
    bool TopDown = false;
    uint16_t BitCount = 0;
    uint32_t Compression = BI_RGB;
    uint32_t ColoursUsed = 0;
    std::array<uint32_t, 3> Masks{};   // red, green, blue
    bool HasMasks = false;
};

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;
    // Scales the masked bits to 0..255. For example, with mask 0x7C00 (shift 10, Max 31), pixel
    // 0x7C00 gives 31 * 255 / 31 = 255. A zero mask has Max 0, and that channel yields 0 instead
    // of dividing by zero.
    uint32_t Of(uint32_t pixel) const
    {
        return Max == 0 ? 0 : static_cast<uint32_t>(((pixel & Mask) >> Shift) * 255ull / Max);
    }
};

// Shift is the number of zero bits below the mask, and Max is the mask moved down by that shift:
// 0x03E0 gives shift 5 and Max 31.
Channel ChannelOf(uint32_t mask)
{
    Channel c;
    c.Mask = mask;
    c.Shift = mask == 0 ? 0 : std::countr_zero(mask);
    c.Max = mask >> c.Shift;
    return c;
}

class DibDecoder {
public:
    DibDecoder(Bytes data, const char* invalidText) : in_(data), invalid_(invalidText) {}

    ByteReader& In() { return in_; }
    // Every format error goes through here, carrying the text set at construction.
    [[noreturn]] void Invalid() const { throw EInvalidGraphic(invalid_); }

    void ReadHeader(bool packed);
    void CheckHeader() const;
    void ReadMasks();
    void ReadColourTable();
    QImage DecodePixels();

private:
    void ReadInfoHeader();
    void ReadCoreHeader();
    QImage NewImage() const;
    QRgb* Row(QImage& image, int64_t fileRow) const;
    QRgb PaletteColour(uint32_t index) const
    {
        // An index past the colour table gives black, so a short table never reads out of range.
        return index < palette_.size() ? palette_[index] : qRgb(0, 0, 0);
    }
    void DecodeUncompressed(QImage& image);
    void DecodeRow(const uint8_t* src, QRgb* dst);
    void DecodeRunLength(QImage& image);

    ByteReader in_;
    const char* invalid_;
    DibHeader h_;
    std::vector<QRgb> palette_;
    std::array<Channel, 3> channels_{};
};

// Reads on after the Size field. A header of 52 bytes or more carries three masks, and the rest is
// skipped: 4 bytes for a 56-byte header, 72 for a 124-byte one. Those masks count only under
// BI_BITFIELDS.
void DibDecoder::ReadInfoHeader()
{
    h_.Width = in_.ReadInt32();
    int32_t height = in_.ReadInt32();
    in_.Skip(2); // planes
    h_.BitCount = in_.ReadUInt16();
    h_.Compression = in_.ReadUInt32();
    in_.Skip(12); // image size, resolution
    h_.ColoursUsed = in_.ReadUInt32();
    in_.Skip(4); // important colours
    if (h_.Size >= 52) {
        for (uint32_t& mask : h_.Masks)
            mask = in_.ReadUInt32();
        h_.HasMasks = h_.Compression == BI_BITFIELDS;
        in_.Skip(h_.Size - 52);
    }
    // INT32_MIN has no positive counterpart, so it cannot be negated into Height.
    if (height == INT32_MIN)
        Invalid();
    h_.TopDown = height < 0;
    h_.Height = height < 0 ? -height : height;
}

void DibDecoder::ReadCoreHeader()
{
    // Core headers store unsigned 16-bit sides and no compression, so Compression stays BI_RGB and
    // rows run bottom-up.
    h_.Width = in_.ReadUInt16();
    h_.Height = in_.ReadUInt16();
    in_.Skip(2); // planes
    h_.BitCount = in_.ReadUInt16();
}

void DibDecoder::ReadHeader(bool packed)
{
    h_.Size = in_.ReadUInt32();
    // A packed DIB accepts only the core and info headers, while a file may also carry the 52-,
    // 56-, 108- and 124-byte forms.
    const bool known = packed ? (h_.Size == CoreHeaderSize || h_.Size == InfoHeaderSize)
                              : (h_.Size == CoreHeaderSize || h_.Size == InfoHeaderSize
                                 || h_.Size == 52 || h_.Size == 56 || h_.Size == 108
                                 || h_.Size == 124);
    if (!known)
        Invalid();
    if (h_.Size == CoreHeaderSize)
        ReadCoreHeader();
    else
        ReadInfoHeader();
    CheckHeader();
}

void DibDecoder::CheckHeader() const
{
    if (h_.Compression > BI_BITFIELDS)
        Invalid();
    // Height is already non-negative here; only Width can still be negative.
    if (h_.Width < 0 || h_.Width > MaxBitmapSide || h_.Height > MaxBitmapSide)
        Invalid();
    switch (h_.BitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: Invalid();
    }
    // Run-length coding needs its own bit depth, and bit fields need 16 or 32 bits.
    const bool fits = (h_.Compression == BI_RGB)
        || (h_.Compression == BI_RLE8 && h_.BitCount == 8)
        || (h_.Compression == BI_RLE4 && h_.BitCount == 4)
        || (h_.Compression == BI_BITFIELDS && (h_.BitCount == 16 || h_.BitCount == 32));
    if (!fits)
        Invalid();
}

void DibDecoder::ReadMasks()
{
    // With a 40-byte header, BI_BITFIELDS masks follow the header as three more 32-bit values.
    if (h_.Compression == BI_BITFIELDS && !h_.HasMasks) {
        for (uint32_t& mask : h_.Masks)
            mask = in_.ReadUInt32();
        h_.HasMasks = true;
    }
    // Without masks, 16-bit pixels are read as 5-5-5 and 32-bit pixels as 8-8-8.
    if (!h_.HasMasks)
        h_.Masks = h_.BitCount == 16 ? std::array<uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                     : std::array<uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
    for (std::size_t i = 0; i < 3; ++i)
        channels_[i] = ChannelOf(h_.Masks[i]);
}

// As many entries as the colours used, or 2^bits when that is 0 and bits <= 8; at most 256.
void DibDecoder::ReadColourTable()
{
    // An 8-bit picture with ColoursUsed 0 reads 256 entries, which is 1024 bytes under an info
    // header or 768 under a core header. A 24-bit picture with ColoursUsed 0 reads none.
    uint32_t count = h_.ColoursUsed;
    if (count == 0 && h_.BitCount <= 8)
        count = 1u << h_.BitCount;
    count = std::min<uint32_t>(count, 256);
    const std::size_t entrySize = h_.Size == CoreHeaderSize ? 3 : 4;
    const Bytes table = in_.ReadBytes(count * entrySize);
    palette_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* e = table.data() + i * entrySize;
        palette_.push_back(qRgb(e[2], e[1], e[0]));
    }
}

QImage DibDecoder::NewImage() const
{
    // A null image means the allocation failed. The black fill is what run-length data leaves in
    // pixels it never sets.
    QImage image(h_.Width, h_.Height, QImage::Format_RGB32);
    if (image.isNull())
        Invalid();
    image.fill(qRgb(0, 0, 0));
    return image;
}

QRgb* DibDecoder::Row(QImage& image, int64_t fileRow) const
{
    // Bottom-up files store the last image row first: with Height 10, file row 0 lands on y 9.
    const int y = static_cast<int>(h_.TopDown ? fileRow : h_.Height - 1 - fileRow);
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

QImage DibDecoder::DecodePixels()
{
    if (h_.Width == 0 || h_.Height == 0)
        return QImage();
    const uint64_t pixels = static_cast<uint64_t>(h_.Width) * static_cast<uint64_t>(h_.Height);
    if (h_.Compression == BI_RLE8 || h_.Compression == BI_RLE4) {
        // Rejects a run-length picture that claims far more pixels than its data could make,
        // before memory is taken for it; with 1000 bytes left, at most 256000 pixels pass.
        if (pixels > MaxRlePixelsPerByte * std::max<uint64_t>(in_.Remaining(), 1))
            Invalid();
        QImage image = NewImage();
        DecodeRunLength(image);
        return image;
    }
    // Rows are padded to 4 bytes. A 24-bit row 3 pixels wide is (72 + 31) / 32 * 4 = 12 bytes. All
    // rows must be present before the image is allocated.
    const uint64_t stride = (static_cast<uint64_t>(h_.Width) * h_.BitCount + 31) / 32 * 4;
    if (stride * static_cast<uint64_t>(h_.Height) > in_.Remaining())
        RaiseStreamReadError();
    QImage image = NewImage();
    DecodeUncompressed(image);
    return image;
}

void DibDecoder::DecodeUncompressed(QImage& image)
{
    const std::size_t stride = (static_cast<std::size_t>(h_.Width) * h_.BitCount + 31) / 32 * 4;
    for (int64_t row = 0; row < h_.Height; ++row)
        DecodeRow(in_.ReadBytes(stride).data(), Row(image, row));
}

void DibDecoder::DecodeRow(const uint8_t* src, QRgb* dst)
{
    const int w = h_.Width;
    switch (h_.BitCount) {
    case 1:
        for (int x = 0; x < w; ++x)
            dst[x] = PaletteColour((src[x >> 3] >> (7 - (x & 7))) & 1);
        break;
    case 4:
        // The high nibble holds the even pixel and the low nibble the odd one.
        for (int x = 0; x < w; ++x)
            dst[x] = PaletteColour((x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4));
        break;
    case 8:
        for (int x = 0; x < w; ++x)
            dst[x] = PaletteColour(src[x]);
        break;
    case 16:
        for (int x = 0; x < w; ++x) {
            // Two little-endian bytes are put together before the masks apply.
            const uint32_t p = static_cast<uint32_t>(src[2 * x] | (src[2 * x + 1] << 8));
            dst[x] = qRgb(channels_[0].Of(p), channels_[1].Of(p), channels_[2].Of(p));
        }
        break;
    case 24:
        for (int x = 0; x < w; ++x)
            dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        break;
    default: // 32
        for (int x = 0; x < w; ++x) {
            uint32_t p;
            std::memcpy(&p, src + 4 * x, 4);
            p = qFromLittleEndian(p);
            dst[x] = qRgb(channels_[0].Of(p), channels_[1].Of(p), channels_[2].Of(p));
        }
        break;
    }
}

// Runs (count, colour), and escapes 0/0 end of line, 0/1 end of bitmap, 0/2 delta and
// 0/n n absolute pixels padded to a 16-bit boundary. Pixels outside the picture are dropped;
// data that ends early leaves the rest black.
void DibDecoder::DecodeRunLength(QImage& image)
{
    const bool four = h_.Compression == BI_RLE4;
    int64_t x = 0;
    int64_t row = 0;
    // A pixel outside the picture is dropped but still moves x on, so later pixels keep their
    // places.
    auto put = [&](uint32_t index) {
        if (x < h_.Width && row < h_.Height)
            Row(image, row)[x] = PaletteColour(index);
        ++x;
    };
    while (in_.Remaining() >= 2 && row < h_.Height) {
        const uint8_t count = in_.ReadByte();
        const uint8_t code = in_.ReadByte();
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(four ? ((i & 1) ? (code & 0x0F) : (code >> 4)) : code);
            continue;
        }
        if (code == 0) {
            x = 0;
            ++row;
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            if (in_.Remaining() < 2)
                return;
            // The delta moves right and down by two unsigned bytes and never moves back.
            x += in_.ReadByte();
            row += in_.ReadByte();
        } else {
            // Absolute mode: under RLE4, 5 pixels take 3 bytes. An odd byte count is followed by
            // one pad byte so the next pair starts on a 16-bit boundary.
            const std::size_t bytes = four ? (code + 1u) / 2 : code;
            if (in_.Remaining() < bytes)
                return;
            const Bytes literal = in_.ReadBytes(bytes);
            for (int i = 0; i < code; ++i)
                put(four ? ((i & 1) ? (literal[i / 2] & 0x0F) : (literal[i / 2] >> 4))
                         : literal[i]);
            if ((bytes & 1) && in_.Remaining() > 0)
                in_.ReadByte();
        }
    }
}

// Pixels start where the file header says when that lies after the tables and inside the
// data; writers that leave it 0 or wrong get the pixels right after the tables.
void SkipToPixels(ByteReader& in, uint32_t pixelOffset)
{
    // Only skips forward, and only within the data left.
    if (pixelOffset > in.Position() && pixelOffset - in.Position() <= in.Remaining())
        in.Skip(pixelOffset - in.Position());
}

} // namespace

QImage DecodeBmpFile(Bytes file)
{
    DibDecoder dib(file, "Bitmap image is not valid");
    ByteReader& in = dib.In();
    // 14 bytes is the file header: the magic, file size, reserved fields and pixel offset.
    if (in.Remaining() < 14)
        dib.Invalid();
    const Bytes magic = in.ReadBytes(2);
    if (magic[0] != 'B' || magic[1] != 'M')
        dib.Invalid();
    in.Skip(8); // file size, reserved
    const uint32_t pixelOffset = in.ReadUInt32();
    dib.ReadHeader(false);
    dib.ReadMasks();
    dib.ReadColourTable();
    SkipToPixels(in, pixelOffset);
    return dib.DecodePixels();
}

QImage DecodePackedDib(Bytes data)
{
    // No data gives a null image without raising anything.
    if (data.empty())
        return QImage();
    DibDecoder dib(data, "DIB is invalid");
    dib.ReadHeader(true);
    dib.ReadMasks();
    dib.ReadColourTable();
    return dib.DecodePixels();
}

} // namespace dx
