// The settings a track view draws from and gives back when it closes, and
// the saved track view table that keeps them by name.
#pragma once

#include <animation/intern/TrackList.h>

#include <orvane/SceneFile.h>

#include <baskel/CStr.h>

#include <vector>

#include <windows.h>

class TVWindow;

// Entry 0 is reserved; entries 1 to 13 are the saved track views.
constexpr int kMaxTrackViewLayouts = 14;
// The default module's format of new track view names.
constexpr int kTrackViewNameFormatString = 30910;

struct TrackViewLayout {
    int labelWidth = 300;
    int splitPos = 0;
    int snapFrames = 1;
    int valueScrollPos[2] = {0, 0};
    int selectionLocked = 0;
    int modeToggleA = 1;
    int modeToggleB = 1;
    int modeToggleC = 0;
    int modeSetting[3] = {0, 0, 0};
    int curveFlyoffChoice = 0;
    int editMode = 0;
    float valueScale = 0.003f;
    float timeScale = 0.138f;
    DWORD filter[2] = {0x01F7FFF8, 0x0000FFC0};
    std::vector<HiddenControllerType> hiddenControllerTypes;
    int timeRange[2] = {0, 0};
    int keyPaneShown = 1;
    int splitOn = 0;
    CStr name;
    int useStamp = 0;
    int isOpen = 0;
    RECT windowRect = {0, 0, 0, 0};
    int treeEntryId = 0;
    std::vector<Animatable*> openEntryAnims;
    std::vector<int> openEntryKind0;
    std::vector<int> openEntryKind1;
    TripleList selectedTracks;
    TripleList rememberedSelection;
};

// Puts every setting a view could not show back in its range: an edit mode
// outside the five, a zoom that is not a positive number, a pane size
// beyond any screen and a split above the panes take their defaults (a
// damaged file, or one written by a faulty version).
void RepairTrackViewLayout(TrackViewLayout& layout);

// -1 the most recently used closed saved layout (else as 0); -2 the
// reserved entry reset to defaults; 0 a new saved layout (null when the
// table is full); n an existing entry, stamped (null beyond the table).
TrackViewLayout* GetTrackViewLayoutRecord(int index);
int GetTrackViewLayoutCount();
TrackViewLayout* GetTrackViewLayoutAt(int tableIndex);
// The public index of the first record with that name, searching from the
// last; -1 when none.
int FindSavedTrackViewByName(const char* name);
void DeleteSavedTrackView(int publicIndex);
void DeleteAllSavedTrackViews();
const char* GetCurrentTrackViewName();
void SetCurrentTrackViewName(const TrackViewLayout* layout);
// A record goes: the current name no longer refers to it.
void ForgetTrackViewLayout(const TrackViewLayout* layout);
// Empties the table down to a fresh reserved entry (start-up and exit).
void ResetTrackViewLayoutTable();
CStr MakeUniqueTrackViewName();
// Loading: the table is emptied, then filled record by record.
void ClearTrackViewLayoutTable();
TrackViewLayout* AppendTrackViewLayout();

// The scene-file form (TrackViewLayoutFile.cpp).
IOResult SaveTrackViewLayoutTable(ISave* isave);
IOResult LoadTrackViewLayoutTable(ILoad* iload);
IOResult SaveHiddenControllerTypes(ISave* isave, const std::vector<HiddenControllerType>& types);
// Replaces `types` with those read; a count the chunks disagree with is
// ignored and the table is capped.
IOResult LoadHiddenControllerTypes(ILoad* iload, std::vector<HiddenControllerType>& types);
