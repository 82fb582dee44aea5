#pragma once
// The top list: the ten best scores of games played with the level set "new", kept in memory
// as the 280-byte image of "toplist.dat", and the borderless window that shows them.
#include <bit>
#include <cstdint>
#include <string>

#include "game/gamecalls.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TImage;
}
namespace vr {
class TVrHotImage;
}

// One row, laid out in memory exactly as in the file.
struct TTopListEntry {
    uint8_t NameLength;      // 0..20; a damaged file may hold more, see NameOf
    char Name[20];           // Windows-1250; bytes behind NameLength carry no meaning
    uint8_t Padding[3];
    int32_t Score;           // little-endian in the file
};
static_assert(sizeof(TTopListEntry) == 28);
static_assert(std::endian::native == std::endian::little, "the rows are stored as they lie in memory");

namespace toplist {

inline constexpr int Rows = 10;
inline constexpr int MaxNameLength = 20;

// Row n (1..10) is TopListTable[n - 1].
extern TTopListEntry TopListTable[Rows];
static_assert(sizeof(TopListTable) == 280);

std::string TopListPath();                 // ProgramDir + "toplist.dat"

void SetDefaultRows();                     // "anonym" with 0 in every row, all other bytes zero
void ReadTopList();                        // what the window's creation does with the file
// Writes the table. When the file could not be read at start-up, its rows are read first and
// this run's entries entered into them; a file that still cannot be read raises EInOutError
// and is left as it is.
void SaveTopList();
// The save when the program closes. A file that cannot be read or written is named in the
// error box, and the player chooses: quit without the new entries (true), or go back to the game.
bool SaveTopListAtClose();
void EnterTopList();
// TopScore, which the rules call, is declared in gamecalls.h.

// The row's name bytes, at most 20 of them whatever its length byte says.
std::string NameOf(const TTopListEntry& row);

} // namespace toplist

class TfrmTopList : public vcl::TForm {
public:
    TfrmTopList();

    vcl::TImage* image;
    vr::TVrHotImage* VrHotImage1;

    void FormCreate();
    void FormShow();
    void FormKeyDown(int Key);
    void VrHotImage1Click();

    // The rows drawn on a fresh copy of the background picture.
    void DrawTable();
};

extern TfrmTopList* frmTopList;
