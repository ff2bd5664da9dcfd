// Strokes: middle-button gestures in a viewport, turned into a code of the
// grid lines they cross and run as the command the current stroke set binds
// to that code.  The set (".str" files in the program directory), the
// preference block ("StrokeSet1.prf") and the fixed table of commands a
// stroke can run live in StrokeSets.cpp; the engine that captures and
// recognises a gesture in StrokeEngine.cpp.
#pragma once

#include <tessal/Box2.h>
#include <tessal/IPoint2.h>

#include <windows.h>

#include <string>
#include <vector>

class INode;
class MouseCallBack;

constexpr int kMaxStrokePoints = 150;
// A code holds at most 16 letters after its "Alt+" and "Shift+".
constexpr int kMaxStrokeLetters = 16;
constexpr int kStrokeNameSize = 28;
constexpr int kStrokeSetNameSize = 36;
// Names the user types for a set.
constexpr int kMaxTypedSetName = 31;
constexpr int kStrokeCommandNameSize = 44;
// The command name field of a set file; command names stay one shorter.
constexpr int kStrokeFileCommandNameSize = 40;

// What a stroke's command works on.
enum StrokeKind : int {
    kStrokeNoObjects = 0,
    kStrokeSingleObject = 1,
    kStrokeRectangle = 2,
    kStrokeCircle = 3,
    kStrokeSelection = 4,
};
constexpr int kStrokeKindCount = 5;

// The caption of every stroke message.
constexpr int kStrokesCaption = 30825;

// A fresh record's command row, and the row of one whose command is not
// chosen yet.
constexpr int kFreshStrokeCommandRow = 128;
constexpr int kUnchosenStrokeCommandRow = -1;

struct StrokeRecord {
    char name[kStrokeNameSize] = {};
    int kind = kStrokeNoObjects;
    int crossing = 0;
    int commandRow = kFreshStrokeCommandRow;
    int pointCount = 0;
    IPoint2 points[kMaxStrokePoints] = {};
};

// Stored as it stands: the preference file is exactly this block.
struct StrokePrefs {
    int extentsTime;
    int gridTime;
    int pointSize;
    int reviewOrder;
    char setName[kStrokeSetNameSize];
};
static_assert(sizeof(StrokePrefs) == 52, "the preference file is 52 bytes");

using StrokeHandler = int (*)();

struct StrokeCommand {
    char name[kStrokeCommandNameSize];
    int stringId;
    short allowed[kStrokeKindCount];
    short defaultKind;
    int ownHandler;
    int mainIndex;
    StrokeHandler handler;
};

// ---- the current set ----
void AddStroke(StrokeRecord* record);
void RemoveStroke(StrokeRecord* record);
void ClearStrokes();
StrokeRecord* FindStroke(const char* name);
void SortStrokes();
int StrokeCount();
StrokeRecord* GetStroke(int index);
const char* StrokeCommandName(const StrokeRecord* record);

// ---- preferences ----
StrokePrefs& GetStrokePrefs();
bool LoadStrokePrefs();
bool SaveStrokePrefs();
void SetDefaultStrokePrefs();
// The preference file: in the program directory, where the sets are.
std::string StrokePrefsPath();

// ---- set files ----
// Whether a set name may become part of a path: no separators, drive or
// parent references.
bool IsSafeStrokeSetName(const char* name);
std::string StrokeFilePath(const char* setName);
bool LoadStrokeSet(const char* path);
bool SaveStrokeSet(const char* path);
void LoadOrCreateStrokeSet();

// ---- the command table ----
int StrokeCommandCount();
StrokeCommand& GetStrokeCommand(int row);
int FindStrokeCommand(const char* name);
bool StrokeCommandAllows(int row, int kind);

// The command names, the preferences and the current set, loaded once
// (the status services' InitStrokes).
void InitStrokeSystem();
// What InitStrokeSystem loads, each time it is called.
void LoadStrokeSystem();

// ---- the engine ----
// The one engine (the status services' GetStrokeEngine).
MouseCallBack* TheStrokeEngine();
// The nodes the last stroke gathered, which the commands' own handlers read.
std::vector<INode*>& StrokeNodes();
// What the last recognition kept, for a new stroke's definition.
struct StrokeCapture {
    int keptCount;
    const IPoint2* kept;
    Box2 box;
    Box2 square;
    const char* code;
};
StrokeCapture LastStrokeCapture();

// ---- the dialogs the engine and the handlers open ----
// Tests replace them, so that nothing waits on a window; null members keep
// the program's own.
struct StrokeDialogs {
    void (*defineStroke)(const char* code);
    // Answers true when the user chose to define the stroke.
    bool (*showNotFound)(const char* code);
    void (*showObjectNotFound)(const char* commandName);
    void (*reviewStrokes)(bool allowChanges);
    void (*showPreferences)();
    // The constraint dialog's end code: 1-6 an axis, 0 Escape.
    int (*pickConstraints)();
    void (*sleep)(DWORD milliseconds);
};
void SetStrokeDialogs(const StrokeDialogs* dialogs);

// The program's own dialogs (StrokeDialogs.cpp), each through the modal
// question seam.
// Defines (or, after Replace Stroke, redefines) the stroke of a code from
// the last recognition's points, and saves the set.
void DefineStroke(const char* code);
bool ShowStrokeNotFound(const char* code);
void ShowObjectNotFound(const char* commandName);
// Review Strokes; Change and Delete only with `allowChanges`.  Cancel
// gives the set back as it was.
void ReviewStrokes(bool allowChanges);
void ShowStrokePreferences();
// 1-6 for X, Y, Z, XY, YZ, ZX; 0 for Escape.
int PickStrokeConstraints();
// A set's file, except the default set's; false when nothing was deleted.
bool DeleteStrokeSetFile(const char* name);
// The 3x3 grid with its letters, and the record's points fitted into it.
void DrawStrokePreview(HDC dc, const RECT& rect, const StrokeRecord* record);
// Moves a dialog so that the control's centre is under the cursor, kept on
// the work area.
void PlaceDialogUnderCursor(HWND dialog, int control);
const StrokeDialogs& GetStrokeDialogs();
