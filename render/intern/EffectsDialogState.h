// What the render effects dialog and its preview keep while the program
// runs: the one dialog edits the scene's one effects list.  The preview
// mode and the interactive switch outlive the window; ResetEffectsDialogState
// puts everything back as a new list finds it.
#pragma once

#include <render/RenderParamsInterface.h>

#include <orvane/services/Render.h>

#include <windows.h>

class Bitmap;
class IRollupWindow;
class RenderEffects;

// The abort check the preview hands to effects: Escape, a click or, while a
// window has the mouse captured, a mouse move ends a pass early.
class PreviewAbortCheck : public CheckAbortCallback {
  public:
    BOOL Check() override;
    BOOL Progress(int done, int total) override;
    void SetTitle(const char* title) override;
};

struct EffectsDialogState {
    RenderEffects* list = nullptr; // the list the open dialog edits
    HWND dialog = nullptr;
    IRollupWindow* rollup = nullptr;
    HWND page = nullptr;
    int width = 0;
    int selected = -1;
    int shownDialog = -1;
    EffectParamDlg* params = nullptr;
    RenderParamsInterface host;
    PreviewAbortCheck abortCheck;

    // ---- preview ----
    int mode = 0; // 0: every effect, 1: the selected one only
    int interactive = 0;
    Bitmap* source = nullptr;       // the frame as rendered
    Bitmap* intermediate = nullptr; // the source with effects [0, validTo) applied
    int validTo = -1;
    int abortState = 0; // 1 mouse move under a capture, 2 Escape, 3 left button
    int upToDate = 1;
    int showingSource = 0; // the frame buffer shows the source, the copy the processed image
    int ownRender = 0;     // the dialog is rendering the scene for its preview
};

EffectsDialogState& GetEffectsDialogState();

// ---- preview (RenderEffectsPreview.cpp) ----
constexpr int kAbortNone = 0;
constexpr int kAbortMouseMove = 1;
constexpr int kAbortEscape = 2;
constexpr int kAbortClick = 3;

int EffectsPreviewRenderScene();
void EffectsPreviewUpdate();
void EffectsPreviewToggleSource();
void EffectsPreviewDeleteIntermediate();
// Drops the source copy and the intermediate.
void EffectsPreviewFreeBitmaps();
void EffectsPreviewSetToggleText();
// Makes `copy` a bitmap of `like`'s size when it is not one.
void EffectsPreviewMatch(Bitmap*& copy, Bitmap* like);
// Copies colour, alpha and the pixels' state value between two bitmaps of
// one size with 16-bit planes; anything else copies nothing (false).
bool EffectsPreviewCopyPixels(Bitmap* from, Bitmap* to);
