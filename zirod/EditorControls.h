// The editor window's buttons and fly-offs: their states follow the active
// slot, and their commands, from a click or from a shortcut, act on it.
#pragma once

#include <windows.h>

class MtlBase;

// Control ids of the buttons and fly-offs.
constexpr int kZirodEffectsChannelFlyOff = 312;
constexpr int kZirodMakeCopyButton = 1071;
constexpr int kZirodSampleObjectFlyOff = 1092;
constexpr int kZirodBacklightButton = 1093;
constexpr int kZirodBackgroundButton = 1094;
constexpr int kZirodUvTilingFlyOff = 1097;
constexpr int kZirodOptionAButton = 1098;
constexpr int kZirodPreviewButton = 1099;
constexpr int kZirodShowMapButton = 1078;
constexpr int kZirodGoToParentButton = 1398;
constexpr int kZirodUpdateNowButton = 1399;
constexpr int kZirodGoToSiblingButton = 1400;
constexpr int kZirodShowEndResultButton = 10062;
constexpr int kZirodMakeUniqueButton = 29637;

// Makes the window's buttons and fly-offs.
void ZirodCreateControls(HWND window);
// Places them in rows from (x, y) across `width`; answers the height used.
int ZirodLayoutControls(HWND window, int x, int y, int width);

// The two image lists of the buttons, made once: "ZirodImages" and
// "ZirodTools" from the icon files of those names, the tools' fly-off
// pictures drawn where a scheme has none.
void ZirodCreateButtonImages();

// The sample object fly-off offers the file sample only while a sample
// object file is set.
void ZirodSetSampleShapeChoices();

// The enabled and checked states of the controls, from the active slot.
void ZirodUpdateButtons();
// The same, as the editor's parts ask for it.
void ZirodRefreshButtons();

// Checks or unchecks one of the window's check buttons.
void ZirodCheckButton(int id, bool on);

// Carries out a command given by its id alone (a shortcut, an action item):
// a check button's state is flipped first, and only while it is enabled.
// Ids the editor does not know go to the main window.  Non-zero when the
// editor took it.
int MtlEditorDispatchCommand(int id);

// Commands reach the editor only while its window exists.
void ZirodSetCommandGate(bool open);
bool ZirodCommandGate();

// Drops the postage stamps of the material and everything below it.
void DiscardPStampsInTree(MtlBase* mtl);

// Whether the edited sub-level has more than one user, and the copy that
// makes it the parent's own.
bool ZirodEditedIsShared();
void ZirodMakeSubUnique();
