/*
 * Reads a scoring source into a TLevelScoring. A table pairs each field name with the range of its
 * C++ type and a function that stores the checked value. BuildLevelScoring looks every entry up in
 * that table and rejects unknown or repeated names and out-of-range values. It then checks that
 * every name in the table was seen, and sets Padding to zero because no entry writes it.
 */
#include "assets/levels/scoringsource.h"

#include "assets/levels/blocksource.h"
#include "assets/levels/sourcevalues.h"

#include <cstdint>
#include <limits>
#include <set>

namespace {

// low and high bound ParseNumber for this field. store narrows the checked int32_t into the
// TLevelScoring member.
struct ScoringField {
    const char* name;
    int32_t low;
    int32_t high;
    void (*store)(TLevelScoring&, int32_t);
};

// The limits of the field's own type, widened to int32_t: int8_t gives -128 to 127, and uint16_t
// gives 0 to 65535. Every type in the table fits.
template <typename T>
constexpr int32_t Low()
{
    return std::numeric_limits<T>::min();
}

template <typename T>
constexpr int32_t High()
{
    return std::numeric_limits<T>::max();
}

// The final check walks this table, so the row order decides which missing field is reported when
// several are absent.
const ScoringField Fields[] = {
    {"PointsPerBlock", Low<int8_t>(), High<int8_t>(), [](TLevelScoring& s, int32_t v) { s.PointsPerBlock = static_cast<int8_t>(v); }},
    {"PointsBtoB", Low<uint8_t>(), High<uint8_t>(), [](TLevelScoring& s, int32_t v) { s.PointsBtoB = static_cast<uint8_t>(v); }},
    {"PointsAtoB", Low<uint8_t>(), High<uint8_t>(), [](TLevelScoring& s, int32_t v) { s.PointsAtoB = static_cast<uint8_t>(v); }},
    {"PointsBtoA", Low<uint8_t>(), High<uint8_t>(), [](TLevelScoring& s, int32_t v) { s.PointsBtoA = static_cast<uint8_t>(v); }},
    {"PointsB1", Low<uint8_t>(), High<uint8_t>(), [](TLevelScoring& s, int32_t v) { s.PointsB1 = static_cast<uint8_t>(v); }},
    {"PointsB2", Low<uint8_t>(), High<uint8_t>(), [](TLevelScoring& s, int32_t v) { s.PointsB2 = static_cast<uint8_t>(v); }},
    {"PointsB3", Low<uint8_t>(), High<uint8_t>(), [](TLevelScoring& s, int32_t v) { s.PointsB3 = static_cast<uint8_t>(v); }},
    {"PointsBA", Low<int8_t>(), High<int8_t>(), [](TLevelScoring& s, int32_t v) { s.PointsBA = static_cast<int8_t>(v); }},
    {"PointsLevel", Low<int16_t>(), High<int16_t>(), [](TLevelScoring& s, int32_t v) { s.PointsLevel = static_cast<int16_t>(v); }},
    {"PointsRocket", Low<int8_t>(), High<int8_t>(), [](TLevelScoring& s, int32_t v) { s.PointsRocket = static_cast<int8_t>(v); }},
    {"PointsGold", Low<uint16_t>(), High<uint16_t>(), [](TLevelScoring& s, int32_t v) { s.PointsGold = static_cast<uint16_t>(v); }},
    {"PointsSilver", Low<uint16_t>(), High<uint16_t>(), [](TLevelScoring& s, int32_t v) { s.PointsSilver = static_cast<uint16_t>(v); }},
    {"PointsBronze", Low<uint16_t>(), High<uint16_t>(), [](TLevelScoring& s, int32_t v) { s.PointsBronze = static_cast<uint16_t>(v); }},
};

// Linear search by exact, case-sensitive name. Returns nullptr for a name not in the table.
const ScoringField* FindField(const std::string& name)
{
    for (const ScoringField& field : Fields) {
        if (name == field.name)
            return &field;
    }
    return nullptr;
}

} // namespace

TLevelScoring BuildLevelScoring(const std::string& fileName, const std::string& text)
{
    const std::vector<SourceBlock> blocks = ParseBlocks(fileName, text);
    if (blocks.size() != 1)
        throw SourceError(fileName + ": expected one block of scoring values, found " + std::to_string(blocks.size()));

    TLevelScoring scoring;
    // Every other member is either stored from an entry below or the missing-field check throws,
    // so none is returned unset.
    scoring.Padding = 0;
    std::set<std::string> seen;
    for (const SourceEntry& entry : blocks[0].entries) {
        const SourcePlace place{fileName, entry.line, 0};
        const ScoringField* field = FindField(entry.key);
        if (field == nullptr)
            RaiseSourceError(place, "unknown scoring field \"" + entry.key + "\"");
        // The lookup runs first, so a repeated unknown name is reported as unknown, not as given
        // twice.
        if (!seen.insert(entry.key).second)
            RaiseSourceError(place, "\"" + entry.key + "\" given twice");
        const auto value = ParseNumber(entry.value, field->low, field->high);
        if (!value)
            RaiseSourceError(place, entry.key + " \"" + entry.value + "\" must be a number from " +
                                        std::to_string(field->low) + " to " + std::to_string(field->high));
        // The narrowing cast keeps the value, because ParseNumber already held it within the field
        // type's range.
        field->store(scoring, *value);
    }
    // A missing field has no line of its own, so this error names only the file.
    for (const ScoringField& field : Fields) {
        if (seen.count(field.name) == 0)
            throw SourceError(fileName + ": no \"" + std::string(field.name) + "\"");
    }
    return scoring;
}
