/*
 * Writes the viewport panel's layouts, views, hosted windows and display settings as numbered
 * chunks, and reads them back. Saving records two layouts: the one on show, taken from the live
 * viewports and hosted windows, and the other one, taken from the stored slot records. Loading
 * first brings the panel back to a plain state, then passes the chunks one by one to
 * LoadConfigChunk, which acts on them as they arrive. The order of chunks therefore matters: a
 * layout code builds the slots that hosted windows open in, and the maximized marker has to follow
 * the arrangement it acts on.
 */
#include <viewport/ViewPanel.h>

#include <viewport/BkgImage.h>
#include <viewport/StoredSlots.h>
#include <viewport/ViewportConfig.h>
#include <viewport/ViewportRedraw.h>
#include <viewport/ViewWindows.h>

#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/RenderServices.h>
#include <services/ViewportBackground.h>
#include <services/ViewportServices.h>

#include <revoka/UndoManager.h>

#include <cstring>

namespace {

constexpr int kSplitterCount = 3;
// Index of Layout B, Layout A being 0. Subtracting the current index from it gives the other
// layout: 1 - 0 = 1 and 1 - 1 = 0.
constexpr int kOtherLayout = 1;
constexpr int kLargestLevelMask = 0xFF;
constexpr float kLoadMagnifyFactor = 2.0f;
constexpr float kLoadMagnifyCentre = 0.5f;
// The navigation buttons' kinds after a load: an ordinary view, a camera
// view, a light view.
constexpr int kButtonsPlain = 0;
constexpr int kButtonsCamera = 1;
constexpr int kButtonsLight = 2;
constexpr USHORT kCfgStoredSlotType = 0x4230;
// The main-window commands that open a hosted window in the active slot,
// as a reopened slot sends them (notification code 1).
constexpr WORD kNewTrackViewCommand = 40196;
constexpr LPARAM kNewTrackViewParam = 0xFFFF;
constexpr WORD kFirstViewWindowCommand = 40404;
// The commands are consecutive, so kinds 0 to 19 map to 40404 to 40423.
constexpr int kViewWindowCommands = 20;
constexpr WORD kLiveShadeCommand = 40702;
constexpr LPARAM kLiveShadeInSlotParam = 0x1234;
constexpr WORD kCommandFromConfig = 1;

// Chunk ids come in one block per layout, kCfgLayoutStep apart. Slot 2 of Layout B is base +
// kCfgLayoutStep + 2, while slot 2 of Layout A is simply base + 2.
USHORT LayoutId(USHORT base, int layout, int index = 0)
{
    return static_cast<USHORT>(base + kCfgLayoutStep * layout + index);
}

// A size of zero still leaves an empty chunk in the file. The maximized marker relies on this, as
// its presence is the whole message.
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

// A short read can leave part of the data in *value, so test the result before using it.
bool ReadConfigInt(ILoad* iload, int* value)
{
    return ReadConfigBytes(iload, value, sizeof *value) == IO_OK;
}

// Gives the settings a known value before the chunks are read. A setting whose chunk is absent
// from the file then ends up at this default instead of keeping what the previous scene left
// there.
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

bool IsTrackOrPluginViewType(int type)
{
    return type == kSlotTrackView || type >= kSlotFirstPluginView;
}

// A stored slot that holds a hosted window keeps its name.
void SaveStoredHostedName(ISave* isave, const StoredLayoutSlots& slots, int layout, int slot)
{
    const int type = slots.records[layout][slot].viewType;
    if (!IsTrackOrPluginViewType(type) && type != kSlotLiveShade)
        return;
    isave->BeginChunk(LayoutId(type == kSlotLiveShade ? kCfgLiveShadeName : kCfgHostedName, layout, slot));
    isave->WriteWideFromNarrow(slots.hostedNames[layout][slot].c_str());
    isave->EndChunk();
}

// The camera is tested first, so a view with both nodes set counts as a camera view.
int ButtonsKindOf(Viewport& vp)
{
    if (vp.cameraRef->GetNode())
        return kButtonsCamera;
    return vp.spotRef->GetNode() ? kButtonsLight : kButtonsPlain;
}

} // namespace

// Must see the layout as it is when nothing is maximized, so a maximized panel is switched to that
// arrangement in its records for the length of the save and switched back near the end. An early
// return added between the two calls would leave the panel's records out of step with its windows.
IOResult ViewPanel::SaveViewportConfig(ISave* isave)
{
    const bool maximized = m_maximized != 0;
    if (maximized)
        ShowUnmaximizedArrangement(true);
    const int current = m_layouts.GetCurrentIndex();
    const int stored = kOtherLayout - current;
    // Written ahead of the viewport settings, because the loader needs this index to work out
    // which layout's ids those settings carry.
    WriteConfigInt(isave, kCfgCurrentLayout, current);
    WriteConfigInt(isave, LayoutId(kCfgLayoutCode, stored), m_layouts.GetCode(stored));
    const int storedSlots = GetLayoutCodeSlotCount(m_layouts.GetCode(stored));
    for (int i = 0; i < storedSlots && i < kViewportSlotCount; ++i)
        SaveStoredHostedName(isave, m_storedSlots, stored, i);
    // Viewport 0 speaks for the whole panel here; on loading, the two masks are given to all
    // viewports.
    WriteConfigInt(isave, kCfgMaskInactive, m_viewports[0]->degradeEnabled[kDegradeStateInactive]);
    WriteConfigInt(isave, kCfgMaskActive, m_viewports[0]->degradeEnabled[kDegradeStateActive]);
    BYTE savedViews[kSavedViewsBlockBytes];
    m_savedViews.WriteBlock(savedViews);
    WriteConfigBytes(isave, kCfgSavedViews, savedViews, sizeof savedViews);
    // These records are numbered by slot, hosted slots included. The records of the layout on
    // show, further down, are numbered by viewport, so there a hosted slot takes up no number.
    for (int i = 0; i < storedSlots && i < kViewportSlotCount; ++i) {
        const ViewRecord record =
            MakeStoredViewRecord(m_storedSlots.records[stored][i], m_storedSlots.nodeNumbers[stored][i], isave);
        WriteConfigBytes(isave, LayoutId(kCfgViewRecord, stored, i), &record, sizeof record);
    }
    for (int i = 0; i < storedSlots && i < kViewportSlotCount; ++i)
        WriteConfigInt(isave, LayoutId(kCfgSlotLevel, stored, i), m_storedSlots.records[stored][i].level);
    WriteConfigInt(isave, LayoutId(kCfgLayoutCode, current), GetLayoutCode());
    // The last slot first: reading opens each hosted window in the slot
    // while the slots below it still show viewports.
    for (int slot = GetLayoutSlotCount() - 1; slot >= 0; --slot) {
        HostedSlotWindow* hosted = GetHostedSlotWindow(slot);
        if (!hosted)
            continue;
        const bool liveShade = hosted->GetViewType() == kSlotLiveShade;
        const char* name = hosted->GetHostedName();
        isave->BeginChunk(LayoutId(liveShade ? kCfgLiveShadeName : kCfgHostedName, current, slot));
        isave->WriteWideFromNarrow(name ? name : "");
        isave->EndChunk();
    }
    // A hosted window shown alone hides every viewport, but the layout the
    // file keeps shows them.
    int viewports = GetNumViewports();
    // Counts the slots without a hosted window instead. With four slots and one of them hosted,
    // three viewport records are written.
    if (m_hostedMaximized) {
        viewports = 0;
        for (int slot = 0; slot < GetLayoutSlotCount() && slot < kViewportSlotCount; ++slot)
            viewports += m_hosted[slot] ? 0 : 1;
    }
    for (int j = 0; j < kViewportSlotCount && j < viewports; ++j) {
        const ViewRecord record = MakeViewRecord(*m_viewports[j], isave);
        WriteConfigBytes(isave, LayoutId(kCfgViewRecord, current, j), &record, sizeof record);
    }
    // Settings are saved for hidden viewports too, not just for those the layout shows.
    for (int k = 0; k < kViewportSlotCount; ++k)
        SaveViewportSettings(isave, *m_viewports[k], current, k);
    WriteConfigInt(isave, kCfgActiveViewport, GetActiveViewportIndex());
    // Follows the layout, the views and the active viewport, because the loader maximizes as soon
    // as it meets this chunk.
    if (maximized) {
        WriteConfigBytes(isave, kCfgMaximized, nullptr, 0);
        ShowUnmaximizedArrangement(false);
    }
    SaveUnitDisplay(isave);
    isave->BeginChunk(kCfgPreview);
    SavePreviewSettings(isave);
    isave->EndChunk();
    WriteConfigInt(isave, kCfgHideFrozen, GetHideFrozenObjects() ? 1 : 0);
    float fractions[kSplitterCount];
    for (int i = 0; i < kSplitterCount; ++i)
        fractions[i] = m_splitters.GetSplitterFraction(i);
    WriteConfigBytes(isave, kCfgSplitters, fractions, sizeof fractions);
    return IO_OK;
}

// Copies what the slots show into the stored records of the given layout. A hosted slot gets a
// fresh record with its type and, unless it is a live shade window, its name; another slot
// captures its viewport. A slot with neither keeps its former record.
void ViewPanel::StoreShownSlots(int layout)
{
    if (layout < 0 || layout >= kLayoutCount)
        return;
    const int slots = GetLayoutSlotCount();
    for (int slot = 0; slot < slots && slot < kViewportSlotCount; ++slot) {
        if (IsSlotHosted(slot)) {
            HostedSlotWindow* hosted = GetHostedSlotWindow(slot);
            StoredSlotRecord& r = m_storedSlots.records[layout][slot];
            r = StoredSlotRecord();
            // A slot marked as hosted but without a window object is recorded as a track view with
            // an empty name.
            r.viewType = hosted ? hosted->GetViewType() : kSlotTrackView;
            const char* name = hosted && r.viewType != kSlotLiveShade ? hosted->GetHostedName() : nullptr;
            m_storedSlots.hostedNames[layout][slot] = name ? name : "";
        } else if (Viewport* vp = GetViewport(GetViewportOfSlot(slot))) {
            m_storedSlots.Capture(layout, slot, *vp);
        }
    }
}

// Call it in pairs, true and then false. Exchanging the same two viewports twice restores their
// order, so the one exchange serves both directions: with index 2 maximized, 0 and 2 swap for the
// save and swap back afterwards. Index 0 is already in place.
void ViewPanel::ShowUnmaximizedArrangement(bool unmaximized)
{
    // The records only: the windows stay as they are for the save.
    m_layouts.SetCurrentCode(unmaximized ? m_savedCode : kLayoutOne);
    // A hosted window shown alone moved no viewport.
    if (!m_hostedMaximized && m_maximizedIndex > 0 && m_maximizedIndex < kViewportSlotCount)
        ExchangeViewports(0, m_maximizedIndex);
}

// Clears the panel, replays the chunks in file order, then refreshes what depends on the result.
// Maximizing is undone before the hosted windows are removed, so that removal works on the full
// layout.
IOResult ViewPanel::LoadViewportConfig(ILoad* iload)
{
    // Toggling a hosted window back clears m_maximized as well, so the test after this one
    // normally finds work only when a viewport was maximized.
    if (m_hostedMaximized) {
        if (HostedSlotWindow* hosted = GetHostedSlotWindow(m_visibleSlot))
            ToggleMaximizeHostedWindow(hosted->GetHostedSerial());
    }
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
    ConfigLoadState state;
    // Seeded with the present unit display, which the unit chunks then work from.
    GetUnitDisplayInfo(&state.units);
    state.restoreUnits = m_restoreUnits;
    while (iload->OpenChunk() == IO_OK) {
        const IOResult result = LoadConfigChunk(iload, iload->CurrentChunkId(), state);
        iload->CloseChunk();
        // Only a layout code or view record that cannot be read gets here; other unreadable chunks
        // are passed over. The chunk is closed first, keeping open and close calls paired.
        if (result != IO_OK)
            return result;
    }
    ResetNodeDisplayCaches();
    for (Viewport* vp : m_viewports) {
        vp->background->reload = 1;
        if (vp->viewUndo)
            vp->viewUndo->reset(1, 0);
    }
    // There may be no active viewport, for instance when a hosted window has the focus.
    if (Viewport* active = GetActiveViewport())
        UpdateViewControlButtons(ButtonsKindOf(*active), active->viewType);
    return IO_OK;
}

// Tries Layout B's stored slots first, then the ids it knows, and last the viewport settings,
// which take whatever remains. Values are range-checked before use, and a value out of range
// leaves the current setting alone.
IOResult ViewPanel::LoadConfigChunk(ILoad* iload, USHORT id, ConfigLoadState& state)
{
    int value = 0;
    IOResult stored = IO_OK;
    if (LoadStoredSlotChunk(iload, id, &stored))
        return stored;
    if (id == kCfgCurrentLayout) {
        if (ReadConfigInt(iload, &value) && (value == 0 || value == kOtherLayout))
            state.fileLayout = value;
    } else if (id == kCfgSavedViews) {
        BYTE block[kSavedViewsBlockBytes];
        if (ReadConfigBytes(iload, block, sizeof block) == IO_OK)
            m_savedViews.ReadBlock(block);
    } else if (id == kCfgLayoutCode || id == LayoutId(kCfgLayoutCode, kOtherLayout)) {
        const IOResult result = ReadConfigBytes(iload, &value, sizeof value);
        if (result != IO_OK)
            return result;
        LoadLayoutCode(id == kCfgLayoutCode ? 0 : kOtherLayout, value);
    } else if (id >= kCfgViewRecord && id < LayoutId(kCfgViewRecord, kOtherLayout, kViewportSlotCount) &&
               (id - kCfgViewRecord) % kCfgLayoutStep < kViewportSlotCount) {
        // The remainder test rejects ids in the gap between the two layouts' blocks. An id of
        // kCfgViewRecord + 2 goes to viewport 2, and one a further kCfgLayoutStep up goes to
        // stored slot 2.
        ViewRecord record;
        const IOResult result = ReadConfigBytes(iload, &record, sizeof record);
        if (result != IO_OK)
            return result;
        // Layout A's views go on the viewports, Layout B's into its stored
        // slots.
        if (id < kCfgViewRecord + kViewportSlotCount)
            ApplyViewRecord(*m_viewports[id - kCfgViewRecord], record, iload, IsAppBatchMode());
        else
            StoreViewRecord(m_storedSlots.records[kOtherLayout][id - LayoutId(kCfgViewRecord, kOtherLayout)], record);
    } else if (id == kCfgActiveViewport) {
        // The limit is that of the layout built so far, so the layout code has to come earlier in
        // the file.
        if (ReadConfigInt(iload, &value) && value >= 0 && value < GetNumViewports())
            SetActiveViewportIndex(value);
    } else if (id >= kCfgHostedName && id < kCfgHostedName + kViewportSlotCount) {
        char* name = nullptr;
        if (iload->ReadWideAsNarrow(&name) == IO_OK)
            ReopenHostedWindow(id - kCfgHostedName, name ? name : "");
    } else if (id >= kCfgOlderTrackView && id < kCfgOlderTrackView + kViewportSlotCount) {
        OpenHostedByCommand(id - kCfgOlderTrackView, kNewTrackViewCommand, kNewTrackViewParam);
    } else if (id >= kCfgLiveShadeName && id < kCfgLiveShadeName + kViewportSlotCount) {
        // The chunk's name is not read; the id alone says which slot to fill.
        OpenHostedByCommand(id - kCfgLiveShadeName, kLiveShadeCommand, kLiveShadeInSlotParam);
    } else if (id == kCfgMaximized) {
        // A toggle can stand for "maximize" because LoadViewportConfig left nothing maximized.
        ToggleMaximizeViewport();
    } else if (id == kCfgMaskInactive || id == kCfgMaskActive) {
        // Accepts 0 to 255; a mask of 256 or a negative one is ignored.
        if (ReadConfigInt(iload, &value) && value >= 0 && value <= kLargestLevelMask) {
            for (Viewport* vp : m_viewports)
                vp->SetDegradeLevels(id == kCfgMaskInactive ? kDegradeStateInactive : kDegradeStateActive, value);
        }
    } else if (id == kCfgPreview) {
        LoadPreviewSettings(iload);
    } else if (id == kCfgHideFrozen) {
        if (ReadConfigInt(iload, &value))
            SetHideFrozenObjects(value ? TRUE : FALSE);
    } else if (id == kCfgSplitters) {
        LoadSplitterFractions(iload);
    } else if (id >= kCfgSlotLevel && id < kCfgSlotLevel + kViewportSlotCount) {
        // Layout A's slot levels: they follow the views that Layout A's
        // records put on the viewports, whichever layout was current.
        LoadViewportSetting(iload, id, 0, m_viewports);
    } else if (!LoadUnitDisplayChunk(iload, id, state) && !LoadOlderBkgChunk(iload, id, state, m_viewports)) {
        // Anything else is a viewport setting or skipped.
        LoadViewportSetting(iload, id, state.fileLayout, m_viewports);
    }
    return IO_OK;
}

// Layout B's stored slots: their display levels and what hosted slots
// hold.  True when the id is one of them.
bool ViewPanel::LoadStoredSlotChunk(ILoad* iload, USHORT id, IOResult* result)
{
    // Taking off Layout B's step leaves base + slot, and the mask then splits the two. This holds
    // only while kViewportSlotCount is a power of two and the bases are multiples of it. Slot 2's
    // hosted name gives kCfgHostedName + 2, hence slot 2 and base kCfgHostedName.
    const int offset = static_cast<int>(id) - LayoutId(0, kOtherLayout);
    const int slot = offset & (kViewportSlotCount - 1);
    const int base = offset - slot;
    if (offset < 0 || (base != kCfgSlotLevel && base != kCfgOlderTrackView && base != kCfgHostedName &&
                       static_cast<int>(id) - slot != kCfgStoredSlotType))
        return false;
    *result = IO_OK;
    StoredSlotRecord& record = m_storedSlots.records[kOtherLayout][slot];
    if (base == kCfgSlotLevel) {
        int level = 0;
        if (ReadConfigInt(iload, &level) && level >= 0 && level < kDisplayLevelCount)
            record.level = level;
    } else if (base == kCfgHostedName) {
        char* name = nullptr;
        // An unreadable name leaves the slot's record as it was, and the chunk still counts as
        // handled.
        if (iload->ReadWideAsNarrow(&name) != IO_OK)
            return true;
        record.viewType = kSlotTrackView;
        m_storedSlots.hostedNames[kOtherLayout][slot] = name ? name : "";
    } else {
        record.viewType = base == kCfgOlderTrackView ? kSlotTrackView : kSlotLiveShade;
    }
    return true;
}

// A hosted window read back by name: a plug-in view window kind of that
// name, else the saved track view of that name (0 when there is none).
void ViewPanel::ReopenHostedWindow(int slot, const char* name)
{
    const int kind = viewwindows::Find(name);
    if (kind >= 0 && kind < kViewWindowCommands) {
        OpenHostedByCommand(slot, static_cast<WORD>(kFirstViewWindowCommand + kind), 0);
        return;
    }
    // Saved track views are passed counting from 1: a match at index 2 sends 3. If several share
    // the name, the last one is taken.
    int found = 0;
    for (int i = 0; i < GetNumSavedTrackViews(); ++i) {
        const char* saved = GetSavedTrackViewName(i);
        if (saved && std::strcmp(saved, name) == 0)
            found = i + 1;
    }
    OpenHostedByCommand(slot, kNewTrackViewCommand, found);
}

// The slot's viewport becomes active and the main window opens the window
// there; the slots below hold no hosted window yet, so the viewport of
// the slot has the slot's own index.
void ViewPanel::OpenHostedByCommand(int slot, WORD command, LPARAM lParam)
{
    const int viewport = GetViewportOfSlot(slot);
    if (viewport < 0 || viewport >= GetNumViewports())
        return;
    SetActiveViewportIndex(viewport);
    // SendMessageA returns after the main window has handled the command, so the next chunk is
    // read with this one already dealt with.
    if (HWND main = GetAppMainWindow())
        SendMessageA(main, WM_COMMAND, MAKEWPARAM(command, kCommandFromConfig), lParam);
}

// An invalid code is ignored. Layout B's code is merely noted, while Layout A's becomes current
// and is built at once, whichever layout the file names as current.
void ViewPanel::LoadLayoutCode(int layout, int code)
{
    if (!IsViewportLayoutCode(code))
        return;
    if (layout != 0) {
        m_layouts.SetCode(layout, code);
        return;
    }
    m_layouts.SetCurrentIndex(0);
    // Forced, since a code equal to the present one would otherwise return before anything is
    // rebuilt.
    SetViewportLayout(code, 1);
}

// Takes the three fractions together or not at all; a short chunk leaves the splitters where they
// are.
void ViewPanel::LoadSplitterFractions(ILoad* iload)
{
    float fractions[kSplitterCount];
    if (ReadConfigBytes(iload, fractions, sizeof fractions) != IO_OK)
        return;
    for (int i = 0; i < kSplitterCount; ++i)
        m_splitters.SetSplitterFraction(i, fractions[i]);
    RelayoutWithSplitters(0);
}
