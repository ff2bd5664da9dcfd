// The render effects dialog: the scene's effects list with add, delete,
// reorder, rename and on/off, the selected effect's parameter rollups, and
// the preview of the effects on the last rendered frame (RenderEffectsPreview).
// One modeless window over the main window; its place is kept under
// "EffectDialogPosition".
#pragma once

#include <orvane/services/Render.h>

#include <windows.h>

class Bitmap;
class INode;
class RenderEffects;

// Opens the dialog on the list, or raises the open one.
void ShowRenderEffectsDialog(RenderEffects* list, HWND parent);
BOOL IsRenderEffectsDialogOpen();
void CloseRenderEffectsDialog();
HWND GetRenderEffectsDialogWindow();
// The list page inside the dialog's rollup.
HWND GetRenderEffectsDialogPage();

// With the interactive preview on, a new pass starts shortly (a change of
// the current time).
void StartRenderEffectsInteractiveUpdate();

// ---- what the list tells the open dialog ----
// Refills the list box, selecting `selection` (-1 for none).
void RefillRenderEffectsDialogList(int selection = -1);
// A renderer applied the effects to this frame: it becomes the source.
void RenderEffectsDialogTakeSource(Bitmap* frame);
// An effect changed: restarts an interactive pass and refreshes its row.
void RenderEffectsDialogEffectChanged(Effect* effect, PartID part);
// Frees the shown effect's parameter rollups (before an effect goes).
void CloseRenderEffectsParamDialog();
// The list is emptied: the preview starts over.
void RenderEffectsDialogListReset(RenderEffects* list);
// The list is destroyed: its dialog closes.
void RenderEffectsDialogListGone(RenderEffects* list);
// Opens the dialog over the main window with each entry of `effect`
// selected in turn, handing it the gizmo to edit.
void EditRenderEffectGizmo(RenderEffects* list, Effect* effect, INode* gizmo);

// Publishes the preview's abort check to scripts as "CheckAbortCallback".
void RegisterCheckAbortInterface();
