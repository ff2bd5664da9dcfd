// The object list of an interactive merge or replace (dialog 124 of
// resource module 1): which of the file's nodes are listed, in which order
// and with which text, built from the merge loader's directory without
// creating any object.  The options live as long as the loader.
#pragma once

#include <files/MergeLoader.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace merge {

// The seven type filters, in the order of their switches.
enum TypeFilter {
    kGeometryFilter = 0,
    kShapeFilter,
    kLightFilter,
    kCameraFilter,
    kHelperFilter,
    kSpaceWarpFilter,
    kGroupFilter,
    kTypeFilterCount
};

// Sort modes: alphabetical, by type, by wire colour, alphabetical ignoring
// case.
enum ListSort { kSortByName = 0, kSortByType = 1, kSortByColour = 2, kSortByNameIgnoringCase = 3 };

// A geometry node whose flag word has this bit is listed with the geometry
// filter off.
constexpr DWORD kShownWithoutGeometry = 0x4;
// Display paths and typed patterns are cut at these lengths.
constexpr size_t kDisplayPathLimit = 1024;
constexpr size_t kPatternLimit = 256;

struct ListItem {
    int record;
    std::string text;
};

// The filter position of a node type (anything unknown is geometry).
int FilterPositionOfType(DWORD type);

// The record's path for sorting: with `subtree` each ancestor below the
// root node first, followed by "/", a group head's name in brackets.
std::string DisplayPath(const std::vector<MergeRecord>& records, int index, bool subtree);

// Finds the same-named scene node of a record (replace mode).
using SceneMatchFinder = std::function<INode*(const MergeRecord&)>;

// The shown records in list order.  In replace mode each record's scene
// match is stored and records without one are left out.
std::vector<ListItem> BuildMergeList(std::vector<MergeRecord>& records, const MergeListOptions& options,
                                     const SceneMatchFinder& findMatch);

// The items a typed pattern selects: a "*" is appended unless the pattern
// is empty or ends with one; the indentation is not part of the text.
std::vector<bool> SelectByPattern(const std::vector<ListItem>& items, const char* pattern, bool caseSensitive);

// With select subtree: every item below a selected one in list order that
// descends from it is selected too.
void ExtendSelectionToSubtrees(const std::vector<MergeRecord>& records, const std::vector<ListItem>& items,
                               std::vector<bool>& selected);

// Runs dialog 124 over the loader's directory; true when the user
// confirmed, with the chosen records marked.  Ends at once with false when
// nothing is listed (the options then hold a listed count of 0).
bool RunMergeListDialog(MergeLoader& loader);

// The dialog procedure; its parameter is the loader.
INT_PTR CALLBACK MergeListDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace merge
