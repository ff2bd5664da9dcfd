// The effects dialog's preview: the scene's effects applied to a copy of
// the last rendered frame, shown in the frame buffer's window.  In the
// "all" mode with an effect selected, the effects before it are applied
// once into an intermediate image, so a change of the selected effect's
// parameters re-applies only that effect and those after it.  A pass polls
// the message queue through the abort check it hands to the effects.
#include <render/RenderEffects.h>
#include <render/RenderEffectsDialog.h>
#include <render/RenderSession.h>
#include <render/intern/EffectsDialogIds.h>
#include <render/intern/EffectsDialogState.h>

#include <services/ModeServices.h>
#include <services/RenderServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Interface.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapManager.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace effectsdlg;

namespace {

// Where the frame buffer's window opens.
constexpr int kFrameWindowPosition = 10;

Bitmap* PreviewFrameBuffer()
{
    return GetRenderSession().GetFrameBuffer();
}

HWND PreviewMainWindow()
{
    Interface* core = GetCOREInterface();
    return core ? core->GetMainWindow() : nullptr;
}

void SetPreviewStatus(const char* text)
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (state.page)
        SetDlgItemTextA(state.page, kStatus, text ? text : "");
}

void SetPreviewProgress(int percent)
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (state.page)
        SendDlgItemMessageA(state.page, kProgress, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
}

// Peeks, never removes: the input stays for whoever handles it next.
int PollForAbort()
{
    MSG msg;
    // While a window holds the mouse, as during a drag, just further movement interrupts the pass,
    // so the preview can follow the drag. Otherwise Escape or a left click does.
    if (HWND capture = GetCapture())
        return PeekMessageA(&msg, capture, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE) ? kAbortMouseMove : kAbortNone;
    // The peek sees the first key press in the queue, so an Escape waiting behind another key is
    // not noticed until that key has been taken out.
    if (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && msg.wParam == VK_ESCAPE)
        return kAbortEscape;
    if (PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE))
        return kAbortClick;
    return kAbortNone;
}

// EffectsPreviewCopyPixels copies raw plane memory and converts nothing, so it asks this of both
// bitmaps first.
bool HasDeepPlanes(Bitmap* bitmap)
{
    BitmapStorage* storage = bitmap->Storage();
    return storage->ColorPlaneType() == kPlaneRGB48 && storage->AlphaPlaneType() == kPlaneAlpha16;
}

void ShowPreviewFrame(Bitmap* frame)
{
    EffectsDialogState& state = GetEffectsDialogState();
    frame->Display(nullptr, kFrameWindowPosition, FALSE, TRUE);
    HWND window = frame->GetWindow();
    if (!window)
        return;
    std::string title = GetRenderSession().GetTitle();
    title += " -- ";
    // The title depends on showingSource, so callers must set the flag before showing the frame.
    title += getResMgr()->getString(state.showingSource ? kSourceShown : kProcessedShown, kResourceModule);
    SetWindowTextA(window, title.c_str());
    frame->RefreshWindow();
    UpdateWindow(window);
}

// The frame buffer and the source copy trade pixels, line by line.
bool SwapFrameAndSource(Bitmap* frame)
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (!frame || !state.source || frame->Width() != state.source->Width() || frame->Height() != state.source->Height())
        return false;
    const int width = frame->Width();
    // Two row buffers are needed because both rows must be read before either is written.
    std::vector<BMM_Color_64> shown(static_cast<size_t>(width)), kept(static_cast<size_t>(width));
    for (int y = 0; y < frame->Height(); ++y) {
        frame->GetPixels(0, y, width, shown.data());
        state.source->GetPixels(0, y, width, kept.data());
        frame->PutPixels(0, y, width, kept.data());
        state.source->PutPixels(0, y, width, shown.data());
    }
    // The storage state describes the pixels, so it changes places along with them. After the swap
    // state.source holds the processed picture until a second swap puts it back.
    const DWORD frameState = frame->Storage()->State();
    frame->Storage()->SetState(state.source->Storage()->State());
    state.source->Storage()->SetState(frameState);
    frame->IncrModifyID();
    return true;
}

// Effects [first, last) that are on, told of the render around the pass.
void ApplyPreviewRange(int first, int last, Bitmap* frame, TimeValue t)
{
    EffectsDialogState& state = GetEffectsDialogState();
    // Each range starts with a clean abort state, so a caller that runs two ranges has to check
    // for an abort between them.
    state.abortState = kAbortNone;
    std::vector<Effect*> effects;
    // The bounds are clamped to the list: a range of 2 to 5 over four effects covers effects 2 and
    // 3.
    for (int i = std::max(first, 0); i < std::min(last, state.list->NumEffects()); ++i) {
        Effect* effect = state.list->GetEffect(i);
        if (effect && !effect->TestAFlag(kEffectDisabledFlag))
            effects.push_back(effect);
    }
    // The whole range is told of the render before the first effect is applied, and the loop at
    // the end tells the same effects that it is over. Effects an abort kept from running are
    // included, so begin and end stay paired.
    for (Effect* effect : effects)
        effect->RenderBegin(t, 0);
    for (Effect* effect : effects) {
        SetPreviewStatus(EffectDisplayName(effect).data());
        effect->Apply(t, frame, 0.0f, &state.abortCheck);
        frame->IncrModifyID();
        SetPreviewProgress(0);
        // Stops before the next effect and leaves the frame partly processed; EffectsPreviewUpdate
        // then copies the source back over it.
        if (state.abortState != kAbortNone)
            break;
    }
    for (Effect* effect : effects)
        effect->RenderEnd(t);
}

// The published face of the preview's abort check, for effects written in
// script.
const Interface_ID kCheckAbortInterfaceId(0x00666534, 0x00050101);

enum CheckAbortFunction {
    kCheckFunction = 0,
    kProgressFunction = 1,
    kSetTitleFunction = 2,
};

// Lets scripted effects reach the same abort check object that native effects receive through
// Apply. Both share one abort state, so an abort noticed by a script also stops the pass that runs
// it.
class CheckAbortInterface : public FPInterfaceDesc {
  public:
    // clang-format off
    CheckAbortInterface()
        : FPInterfaceDesc(kCheckAbortInterfaceId, "CheckAbortCallback", 0, nullptr, FP_MIXIN | FP_CORE,
                          kCheckFunction, "check", 0, TYPE_BOOL, 0, 0,
                          kProgressFunction, "progress", 0, TYPE_BOOL, 0, 2,
                              "done", 0, TYPE_INT,
                              "total", 0, TYPE_INT,
                          kSetTitleFunction, "setTitle", 0, TYPE_VOID, 0, 1,
                              "title", 0, TYPE_STRING,
                          p_end)
    {
    }
    // clang-format on

    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* params) override
    {
        PreviewAbortCheck& check = GetEffectsDialogState().abortCheck;
        switch (fid) {
        case kCheckFunction:
            result.Load(TYPE_BOOL, check.Check());
            return FPS_OK;
        case kProgressFunction:
            result.Load(TYPE_BOOL,
                        check.Progress(FPParamsGetValue(params, 0).AsInt(), FPParamsGetValue(params, 1).AsInt()));
            return FPS_OK;
        case kSetTitleFunction:
            check.SetTitle(FPParamsGetValue(params, 0).AsString());
            return FPS_OK;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }
};

} // namespace

// ---- the abort check ----

BOOL PreviewAbortCheck::Check()
{
    EffectsDialogState& state = GetEffectsDialogState();
    // Once set, an abort sticks until the next pass clears it. The input that caused it may have
    // left the queue by then, so polling again could lose it.
    if (state.abortState != kAbortNone)
        return TRUE;
    state.abortState = PollForAbort();
    // The result is the abort code itself, so callers should test it for nonzero and not compare
    // it with TRUE.
    return state.abortState;
}

BOOL PreviewAbortCheck::Progress(int done, int total)
{
    const BOOL abort = Check();
    // A total of zero or less is not divided by; the call then simply reports that there is no
    // abort.
    if (abort || total <= 0)
        return abort;
    // 50 of 200 gives 25. The product is formed in 64 bits because 30,000,000 * 100 would overflow
    // an int.
    SetPreviewProgress(static_cast<int>(static_cast<long long>(done) * 100 / total));
    return FALSE;
}

void PreviewAbortCheck::SetTitle(const char* title)
{
    SetPreviewStatus(title);
}

void RegisterCheckAbortInterface()
{
    // The instance is static because it stays registered after this function returns; the test
    // below keeps a second call from registering it again.
    static CheckAbortInterface s_interface;
    if (GetCOREInterface(kCheckAbortInterfaceId) != &s_interface)
        RegisterCOREInterface(&s_interface);
}

// ---- bitmaps ----

void EffectsPreviewMatch(Bitmap*& copy, Bitmap* like)
{
    // Matching size is enough to keep the old bitmap, pixels included. A new one is not filled
    // here, so callers copy pixels into it afterwards.
    if (!like || (copy && copy->Width() == like->Width() && copy->Height() == like->Height()))
        return;
    if (copy)
        copy->DeleteThis();
    BitmapInfo info;
    info.SetWidth(like->Width());
    info.SetHeight(like->Height());
    info.SetAspect(like->Aspect());
    info.SetType(kBitmapTypeRGBA64);
    info.SetFlags(kBitmapFlagAlpha);
    // `copy` is a reference, so the old pointer, already deleted, is overwritten in the caller's
    // state. It can become null, which EffectsPreviewCopyPixels answers with false.
    copy = TheManager ? TheManager->Create(&info) : nullptr;
}

bool EffectsPreviewCopyPixels(Bitmap* from, Bitmap* to)
{
    if (!from || !to || from == to || from->Width() != to->Width() || from->Height() != to->Height() ||
        !HasDeepPlanes(from) || !HasDeepPlanes(to))
        return false;
    BitmapStorage* source = from->Storage();
    BitmapStorage* target = to->Storage();
    // Both planes are copied with the source's byte counts, so equal width and height are not
    // enough: the plane sizes must agree or the copy could run past the target.
    if (source->ColorPlaneSize() != target->ColorPlaneSize() || source->AlphaPlaneSize() != target->AlphaPlaneSize())
        return false;
    std::memcpy(target->ColorPlane(), source->ColorPlane(), source->ColorPlaneSize());
    std::memcpy(target->AlphaPlane(), source->AlphaPlane(), source->AlphaPlaneSize());
    target->SetState(source->State());
    return true;
}

void EffectsPreviewDeleteIntermediate()
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (state.intermediate)
        state.intermediate->DeleteThis();
    state.intermediate = nullptr;
    // The image and the counter go together: the intermediate holds the source with effects 0 up
    // to, but not including, validTo applied, and -1 says that there is none.
    state.validTo = -1;
}

void EffectsPreviewFreeBitmaps()
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (state.source)
        state.source->DeleteThis();
    state.source = nullptr;
    // Without a source there is nothing to switch to, so the flag returns to "processed".
    state.showingSource = 0;
    EffectsPreviewDeleteIntermediate();
}

void EffectsPreviewSetToggleText()
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (state.page)
        SetDlgItemTextA(
            state.page, kToggleSource,
            getResMgr()->getString(state.showingSource ? kShowProcessedText : kShowSourceText, kResourceModule));
}

// ---- the passes ----

int EffectsPreviewRenderScene()
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (!state.list)
        return 0;
    // While this is set, RenderEffectsDialogTakeSource and the change notice ignore what the
    // render causes. It is cleared before the result is tested, so a failed render cannot leave it
    // set.
    state.ownRender = 1;
    // The render is asked for the extra channels the effects need, which EffectsPreviewUpdate
    // checks for before it reuses a frame.
    const int rendered =
        RenderScene(PreviewMainWindow(), TRUE, static_cast<int>(state.list->GBufferChannelsRequired(CmdGetTime())));
    state.ownRender = 0;
    if (!rendered)
        return 0;
    state.showingSource = 0;
    EffectsPreviewDeleteIntermediate();
    if (Bitmap* frame = PreviewFrameBuffer()) {
        EffectsPreviewMatch(state.source, frame);
        EffectsPreviewCopyPixels(frame, state.source);
    }
    EffectsPreviewSetToggleText();
    return 1;
}

// Runs one preview pass: it makes sure there is a matching frame and source, puts the source
// pixels back where they belong, applies the effects the mode calls for, and then either shows the
// result or undoes it after an abort.
void EffectsPreviewUpdate()
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (!state.list)
        return;
    const TimeValue t = CmdGetTime();
    if (!state.interactive)
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
    Bitmap* frame = PreviewFrameBuffer();
    const DWORD needed = state.list->GBufferChannelsRequired(t);
    // A new render is needed when either image is missing, when their sizes differ, or when a
    // channel is lacking: with channel bits 1 and 2 needed and just bit 1 present, the masked
    // value differs from what is needed.
    if (!frame || !state.source || frame->Width() != state.source->Width() ||
        frame->Height() != state.source->Height() || (frame->ChannelsPresent() & needed) != needed) {
        frame = EffectsPreviewRenderScene() ? PreviewFrameBuffer() : nullptr;
    }
    if (frame && state.source) {
        // While the source is on view, state.source holds the processed pixels. They must be
        // swapped back first, or the effects would be applied on top of an already processed
        // picture.
        if (state.showingSource) {
            SwapFrameAndSource(frame);
            state.showingSource = 0;
            EffectsPreviewSetToggleText();
        }
        const int count = state.list->NumEffects();
        const int selected = state.selected >= 0 && state.selected < count ? state.selected : -1;
        // Cleared here as well as in ApplyPreviewRange, because some paths below test it without
        // having run a range, and a code left from an earlier pass would stop them.
        state.abortState = kAbortNone;
        if (state.mode == 1) {
            // With nothing selected in this mode, the plain source is the result.
            EffectsPreviewCopyPixels(state.source, frame);
            if (selected >= 0)
                ApplyPreviewRange(selected, selected + 1, frame, t);
        } else if (selected < 0) {
            EffectsPreviewDeleteIntermediate();
            EffectsPreviewCopyPixels(state.source, frame);
            ApplyPreviewRange(0, count, frame, t);
        } else {
            // Effects cannot be taken out of the intermediate image, so one that already reaches
            // past the selected effect is rebuilt from the source. With effect 3 selected, a
            // validTo of 5 starts over, while 1 is kept and extended.
            if (state.validTo < 0 || state.validTo > selected || !state.intermediate) {
                EffectsPreviewMatch(state.intermediate, frame);
                EffectsPreviewCopyPixels(state.source, state.intermediate);
                state.validTo = 0;
            }
            if (state.validTo < selected) {
                EffectsPreviewCopyPixels(state.intermediate, frame);
                // With validTo at 1 and effect 3 selected, effects 1 and 2 are applied here. The
                // work happens in the frame and is copied back just when complete, so an abort
                // leaves the intermediate and its counter consistent.
                ApplyPreviewRange(state.validTo, selected, frame, t);
                if (state.abortState == kAbortNone) {
                    EffectsPreviewCopyPixels(frame, state.intermediate);
                    state.validTo = selected;
                }
            }
            // An abort before the selected effect leaves the rest for the
            // next pass; starting a range would forget the abort.
            if (state.abortState == kAbortNone) {
                EffectsPreviewCopyPixels(state.intermediate, frame);
                ApplyPreviewRange(selected, count, frame, t);
            }
        }
        // An interrupted pass puts the source pixels back into the frame and does not display
        // them. In interactive mode a click or mouse movement schedules another try, while Escape
        // ends it until something else asks for a pass.
        if (state.abortState != kAbortNone) {
            EffectsPreviewCopyPixels(state.source, frame);
            state.upToDate = 0;
            if (state.interactive && state.abortState != kAbortEscape && state.dialog)
                SetTimer(state.dialog, kUpdateTimer, kRestartTimerMs, nullptr);
        } else {
            ShowPreviewFrame(frame);
            state.upToDate = 1;
        }
    }
    if (!state.interactive)
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    SetPreviewProgress(0);
    SetPreviewStatus("");
}

void EffectsPreviewToggleSource()
{
    EffectsDialogState& state = GetEffectsDialogState();
    Bitmap* frame = PreviewFrameBuffer();
    // The swap is refused without a source of the frame's size, and then the flag stays as it is,
    // still matching the picture.
    if (!SwapFrameAndSource(frame))
        return;
    // Flipped after the swap and before showing, since the window title is chosen from it. A
    // second toggle swaps the same pixels back without applying any effect.
    state.showingSource = !state.showingSource;
    ShowPreviewFrame(frame);
}
