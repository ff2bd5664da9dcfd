// Magnify windows: a slot shown enlarged in a resizable modeless window
// (dialog 198 of module 1), at most one per slot, rendered at the window's
// size and kept nearly square.  The records are reused as windows close and
// open; a record's index names its place in the ini file ("MagWindow%d" in
// "MtlEditorPosition").
#pragma once

#include <windows.h>

#include <vector>

struct ZirodMagRecord {
    HWND window = nullptr;
    std::vector<BYTE> image; // 24-bit bottom-up rows, each padded to 4 bytes
    int imageWidth = 0;
    int imageHeight = 0;
    bool imageValid = false;
    bool autoUpdate = true;
    bool inUse = false;
    bool resizePending = false;
    int slot = -1;
    // Completed renders, for whoever watches the window follow its slot.
    int renders = 0;
};

// Shows a window for the slot, unless an open one already does (the
// editor's command 40296).
void ZirodOpenMagnifyWindow(int slot);
// The slot's material changed: its windows are retitled and, when they
// update automatically, rendered again shortly (timer 1200).
void ZirodScheduleMagnifyWindow(int slot);
// Retitles the windows of every slot.
void ZirodRetitleMagnifyWindows();
// Draws every window's frame again, white round the active slot's picture
// (the active slot changed); the pictures are not rendered again.
void ZirodRedrawMagnifyFrames();
// Destroys every window (the editor window closes); the records stay.
void ZirodCloseMagnifyWindows();
// Deletes every record, destroying its window (the editor resets).
void ZirodFreeMagnifyRecords();
// The index of the open window showing the slot; -1.
int ZirodMagnifyWindowOfSlot(int slot);
// The index of the record whose drawing control is `control`; -1.
int ZirodMagnifyWindowOfControl(HWND control);
// Record `index`, or null.
const ZirodMagRecord* ZirodMagnifyRecord(int index);

// The ANSI code page the size rule asks (tests answer another one); null
// restores GetACP.
using ZirodCodePageSource = UINT (*)();
void ZirodSetMagnifyCodePageSource(ZirodCodePageSource source);

// Control ids of dialog 198.
constexpr int kZirodMagArea = 1200;
constexpr int kZirodMagUpdate = 1201;
constexpr int kZirodMagAuto = 1202;
constexpr UINT_PTR kZirodMagTimer = 1200;
