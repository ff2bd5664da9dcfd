// File > New and the scene-wide resets it shares with File Reset, the
// importer and the program's end: removing every key of a tree, clearing
// note tracks and application data, the scene's globals and the count of
// objects.
#pragma once

#include <windows.h>

class Animatable;

// The New Scene question (the program's dialog 254) and its choices, which
// are the ids of its radio buttons.
constexpr int kNewSceneDialog = 254;
constexpr int kNewKeepHierarchy = 1000;
constexpr int kNewKeepObjects = 1001;
constexpr int kNewAll = 1274;
constexpr DWORD kNewSceneHelpId = 9040;

// Asks through the modal seam; Cancel changes nothing.
void FileNewCommand();
// Makes the new scene for a choice; any other value is reported as an
// assertion failure and changes nothing.
void MakeNewScene(int choice);
// Ends with the checked choice on OK, with IDCANCEL on Cancel.
INT_PTR CALLBACK NewSceneDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Every key of the tree under `anim` goes; a controller keeps its value at
// time 0 and holds it constant on both sides.
void RemoveAllKeys(Animatable* anim);
// The same from the scene's root.
void RemoveSceneKeys();
// Every animatable of the scene loses its application data and its note
// tracks.
void ClearSceneNoteTracksAndAppData();
// Folds every track view entry of the scene's tree below the scene object,
// so that a reset scene shows its tracks closed.
void CloseSceneTreeEntries();
// The new-scene reset of the selection, nodes, note tracks, sound and the
// material editor (`closing` when the program ends).
void ResetSceneGlobalsFor(int closing);
// Hands the number of scene nodes to the scene core.
void CountSceneObjects();
