// What the main toolbar's files share.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

// The toolbar's pictures at a size (16 x 15 or 24 x 24): the icon file
// "Maintoolbar" when a scheme has one, else drawn here.
HIMAGELIST MakeToolbarImages(int width, int height, int initial);
constexpr int kToolbarImageCount = 93;

// Drops down the undo (or redo) history under its button.
void OpenUndoRedoList(bool redo);
// The open history list, or null.
HWND UndoRedoListWindow();

// ---- the stored filter combinations (category bits) ----
void ClearStoredCombinations();
// The index of an equal combination, else of the appended one; 0 when 32
// are stored.
int AddStoredCombination(DWORD bits);
void RemoveStoredCombination(DWORD bits);
int StoredCombinationCount();
DWORD StoredCombination(int index);
// The name of a set of bits: the letters of its categories in table order.
std::string CombinationName(DWORD bits);
// The bits of every letter of the name; other characters are ignored.
DWORD ParseCombinationName(const char* name);
