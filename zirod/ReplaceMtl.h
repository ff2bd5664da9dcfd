// Replacing the edited material of the active slot by another one (the
// type button and drops onto it), and going up the slot's path.
#pragma once

#include <windows.h>

class MtlBase;
class Texmap;

// The answers of the keep-the-old-material question.
constexpr int kZirodDiscardOld = 1175;
constexpr int kZirodKeepOld = 1176;

// Dialog `dialog` of module 1 (193 for materials): whether the old material
// is kept as the new one's first sub-material.  kZirodDiscardOld,
// kZirodKeepOld, or 0 when cancelled; the last choice is remembered for the
// program run.
int ZirodAskKeepOld(int dialog, HWND owner);

// Puts `mtl` in place of the edited material: in the scene at the top level,
// in the parent below it.  Not undoable: the undo history is reset.  Answers
// 0 when refused (a slot's top material at the top level, a material that
// would contain itself, a cancelled question); a refused `mtl` nothing
// holds is deleted.
int ZirodReplaceEditedMtl(MtlBase* mtl, int isNew, int fromLibrary);

// Puts `map` (or none) in place of the edited map.  Not undoable.  Refused
// with a warning when `map` is the edited map or contains the edited map's
// parent; a fresh map with sub-maps asks whether the old map becomes its
// first sub-map.  Without a map the parent is edited.
int ZirodReplaceEditedMap(Texmap* map, int isNew, int fromLibrary);

// The warning of a map that would contain its own parent.
void ZirodWarnDependencyLoop(HWND owner);

// The type button: a material, or for a map a map, chosen in the browser
// replaces the edited one.
void ZirodChooseNewMtl();
void ZirodPickMapType();
