// A light's include/exclude list in a modal dialog (template 110 of
// resource module 1): the scene's candidate nodes beside the nodes in the
// list, with a name pattern, a named selection set picker and the
// hierarchy display.  The dialog edits a copy, which OK writes back.
#pragma once

#include <orvane/ExclList.h>

#include <baskel/Tab.h>

#include <windows.h>

namespace ExclusionList {

namespace Ids {
constexpr int kTemplate = 110;
constexpr int kResourceModule = 1;
constexpr int kCandidates = 1157;
constexpr int kListed = 1156;
constexpr int kAdd = 1160;
constexpr int kRemove = 1161;
constexpr int kClear = 1162;
constexpr int kExclude = 1158;
constexpr int kInclude = 1159;
constexpr int kIllumination = 1178;
constexpr int kShadowCasting = 1179;
constexpr int kBoth = 1180;
constexpr int kDisplaySubtree = 1189;
constexpr int kCaseSensitive = 1204;
constexpr int kPattern = 1203;
constexpr int kSetCombo = 1205;
} // namespace Ids

constexpr int kHelpContext = 10006;

// What one dialog works on.
struct State {
    ExclList copy;
    int shadowOptions = 0;
    int displaySubtree = 0;
    int caseSensitive = 0;
    // The candidate rows, in list order.
    Tab<INode*> candidates;
};

// The dialog's procedure; WM_INITDIALOG's lParam is the State.
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the dialog over `list`; 1 after OK (the list then equals the edited
// copy, without the null entries of deleted nodes), 0 after Cancel or for
// a null list.  A list governing neither illumination nor shadows is set
// to govern both first, and stays so after Cancel.
int RunExclusionListDialog(ExclList* list, int shadowOptions, HWND owner);

} // namespace ExclusionList
