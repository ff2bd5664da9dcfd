// Merging nodes of another scene file into the open scene (or under another
// root), with the merge loader (MergeLoader.h) doing the reading.
//
// Every run that sent "merge starting" (11) sends "merge done" (12) with
// the same data, pops the root it pushed, restores the redraw count and
// ends the loader (which clears the nodes' merge marks), however it ends:
// a file that cannot be opened, a damaged directory, a cancelled
// duplicate-name dialog.  After a merge the undo list is empty (a merge
// cannot be undone) and, when asked, the merged nodes that are not hidden
// are the selection.  A sample merge and a merge into a root (kMergeSample,
// kMergeIntoRoot) only load the nodes: the undo list, the selection, the
// scene's lights, materials and units and the changed flag stay.
#pragma once

#include <services/FileServices.h>

#include <baskel/NameTab.h>

#include <windows.h>

class INode;

namespace SceneFiles {

// Merge flags.
constexpr DWORD kMergeAll = 0x1;
constexpr DWORD kMergeReplace = 0x2;
constexpr DWORD kMergeSample = 0x4;
constexpr DWORD kMergeSampleCamera = 0x8;
constexpr DWORD kMergeSampleLights = 0x10;
constexpr DWORD kMergeIntoRoot = 0x20;
constexpr DWORD kMergeQuiet = 0x40;
constexpr DWORD kMergeAnyNodeClass = 0x80;
constexpr DWORD kMergeKeepSourceNames = 0x100;
constexpr DWORD kMergeRelink = 0x400;
constexpr DWORD kMergeForXRef = 0x1000;
// Duplicate action 4: with merge all and a name table, only list the
// file's node names into the table.
constexpr int kListNamesOnly = 4;

// 1 when something was merged, else 0.  `root` null: the scene's root.
// Without merge all, into root or sample mode the user picks the nodes in
// the object list (MergeList.h); a replace whose file holds no node of a
// scene node's name says so.  `intoObject`, when given, hears of the
// merged objects' references to merged nodes (with `intoValue`) before
// the post-load callbacks run.
int MergeSceneFile(DWORD flags, const char* path, INode* root, int refresh, int select, int duplicateAction,
                   NameTab* names, MergeIntoObject* intoObject, int intoValue);

// The interface's and File Merge's road: the flags from the switches, then
// MergeSceneFile with the scene's root.
int SceneIOMergeFromFile(const char* path, int mergeAll, int replace, int refresh, int select, int duplicateAction,
                         NameTab* names);

// File Merge (replace 0) and File Replace (1): the file dialog, then the
// merge; into-object mode merges every node under `root`.  1 when a merge
// ran (into-object mode: when something was merged), 0 when cancelled.
int MergeFileDialog(int replace, int intoObject, INode* root);
// The main window's File Merge and File Replace, with the xref files the
// merge brought updated.
void MergeSceneCommand();
void ReplaceSceneCommand();
// The track view's merge of a file's nodes under `root`.
int MergeIntoObjectDialog(INode* root);
// The folder and name the merge dialogs chose last (empty at start).
const char* GetMergeDirectory();
// The render-item merges share the folder.
void SetMergeDirectory(const char* folder);

} // namespace SceneFiles
