// What the status panel's files share: its texts and pictures.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

// Texts of the program's own string table (StatusPanel.rc).
constexpr int kGridFieldText = 20026;
constexpr int kDisplayDriverKeyText = 20104;
constexpr int kLockTooltipText = 20215;
constexpr int kCancelText = 20615;
constexpr int kWindowSelectionText = 40230;
constexpr int kCrossingSelectionText = 40231;
constexpr int kFirstSnapTooltipText = 50053;
constexpr int kOffsetTypeInText = 40719;
// The first prompt, from the default resource module, and the type-in
// labels, from module 6.
constexpr int kFirstPromptText = 20112;
constexpr int kFirstTypeInLabelText = 61081;
constexpr int kLabelModule = 6;

// A text of the program's string table; empty when it has none.
std::string StatusText(int id);
// The resource manager's text of the default module.
std::string StatusResText(int id, int module = 0);

// The panel's button pictures: the icon file "StatusPanel" when a scheme
// has one, else the panel's own.  Index by the StatusIcon numbers.
HIMAGELIST MakeStatusImages();
constexpr int kStatusImageWidth = 16;
constexpr int kStatusImageHeight = 15;
constexpr int kStatusIconCount = 36;

// Writes the remembered integer of the display-driver section.
void WriteDisplayDriverValue(int value);

// The checked state of the main action table's action of that id; FALSE
// when there is none.
BOOL MainActionChecked(int command);

// Tooltip notifications of the rows' and the toolbar's tips
// (TTN_GETDISPINFOA, TTN_SHOW, TTN_POP).
const UINT kTipGetText = static_cast<UINT>(-520);
const UINT kTipShow = static_cast<UINT>(-521);
const UINT kTipPop = static_cast<UINT>(-522);

// A tip text of the panel or the toolbar: answers the tooltip, the part
// before '|'; `prompt` gets the part after it, or the whole text when it has
// none, shown as a temporary prompt while the tip shows.
std::string SplitTipText(const std::string& text, std::string& prompt);
