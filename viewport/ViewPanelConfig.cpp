#include <viewport/ViewPanel.h>

#include <viewport/BkgImage.h>
#include <viewport/ViewportConfig.h>
#include <viewport/ViewportRedraw.h>

#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/ViewportBackground.h>
#include <services/ViewportServices.h>

#include <revoka/UndoManager.h>

namespace {

constexpr int kSplitterCount = 3;
constexpr int kOtherLayout = 1;
constexpr int kLargestLevelMask = 0xFF;
constexpr float kLoadMagnifyFactor = 2.0f;
constexpr float kLoadMagnifyCentre = 0.5f;
// The navigation buttons' kinds after a load: an ordinary view, a camera
// view, a light view.
constexpr int kButtonsPlain = 0;
constexpr int kButtonsCamera = 1;
constexpr int kButtonsLight = 2;

USHORT LayoutId(USHORT base, int layout, int index = 0)
{
    return static_cast<USHORT>(base + kCfgLayoutStep * layout + index);
}

void WriteConfigBytes(ISave* isave, USHORT id, const void* bytes, ULONG size)
{
    ULONG written = 0;
    isave->BeginChunk(id);
    if (size)
        isave->Write(bytes, size, &written);
    isave->EndChunk();
}

void WriteConfigInt(ISave* isave, USHORT id, int value)
{
    WriteConfigBytes(isave, id, &value, sizeof value);
}

// Reads exactly `size` bytes; any other outcome is IO_ERROR.
IOResult ReadConfigBytes(ILoad* iload, void* bytes, ULONG size)
{
    ULONG got = 0;
    const IOResult result = iload->Read(bytes, size, &got);
    if (result != IO_OK)
        return result;
    return got == size ? IO_OK : IO_ERROR;
}

bool ReadConfigInt(ILoad* iload, int* value)
{
    return ReadConfigBytes(iload, value, sizeof *value) == IO_OK;
}

void PrepareViewportForLoad(Viewport& vp)
{
    vp.SetViewSubType(-1);
    vp.fastView = 0;
    vp.oneDefaultLight = 0;
    vp.magnifyOn = 0;
    vp.magnifyFactor = kLoadMagnifyFactor;
    vp.magnifyX = kLoadMagnifyCentre;
    vp.magnifyY = kLoadMagnifyCentre;
    vp.SetDegradeLevels(kDegradeStateInactive, kDegradeMaskInactive);
    vp.SetDegradeLevels(kDegradeStateActive, kDegradeMaskActive);
    // The background: hidden, of no device and not the environment, placed
    // afresh; the file's chunks set what it keeps.
    ViewportBackground& b = *vp.background;
    b.shown = 0;
    b.device = 0;
    b.useEnvironment = 0;
    b.deviceData.clear();
    ResetBkgPlacement(vp);
}

int ButtonsKindOf(Viewport& vp)
{
    if (vp.cameraRef->GetNode())
        return kButtonsCamera;
    return vp.spotRef->GetNode() ? kButtonsLight : kButtonsPlain;
}

} // namespace

IOResult ViewPanel::SaveViewportConfig(ISave* isave)
{
    const bool maximized = m_maximized != 0;
    if (maximized)
        ShowUnmaximizedArrangement(true);
    const int current = m_layouts.GetCurrentIndex();
    const int stored = kOtherLayout - current;
    WriteConfigInt(isave, kCfgCurrentLayout, current);
    WriteConfigInt(isave, LayoutId(kCfgLayoutCode, stored), m_layouts.GetCode(stored));
    WriteConfigInt(isave, kCfgMaskInactive, m_viewports[0]->degradeEnabled[kDegradeStateInactive]);
    WriteConfigInt(isave, kCfgMaskActive, m_viewports[0]->degradeEnabled[kDegradeStateActive]);
    WriteConfigInt(isave, LayoutId(kCfgLayoutCode, current), GetLayoutCode());
    for (int j = 0; j < kViewportSlotCount && j < GetNumViewports(); ++j) {
        const ViewRecord record = MakeViewRecord(*m_viewports[j], isave);
        WriteConfigBytes(isave, LayoutId(kCfgViewRecord, current, j), &record, sizeof record);
    }
    for (int k = 0; k < kViewportSlotCount; ++k)
        SaveViewportSettings(isave, *m_viewports[k], current, k);
    WriteConfigInt(isave, kCfgActiveViewport, GetActiveViewportIndex());
    if (maximized) {
        WriteConfigBytes(isave, kCfgMaximized, nullptr, 0);
        ShowUnmaximizedArrangement(false);
    }
    WriteConfigInt(isave, kCfgHideFrozen, GetHideFrozenObjects() ? 1 : 0);
    float fractions[kSplitterCount];
    for (int i = 0; i < kSplitterCount; ++i)
        fractions[i] = m_splitters.GetSplitterFraction(i);
    WriteConfigBytes(isave, kCfgSplitters, fractions, sizeof fractions);
    return IO_OK;
}

void ViewPanel::ShowUnmaximizedArrangement(bool unmaximized)
{
    // The records only: the windows stay as they are for the save.
    m_layouts.SetCurrentCode(unmaximized ? m_savedCode : kLayoutOne);
    if (m_maximizedIndex > 0 && m_maximizedIndex < kViewportSlotCount)
        ExchangeViewports(0, m_maximizedIndex);
}

IOResult ViewPanel::LoadViewportConfig(ILoad* iload)
{
    if (m_maximized)
        ToggleMaximizeViewport();
    for (int slot = 0; slot < kViewportSlotCount; ++slot) {
        if (IsSlotHosted(slot))
            RemoveSlotWindow(slot);
    }
    for (Viewport* vp : m_viewports)
        PrepareViewportForLoad(*vp);
    SetHideFrozenObjects(FALSE);
    m_savedViews.Invalidate();
    int fileLayout = 0;
    while (iload->OpenChunk() == IO_OK) {
        const IOResult result = LoadConfigChunk(iload, iload->CurrentChunkId(), &fileLayout);
        iload->CloseChunk();
        if (result != IO_OK)
            return result;
    }
    ResetNodeDisplayCaches();
    for (Viewport* vp : m_viewports) {
        vp->background->reload = 1;
        if (vp->viewUndo)
            vp->viewUndo->reset(1, 0);
    }
    if (Viewport* active = GetActiveViewport())
        UpdateViewControlButtons(ButtonsKindOf(*active), active->viewType);
    return IO_OK;
}

IOResult ViewPanel::LoadConfigChunk(ILoad* iload, USHORT id, int* fileLayout)
{
    int value = 0;
    if (id == kCfgCurrentLayout) {
        if (ReadConfigInt(iload, &value) && (value == 0 || value == kOtherLayout))
            *fileLayout = value;
    } else if (id == kCfgLayoutCode || id == LayoutId(kCfgLayoutCode, kOtherLayout)) {
        const IOResult result = ReadConfigBytes(iload, &value, sizeof value);
        if (result != IO_OK)
            return result;
        LoadLayoutCode(id == kCfgLayoutCode ? 0 : kOtherLayout, value);
    } else if (id >= kCfgViewRecord && id < LayoutId(kCfgViewRecord, kOtherLayout, kViewportSlotCount) &&
               (id - kCfgViewRecord) % kCfgLayoutStep < kViewportSlotCount) {
        ViewRecord record;
        const IOResult result = ReadConfigBytes(iload, &record, sizeof record);
        if (result != IO_OK)
            return result;
        // The stored layout's slot views are not kept.
        if (id < kCfgViewRecord + kViewportSlotCount)
            ApplyViewRecord(*m_viewports[id - kCfgViewRecord], record, iload, IsAppBatchMode());
    } else if (id == kCfgActiveViewport) {
        if (ReadConfigInt(iload, &value) && value >= 0 && value < GetNumViewports())
            SetActiveViewportIndex(value);
    } else if (id == kCfgMaximized) {
        ToggleMaximizeViewport();
    } else if (id == kCfgMaskInactive || id == kCfgMaskActive) {
        if (ReadConfigInt(iload, &value) && value >= 0 && value <= kLargestLevelMask) {
            for (Viewport* vp : m_viewports)
                vp->SetDegradeLevels(id == kCfgMaskInactive ? kDegradeStateInactive : kDegradeStateActive, value);
        }
    } else if (id == kCfgHideFrozen) {
        if (ReadConfigInt(iload, &value))
            SetHideFrozenObjects(value ? TRUE : FALSE);
    } else if (id == kCfgSplitters) {
        LoadSplitterFractions(iload);
    } else {
        // Anything else is a viewport setting or skipped.
        LoadViewportSetting(iload, id, *fileLayout, m_viewports);
    }
    return IO_OK;
}

void ViewPanel::LoadLayoutCode(int layout, int code)
{
    if (!IsViewportLayoutCode(code))
        return;
    if (layout != 0) {
        m_layouts.SetCode(layout, code);
        return;
    }
    m_layouts.SetCurrentIndex(0);
    SetViewportLayout(code, 1);
}

void ViewPanel::LoadSplitterFractions(ILoad* iload)
{
    float fractions[kSplitterCount];
    if (ReadConfigBytes(iload, fractions, sizeof fractions) != IO_OK)
        return;
    for (int i = 0; i < kSplitterCount; ++i)
        m_splitters.SetSplitterFraction(i, fractions[i]);
    RelayoutWithSplitters(0);
}
