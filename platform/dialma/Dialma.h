// UI customisation: the customisation dialog and the writing of the UI
// colour scheme into the current UI layout file.  Main thread only.
#pragma once

#include <windows.h>

#ifdef DIALMA_BUILD
#define DIALMA_API __declspec(dllexport)
#else
#define DIALMA_API __declspec(dllimport)
#endif

// Pages of the customisation dialog, in tab order.
enum CustomizePage {
    kPageKeyboard = 0,
    kPageToolbars = 1,
    kPageQuads = 2,
    kPageMenus = 3,
    kPageColors = 4,
};
constexpr int kCustomizePageCount = 5;
constexpr int kCustomizeLastShown = -1;

// Opens the customisation dialog (modeless; at most one exists) on the
// page it showed last.
DIALMA_API void DoCUICustomizeDialog();
// Opens it on `page`: kCustomizeLastShown (-1) for the last shown page,
// 0 for the first.  A page out of range opens the first.
DIALMA_API void DoUICustomization(int page);
// Closes the dialog when it exists.
DIALMA_API void DestroyCustomizationDialog();
// The dialog's window, or null.
DIALMA_API HWND GetCustomizationDialog();

// Writes the UI colour table into section "Colors" of the current UI layout
// file: each keyed colour as three numbers from 0 to 1 separated by single
// blanks, each with three decimals and the user locale's decimal
// separator.  Nothing happens while no layout file is known.
DIALMA_API void SaveColors();
// The same into `file`, with the given decimal separator.  False when the
// file cannot be written.
DIALMA_API BOOL SaveColorsToFile(const char* file, const char* decimalSeparator);

// Where the current UI layout file's name comes from: the UI frame manager
// installs its config-file query here.  Answers null or "" for none.
using UIConfigFileQuery = const char* (*)();
DIALMA_API void SetUIConfigFileQuery(UIConfigFileQuery query);
