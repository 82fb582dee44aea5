#pragma once
// The calls that the game's other windows (the skins, the top list, the about window, the
// end-of-level window) make into the main window, so that none of them needs its class.
// The main window defines them.
#include <string>

namespace dx {
struct PictureItem;
}

namespace mainform {
const dx::PictureItem& BasePicture(int item);          // an item of DXImageListMisc
void LoadSkinPictures(const std::string& path);        // DXImageListGame loaded from a file
void SetStripText(const std::string& text);            // the LED strip's message
void SetStripScrolling(bool on);                       // the LED strip's AutoScroll
void SetPauseEnabled(bool enabled);                    // mPauza.Enabled
// The back surface filled black and presented; nothing when the surface cannot draw.
void ClearPlayArea();
} // namespace mainform
