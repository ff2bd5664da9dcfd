// The Select Objects dialog: the scene's nodes by name, filtered by type,
// sorted or shown as an indented hierarchy, and selected as highlighted.
// A caller's callback may make it a node picker of its own (title, button,
// filter, procedure).  `RunSelectObjectsDialog` runs it modally on a
// working state kept for the run of the program; the selection floater runs
// the same procedure modelessly on a state of its own.
#pragma once

#include <baskel/Tab.h>

#include <windows.h>

#include <string>
#include <vector>

class HitByNameDlgCallback;
class INode;

namespace SelectByName {

// Dialog 494 and its controls.
namespace Ids {
constexpr int kTemplate = 494;
constexpr int kPattern = 1227;
constexpr int kList = 1164;
constexpr int kSingleList = 1165;
constexpr int kListAll = 1252;
constexpr int kListNone = 1253;
constexpr int kListInvert = 1254;
constexpr int kDisplaySubtree = 1226;
constexpr int kSelectSubtree = 1385;
constexpr int kCaseSensitive = 1004;
constexpr int kSelectDependents = 1386;
constexpr int kSortFirst = 1000; // 1000-1003: by name, type, colour, size
constexpr int kSortLast = 1003;
constexpr int kGeometry = 1220;
constexpr int kShapes = 1221;
constexpr int kLights = 1222;
constexpr int kCameras = 1223;
constexpr int kHelpers = 1224;
constexpr int kSpaceWarps = 1225;
constexpr int kGroups = 1015;
constexpr int kXRefs = 1016;
constexpr int kTypeAll = 1201;
constexpr int kTypeNone = 1202;
constexpr int kTypeInvert = 1203;
constexpr int kSetCombo = 1387;
// Refill the sets, rebuild the list and highlight the selection (the
// floater sends it when the selection changed).
constexpr int kRefreshCommand = 43210;
} // namespace Ids

// The type filter's bits.
constexpr int kTypeGeometry = 0x1;
constexpr int kTypeShapes = 0x2;
constexpr int kTypeLights = 0x4;
constexpr int kTypeCameras = 0x8;
constexpr int kTypeHelpers = 0x10;
constexpr int kTypeSpaceWarps = 0x20;
constexpr int kTypeGroups = 0x40;
constexpr int kTypeXRefs = 0x100;
constexpr int kTypeEvery = 0xFFFF;

enum SortOrder { kSortByName = 0, kSortByType = 1, kSortByColor = 2, kSortBySize = 3 };

// The options the dialog keeps between uses.
struct Options {
    int displaySubtree = 0;
    int caseSensitive = 0;
    int selectSubtree = 0;
    int selectDependents = 0;
    int typeFilter = kTypeEvery;
    int sortOrder = kSortByName;
};

class SelectionFloater;

// What one dialog works on.
struct State {
    HitByNameDlgCallback* callback = nullptr;
    Options options;
    std::string pattern;
    // The rows of the list, in order.
    Tab<INode*> listed;
    Tab<INode*> remembered;
    // Set while the program sets the highlight, so that the selection's
    // notifications do not rebuild the list.
    int updating = 0;
    HWND list = nullptr;
    // The floater that owns the state; null for the modal dialog.
    SelectionFloater* floater = nullptr;
};

// The options every dialog starts from; the floater's go back on close.
Options& SharedOptions();

// Centres a dialog over its owner (over the work area without one).
void CentreOverOwner(HWND dialog);

// The dialog's procedure; WM_INITDIALOG's lParam is the State.
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- the list ----
// Whether the node is a row of the list under the state's type filter and
// callback.
bool ListsNode(const State& state, INode* node);
// The row text: "{name}" for xref objects, "[name]" for group heads, else
// the name; with `path` the ancestors below the root before it, each
// followed by "/".
std::string DisplayText(INode* node, bool path);
// Fills `state.listed` with the scene's rows in the state's order.
void CollectRows(State& state);
// The row texts of `state.listed` as the list shows them.
void RowTexts(const State& state, std::vector<std::string>& texts);

// 1 when the modal dialog ended with its button or its close box, 0 on
// Cancel.
int RunSelectObjectsDialog(HWND owner, HINSTANCE instance, HitByNameDlgCallback* callback);

} // namespace SelectByName
