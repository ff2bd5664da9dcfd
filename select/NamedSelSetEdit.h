// The Edit Named Selections dialog: rename, delete, combine, intersect and
// subtract the named selection sets, and add nodes to or remove nodes from
// them, all as one undo step that OK accepts and Cancel takes back.  At a
// sub-object level of the current command panel task a smaller dialog does
// the same to the task's named sub-object selections, through the task.
#pragma once

#include <windows.h>

#include <string>

namespace NamedSelEdit {

// The program's own dialogs and their controls.
namespace Ids {
constexpr int kObjectTemplate = 335;
constexpr int kMergeNameTemplate = 336;
constexpr int kIntersectNameTemplate = 337;
constexpr int kSubObjectTemplate = 338;
constexpr int kSets = 1104;
constexpr int kObjects = 1105;
constexpr int kName = 1398;
constexpr int kDelete = 1391;
constexpr int kCombine = 1392;
constexpr int kIntersect = 1393;
constexpr int kSubtractAB = 1394;
constexpr int kSubtractBA = 1395;
constexpr int kAdd = 1396;
constexpr int kRemove = 1397;
} // namespace Ids

constexpr int kNameMax = 255;
constexpr const char* kUndoLabel = "Edit Named Selections";
constexpr const char* kDuplicateNameText = "A named selection set exists with the same name";
constexpr const char* kDuplicateNameCaption = "Merge Named Selections";

// Runs dialog 338 when the current task is at a sub-object level, else
// dialog 335 over the scene's sets (nothing without the scene's list).  The
// templates are the program's own resources.
void ShowEditNamedSelections(HWND owner);

// The procedures (tests drive them on modeless instances).  Opening begins
// the undo step; OK accepts it and Cancel cancels it.
INT_PTR CALLBACK ObjectLevelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SubObjectLevelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Asks for a new set's name with dialog 336 or 337, starting from `name`,
// until it is not the text of an entry of the parent's set list (each
// refusal warns); false on Cancel.
bool AskNewSetName(HWND parent, int templateId, std::string& name);

} // namespace NamedSelEdit
