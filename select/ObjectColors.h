// The application's object colours: the 64-colour palette with its sixteen
// custom colours, the 255-colour XCI palette, the active colour new objects
// take and the switch that gives them random palette colours instead.  One
// integer names a colour (`ColorIndex`); the palette mode says which table
// an index is read in.
#pragma once

#include <windows.h>

namespace ObjectColors {

namespace ColorIndex {
constexpr int kFree = -1;
constexpr int kPaletteFirst = 512;
constexpr int kPaletteCount = 64;
constexpr int kCustomFirst = 576;
constexpr int kCustomCount = 16;
constexpr int kXciFirst = 1792;
constexpr int kXciCount = 256;
} // namespace ColorIndex

enum PaletteMode { kPalette64 = 0, kPaletteXci = 1 };

// The stored 64-colour palette and the derived XCI palette after the
// start-up adjustment (three bytes per entry, red first).
COLORREF PaletteEntry(int entry);
COLORREF XciEntry(int entry);
// The start-up adjustment of one channel of each palette.
int AdjustPaletteChannel(int channel);
int AdjustXciChannel(int channel);

// Whether the index names a colour in the mode's tables (the free colour
// does in both).
bool IsValidIndex(int mode, int index);

int GetPaletteMode();
void SetUseXCIPalette(int mode);
COLORREF GetPaletteColor(int index);
// The first entry of the current palette with the colour (XCI 1-255, else
// 0-79 over the palette and then the custom colours); -1 when none.
int FindPaletteIndex(COLORREF colour);
int GetActiveColorIndex();
// Makes the current palette's entry active; writes the entry number to the
// ini only when the index changes.
void SetActiveColorIndex(int entry);
COLORREF GetActiveObjectColor();
COLORREF GetNewObjectColor();
BOOL GetRandomObjectColors();
void SetRandomObjectColors(BOOL on);
COLORREF GetCustomColor(int i);
void SetCustomColor(int i, COLORREF colour);
void LoadCustomColors();
// Writes "XCIPalette" (the dialog's palette buttons do at once).
void WriteXciPaletteKey(int mode);
COLORREF GetFreeColor();
void SetFreeColor(COLORREF colour);
// Whether some scene node's wire colour is the index's colour.
bool SceneHasColor(int index);

// What the module keeps, and its ini keys.  Tests take and put it back
// whole; `randomSource` replaces the drawing of new objects' random colours.
struct State {
    int mode = kPalette64;
    int activeIndex = 575;
    BOOL random = TRUE;
    COLORREF custom[ColorIndex::kCustomCount];
    COLORREF freeColour = 0;
    State();
};
State GetState();
void SetState(const State& state);
void SetRandomSource(int (*source)());

} // namespace ObjectColors
