// What the time slider's files share.
#pragma once

#include <windows.h>

// Width of each arrow button; the track starts after the "<" one.
constexpr int kArrowWidth = 16;
// A click on the slider puts the thumb's centre under the mouse: the arrow
// plus half of the narrowest thumb.
constexpr int kSliderClickOffset = 78;
// Where the cursor lands on an arrow button it follows (from its corner).
constexpr int kFollowCursorOffset = 5;

// The slider's fill in set-key mode: the set-key green.
constexpr COLORREF kSetKeySliderColor = RGB(59, 133, 63);
// Colour manager ids: its own neutral slider colour, and the system
// indices the thumb is drawn with.
constexpr DWORD kSliderColorId = 26;
constexpr int kThumbFaceIndex = COLOR_BTNFACE;           // 15
constexpr int kThumbShadowIndex = COLOR_BTNSHADOW;       // 16
constexpr int kThumbTextIndex = COLOR_BTNTEXT;           // 18
constexpr int kThumbHighlightIndex = COLOR_BTNHIGHLIGHT; // 20

// The application font, or the stock GUI font while there is none.
HFONT TimeSliderFont();
