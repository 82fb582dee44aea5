#pragma once
// Qt's style hands every menu bar the icon of its overflow button, read from an image file as
// the bar is made: the first read looks through every image plugin, a few milliseconds before
// the first window. The icons below come from the style only when they are first drawn.
namespace vcl {

// Wraps the application's style; call once, after the application object exists.
void DeferStyleIconsUntilDrawn();

} // namespace vcl
