/*
 * Converts the scoring record between the struct and its 18-byte little-endian layout, and reads
 * or writes it as one record through rtl::RecordFile. EncodeLevelScoring and DecodeLevelScoring
 * mirror each other field by field, so a decoded record encodes back to the same bytes. Each file
 * function opens the file, passes one record through the codec and closes it. The read for play
 * retries read-only when a read-write open is refused.
 */
#include "shared/levelscoring.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/recordfile.h"

namespace {

// Low byte first: 0x1234 puts 0x34 at offset and 0x12 at offset + 1.
void PutUint16(std::array<uint8_t, LevelScoringSize>& bytes, std::size_t offset, uint16_t value)
{
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

uint16_t GetUint16(const std::array<uint8_t, LevelScoringSize>& bytes, std::size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

} // namespace

std::array<uint8_t, LevelScoringSize> EncodeLevelScoring(const TLevelScoring& s)
{
    std::array<uint8_t, LevelScoringSize> bytes{};
    // Signed fields are stored as their two's-complement byte: the default PointsBA of -10 becomes
    // 0xF6, and PointsLevel -50 becomes 0xFFCE, stored as CE FF.
    bytes[0] = static_cast<uint8_t>(s.PointsPerBlock);
    bytes[1] = s.PointsBtoB;
    bytes[2] = s.PointsAtoB;
    bytes[3] = s.PointsBtoA;
    bytes[4] = s.PointsB1;
    bytes[5] = s.PointsB2;
    bytes[6] = s.PointsB3;
    bytes[7] = static_cast<uint8_t>(s.PointsBA);
    PutUint16(bytes, 8, static_cast<uint16_t>(s.PointsLevel));
    bytes[10] = static_cast<uint8_t>(s.PointsRocket);
    bytes[11] = s.Padding;
    PutUint16(bytes, 12, s.PointsGold);
    PutUint16(bytes, 14, s.PointsSilver);
    PutUint16(bytes, 16, s.PointsBronze);
    return bytes;
}

TLevelScoring DecodeLevelScoring(const std::array<uint8_t, LevelScoringSize>& bytes)
{
    TLevelScoring s;
    // Casting back to int8_t restores the sign, so 0xF6 decodes to -10 again.
    s.PointsPerBlock = static_cast<int8_t>(bytes[0]);
    s.PointsBtoB = bytes[1];
    s.PointsAtoB = bytes[2];
    s.PointsBtoA = bytes[3];
    s.PointsB1 = bytes[4];
    s.PointsB2 = bytes[5];
    s.PointsB3 = bytes[6];
    s.PointsBA = static_cast<int8_t>(bytes[7]);
    s.PointsLevel = static_cast<int16_t>(GetUint16(bytes, 8));
    s.PointsRocket = static_cast<int8_t>(bytes[10]);
    s.Padding = bytes[11];
    s.PointsGold = GetUint16(bytes, 12);
    s.PointsSilver = GetUint16(bytes, 14);
    s.PointsBronze = GetUint16(bytes, 16);
    return s;
}

// One record from the opened file, which is then closed.
static TLevelScoring ReadRecord(rtl::RecordFile& file)
{
    std::array<uint8_t, LevelScoringSize> bytes{};
    file.Read(bytes.data());
    file.Close();
    return DecodeLevelScoring(bytes);
}

TLevelScoring ReadLevelScoringFile(const std::string& path)
{
    rtl::RecordFile file(path, LevelScoringSize);
    file.Reset();
    return ReadRecord(file);
}

TLevelScoring ReadLevelScoringFileToPlay(const std::string& path)
{
    // Only the access-denied code falls back to a read-only open; any other error is rethrown
    // unchanged.
    constexpr int AccessDenied = 5;
    rtl::RecordFile file(path, LevelScoringSize);
    try {
        file.Reset();
    } catch (const rtl::EInOutError& e) {
        if (e.ErrorCode != AccessDenied)
            throw;
        file.Reset(rtl::FileMode::ReadOnly);
    }
    return ReadRecord(file);
}

void WriteLevelScoringFile(const std::string& path, const TLevelScoring& s)
{
    const auto bytes = EncodeLevelScoring(s);
    rtl::RecordFile file(path, LevelScoringSize);
    file.Rewrite();
    file.Write(bytes.data());
    file.Close();
}
