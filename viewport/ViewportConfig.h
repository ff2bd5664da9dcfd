// The viewport panel's configuration in the scene file: the chunks inside
// the Config stream's viewport chunk.  Ids are 16 bits; a per-layout id is
// base + 0x100 x layout + index (layout 0 "Layout A", 1 "Layout B"), a
// per-viewport id that does not depend on the layout is base + index.
#pragma once

#include <orvane/SceneFile.h>
#include <orvane/TimeUnits.h>

#include <windows.h>

class ILoad;
class ISave;
class Viewport;
struct StoredSlotRecord;

constexpr USHORT kCfgLayoutCode = 0x2800;
constexpr USHORT kCfgCurrentLayout = 0x2801;
constexpr USHORT kCfgViewRecord = 0x2810;
constexpr USHORT kCfgActiveViewport = 0x2820;
constexpr USHORT kCfgMaximized = 0x2821;
constexpr USHORT kCfgMaskInactive = 0x2827;
constexpr USHORT kCfgMaskActive = 0x2828;
constexpr USHORT kCfgUnitDisplay = 0x2825;
constexpr USHORT kCfgUnitName = 0x2826;
constexpr USHORT kCfgSlotLevel = 0x2830;
constexpr USHORT kCfgSavedViews = 0x28fa;
constexpr USHORT kCfgPreview = 0x3038;
// A hosted window's name in a slot: a track view or plug-in view window,
// or LiveShade; the older form of a track view slot has no name.
constexpr USHORT kCfgHostedName = 0x2854;
constexpr USHORT kCfgLiveShadeName = 0x4130;
constexpr USHORT kCfgOlderTrackView = 0x2850;
constexpr USHORT kCfgDeviceData = 0x3050;
constexpr USHORT kCfgHideFrozen = 0x4114;
constexpr USHORT kCfgSplitters = 0x4115;
constexpr USHORT kCfgLayoutStep = 0x100;

// The 80-byte view record of one viewport.
struct ViewRecord {
    int orthographic;
    int viewType;
    float matrix[12];
    float fovOrZoom;
    float focalDistance;
    float focus[3];
    int nodeRef;
};
static_assert(sizeof(ViewRecord) == 80, "the view record is 80 bytes in the file");

// The record of a viewport's view (node views carry the saver's id of
// their node).
ViewRecord MakeViewRecord(Viewport& vp, ISave* isave);
// Puts a record's view on the viewport, without view undo.  A view type the
// panel does not know becomes the user or perspective view its
// orthographic flag names; a node reference that is no node counts as none.
void ApplyViewRecord(Viewport& vp, const ViewRecord& record, ILoad* iload, BOOL batchMode);
// The record of a stored slot (camera and spot light views carry the
// saver's id of the scene's n-th camera or spot light), and what a stored
// slot keeps of one (neither focus values nor node).
ViewRecord MakeStoredViewRecord(const StoredSlotRecord& slot, int nodeNumber, ISave* isave);
void StoreViewRecord(StoredSlotRecord& slot, const ViewRecord& record);

// What reading the chunks carries from one chunk to a later one.
struct ConfigLoadState {
    int fileLayout = 0;       // the layout current when the file was written
    DispInfo units;           // filled by the unit name, applied by the record
    BOOL restoreUnits = TRUE; // whether the record reaches the unit display
    int olderFirst = 0;       // the older background chunks' frame range
    int olderLast = 0;
};

// The per-viewport settings, in writing order.  `index` is the viewport k.
void SaveViewportSettings(ISave* isave, Viewport& vp, int layout, int index);
// True when the chunk id is one of the settings (of any layout and index).
// A setting of viewport 0-3 is applied when it belongs to the layout that
// was current when the file was written (`fileLayout`), its payload was
// read whole and its value is one the viewport takes.
bool LoadViewportSetting(ILoad* iload, USHORT id, int fileLayout, Viewport* const* viewports);
// The background chunks of older files, each for all four viewports; false
// for any other id.
bool LoadOlderBkgChunk(ILoad* iload, USHORT id, ConfigLoadState& state, Viewport* const* viewports);
// The unit display: its custom name, then its record written field by
// field (the record's name is a pointer: 0 stands in its place).
void SaveUnitDisplay(ISave* isave);
bool LoadUnitDisplayChunk(ILoad* iload, USHORT id, ConfigLoadState& state);
