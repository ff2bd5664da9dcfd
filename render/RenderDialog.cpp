// The render dialog's state in a scene file:
//   0x2000 the production settings' chunks, 0x2100 the draft settings',
//   0x2300 the LiveShade settings', 0x2400 the current mode (4-byte int).
// Older files: a block whose first chunk is 0x100 is one settings record
// (production); chunk 0x2200 made draft current.
#include <render/RenderDialog.h>

#include <render/intern/ChunkValues.h>

#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/ids.h>
#include <orvane/services/Render.h>
#include <pravel/ConfigManager.h>

namespace {

// The numbers are stored in scene files, so changing one would make LoadChunk pass over that part
// of files already saved.
enum : USHORT {
    kOldSettingsFirstChunk = 0x100,
    kProductionChunk = 0x2000,
    kDraftChunk = 0x2100,
    kOldDraftModeChunk = 0x2200,
    kLiveShadeChunk = 0x2300,
    kModeChunk = 0x2400,
};

const Class_ID kDefaultRendererClassID(1, 0);

// Guards the places where a mode indexes m_renderers: 0, 1 and 2 pass, while -1 and 3 do not.
bool IsRenderMode(int mode)
{
    return mode >= kRenderModeProduction && mode < kRenderModeCount;
}

RenderDialog* s_renderDialog = nullptr;

} // namespace

RenderDialog::RenderDialog(ReferenceTarget* owner)
    : m_owner(owner), m_production(kRenderModeProduction), m_draft(kRenderModeDraft)
{
    // The defaults go in first, so the presets are filled even when there is no configuration
    // manager to load from.
    SetDefaultCustomPresets(m_customPresets);
    if (ConfigManager* ini = getCfgMgr())
        LoadFormatPresets(*ini, m_customPresets);
}

RenderSettings& RenderDialog::GetSettings(int mode)
{
    switch (mode) {
    case kRenderModeDraft:
        return m_draft;
    case kRenderModeLiveShade:
        return m_liveShade;
    default:
        return m_production;
    }
}

// Refreshes the dialog's remembered Custom format values from one settings record. SetMode and
// Load call it once the current settings have changed.
void RenderDialog::TakeCustomValues(const RenderSettings& settings)
{
    m_customWidth = settings.m_customWidth;
    m_customHeight = settings.m_customHeight;
    m_customPixelAspect = settings.m_customPixelAspect;
    m_customAperture = settings.m_customAperture;
}

void RenderDialog::SetMode(int mode)
{
    // Choosing the mode that is already current ends here, so neither the custom values nor the
    // flyout are touched.
    if (mode == m_mode || !IsRenderMode(mode))
        return;
    // Must come before TakeCustomValues, because GetCurrentRenderSettings picks the record by
    // m_mode.
    m_mode = mode;
    TakeCustomValues(GetCurrentRenderSettings());
    MainToolbarSetFlyout(kRenderFlyoutCommand, m_mode);
}

Renderer* RenderDialog::GetRenderer(int mode) const
{
    return IsRenderMode(mode) ? m_renderers[mode] : nullptr;
}

// Only stores the pointer, and neither releases the previous renderer nor takes a reference to the
// new one. A mode outside the range is dropped, so the array is not written past its end.
void RenderDialog::SetRendererSlot(int mode, Renderer* renderer)
{
    if (IsRenderMode(mode))
        m_renderers[mode] = renderer;
}

void RenderDialog::Reset()
{
    SetMode(kRenderModeProduction);
    for (int mode = 0; mode < kRenderModeCount; ++mode) {
        RenderSettings& settings = GetSettings(mode);
        settings.Reset();
        settings.ClearOutputs();
    }
    // A slot can be null, since a mode need not have a renderer assigned.
    for (Renderer* renderer : m_renderers)
        if (renderer)
            renderer->ResetParams();
}

IOResult RenderDialog::Save(ISave* isave)
{
    ChunkWriter out(isave);
    // Indexed by mode, so the order has to follow the mode numbers: ids[1] is the draft chunk and
    // GetSettings(1) the draft record.
    const USHORT ids[kRenderModeCount] = {kProductionChunk, kDraftChunk, kLiveShadeChunk};
    for (int mode = 0; mode < kRenderModeCount; ++mode) {
        isave->BeginChunk(ids[mode]);
        out.Keep(GetSettings(mode).Save(isave));
        isave->EndChunk();
    }
    out.Value1(kModeChunk, m_mode);
    return out.Result();
}

IOResult RenderDialog::Load(ILoad* iload)
{
    IOResult result = IO_OK;
    // The id is looked at before any chunk is opened. In the old layout the settings record has no
    // enclosing chunk, so the production settings have to read it from its very first chunk.
    if (iload->NextChunkId() == kOldSettingsFirstChunk) {
        result = m_production.Load(iload);
    } else {
        while ((result = iload->OpenChunk()) == IO_OK) {
            result = LoadChunk(iload, iload->CurrentChunkId());
            // Closed before the result is examined, so a failed read still leaves each opened
            // chunk matched by a close.
            iload->CloseChunk();
            if (result != IO_OK)
                break;
        }
        // IO_END is the normal way out of the loop, when no chunk is left. An error from LoadChunk
        // is kept and returned.
        if (result == IO_END)
            result = IO_OK;
    }
    // Done after the last chunk, because the mode chunk sets m_mode without taking custom values,
    // and an old draft-mode chunk may call SetMode before the draft settings have been read.
    if (result == IO_OK)
        TakeCustomValues(GetCurrentRenderSettings());
    return result;
}

IOResult RenderDialog::LoadChunk(ILoad* iload, USHORT id)
{
    switch (id) {
    case kProductionChunk:
        return m_production.Load(iload);
    case kDraftChunk:
        return m_draft.Load(iload);
    case kLiveShadeChunk:
        return m_liveShade.Load(iload);
    case kOldDraftModeChunk:
        SetMode(kRenderModeDraft);
        return IO_OK;
    case kModeChunk: {
        int mode = kRenderModeProduction;
        const IOResult result = ReadChunkValue(iload, &mode);
        if (result != IO_OK)
            return result;
        // A damaged file's mode would leave the flyout and the settings
        // disagreeing; production is what such a value renders anyway.
        m_mode = IsRenderMode(mode) ? mode : kRenderModeProduction;
        // Shown even when the loaded mode equals the previous one, a case in which SetMode would
        // return early.
        MainToolbarSetFlyout(kRenderFlyoutCommand, m_mode);
        return IO_OK;
    }
    // An unknown id counts as success, so the loop goes on with the next chunk.
    default:
        return IO_OK;
    }
}

RenderDialog& GetRenderDialog()
{
    if (!s_renderDialog)
        s_renderDialog = new RenderDialog();
    return *s_renderDialog;
}

void FreeRenderDialog()
{
    delete s_renderDialog;
    // Cleared so that a later GetRenderDialog makes a new state instead of returning the deleted
    // one.
    s_renderDialog = nullptr;
}

void RenderDialogSetMode(int mode)
{
    GetRenderDialog().SetMode(mode);
}

void ResetRenderDialog()
{
    GetRenderDialog().Reset();
}

IOResult SaveRenderDialog(ISave* isave)
{
    return GetRenderDialog().Save(isave);
}

IOResult LoadRenderDialog(ILoad* iload)
{
    return GetRenderDialog().Load(iload);
}

Viewport* FindViewportOfHostedWindow(HWND window)
{
    if (!window)
        return nullptr;
    const int index = FindViewportIndex(window);
    // The index is checked at both ends before use, as the window may belong to no viewport in the
    // layout.
    return index >= 0 && index < GetNumViewports() ? GetLayoutViewport(index) : nullptr;
}

Viewport* GetRenderView()
{
    const RenderSettings& settings = GetRenderDialog().GetCurrentRenderSettings();
    if (settings.m_useActiveView) {
        const int slot = GetActiveViewportIndex();
        if (slot < 0)
            return nullptr;
        // A hosted slot is resolved through its window, before the slot number is ever used as a
        // layout index.
        if (IsSlotHosted(slot))
            return FindViewportOfHostedWindow(GetHostedWindow(slot));
        return slot < GetNumViewports() ? GetLayoutViewport(slot) : nullptr;
    }
    // The locked view is searched by serial number, not by position, so it is still found after
    // viewports change places. When it is gone the result is null, and OpenRenderDialogWindow then
    // goes back to the active view.
    for (int i = 0; i < GetNumViewports(); ++i) {
        Viewport* vp = GetLayoutViewport(i);
        if (vp && vp->GetViewportSerial() == settings.m_lockedView)
            return vp;
    }
    return nullptr;
}

Renderer* CreateDefaultRenderer()
{
    Interface* core = GetCOREInterface();
    DllDir* dir = core ? core->GetDllDir() : nullptr;
    ClassDesc* cd = dir ? dir->ClassDir().FindClass(RENDERER_CLASS_ID, kDefaultRendererClassID) : nullptr;
    return cd ? static_cast<Renderer*>(cd->Create(FALSE)) : nullptr;
}
