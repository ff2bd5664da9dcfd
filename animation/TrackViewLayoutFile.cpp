// The saved track view table in a scene file (inside Config chunk 0x20A0).
//
// Layout:
//   0x100  int32 number of entries, the reserved one included
//   0x110  one per entry, holding that record's chunks:
//     0x100-0x190, 0x200-0x250  int32 or float32: label width, split,
//            snap, both value scroll positions, selection lock, the three
//            mode toggles, the three mode settings, value scale, time scale,
//            filter words 0 and 1
//     0x260  time range (two int32)
//     0x270  key panes shown, 0x280 split on, 0x310 fly-off choice,
//            0x320 edit mode (int32 each)
//     0x290  the name, a C string
//     0x300  hidden controller types: 0x100 int32 count, then per type a
//            0x110 of three uint32 (superclass, class id A, class id B)
//     0x330  window rectangle (four int32)
//     0x340  per remembered-selection triple, 0x350 per selected-tracks
//            triple: int32 reference ids of client and anim, int32 sub-number
//     0x360  per animatable with an open tree entry in the record's view:
//            int32 reference id, int32 kind 0 open, int32 kind 1 open
#include <animation/intern/TrackViewWindow.h>

#include <scene/Scene.h>

#include <orvane/ChunkIO.h>
#include <orvane/Reference.h>
#include <orvane/SceneFile.h>
#include <orvane/TreeEntries.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr USHORT kCountChunk = 0x100;
constexpr USHORT kRecordChunk = 0x110;
constexpr USHORT kTimeRangeChunk = 0x260;
constexpr USHORT kKeyPaneChunk = 0x270;
constexpr USHORT kSplitOnChunk = 0x280;
constexpr USHORT kNameChunk = 0x290;
constexpr USHORT kHiddenTypesChunk = 0x300;
constexpr USHORT kFlyoffChunk = 0x310;
constexpr USHORT kEditModeChunk = 0x320;
constexpr USHORT kWindowRectChunk = 0x330;
constexpr USHORT kRememberedChunk = 0x340;
constexpr USHORT kSelectedTracksChunk = 0x350;
constexpr USHORT kOpenEntryChunk = 0x360;
constexpr USHORT kHiddenCountChunk = 0x100;
constexpr USHORT kHiddenTypeChunk = 0x110;
// A table of hidden types never grows past this, whatever a file claims.
constexpr size_t kMaxHiddenControllerTypes = 1024;

// The plain 4-byte fields, in the order they are written.
struct Field {
    USHORT id;
    void* (*at)(TrackViewLayout& r);
};
const Field kFields[] = {
    {0x100, [](TrackViewLayout& r) -> void* { return &r.labelWidth; }},
    {0x110, [](TrackViewLayout& r) -> void* { return &r.splitPos; }},
    {0x120, [](TrackViewLayout& r) -> void* { return &r.snapFrames; }},
    {0x130, [](TrackViewLayout& r) -> void* { return &r.valueScrollPos[0]; }},
    {0x140, [](TrackViewLayout& r) -> void* { return &r.valueScrollPos[1]; }},
    {0x150, [](TrackViewLayout& r) -> void* { return &r.selectionLocked; }},
    {0x160, [](TrackViewLayout& r) -> void* { return &r.modeToggleA; }},
    {0x170, [](TrackViewLayout& r) -> void* { return &r.modeToggleB; }},
    {0x180, [](TrackViewLayout& r) -> void* { return &r.modeToggleC; }},
    {0x190, [](TrackViewLayout& r) -> void* { return &r.modeSetting[0]; }},
    {0x200, [](TrackViewLayout& r) -> void* { return &r.modeSetting[1]; }},
    {0x210, [](TrackViewLayout& r) -> void* { return &r.modeSetting[2]; }},
    {0x220, [](TrackViewLayout& r) -> void* { return &r.valueScale; }},
    {0x230, [](TrackViewLayout& r) -> void* { return &r.timeScale; }},
    {0x240, [](TrackViewLayout& r) -> void* { return &r.filter[0]; }},
    {0x250, [](TrackViewLayout& r) -> void* { return &r.filter[1]; }},
    {kKeyPaneChunk, [](TrackViewLayout& r) -> void* { return &r.keyPaneShown; }},
    {kSplitOnChunk, [](TrackViewLayout& r) -> void* { return &r.splitOn; }},
    {kFlyoffChunk, [](TrackViewLayout& r) -> void* { return &r.curveFlyoffChoice; }},
    {kEditModeChunk, [](TrackViewLayout& r) -> void* { return &r.editMode; }},
};

int32_t ReadI32(const std::vector<BYTE>& body, size_t at)
{
    return static_cast<int32_t>(ReadU32LE(body.data() + at));
}

class OpenEntryWriter : public AnimEnum {
  public:
    OpenEntryWriter(ISave* isave, DWORD id) : AnimEnum(ANIMENUM_SCOPE_ALL, 0, id), m_save(isave), m_id(id) {}
    int proc(Animatable* anim, Animatable*, int) override
    {
        const BOOL kind0 = IsTreeEntryOpen(anim, 0, m_id);
        const BOOL kind1 = IsTreeEntryOpen(anim, 1, m_id);
        if (!kind0 && !kind1)
            return ANIM_ENUM_SKIP;
        std::vector<BYTE> body;
        AppendU32LE(body, static_cast<DWORD>(m_save->RefIdOf(dynamic_cast<ReferenceTarget*>(anim))));
        AppendU32LE(body, kind0 ? 1 : 0);
        AppendU32LE(body, kind1 ? 1 : 0);
        if (WriteBytesChunk(m_save, kOpenEntryChunk, body) != IO_OK)
            failed = true;
        return ANIM_ENUM_PROCEED;
    }
    bool failed = false;

  private:
    ISave* m_save;
    DWORD m_id;
};

IOResult WriteTriples(ISave* isave, USHORT id, const TripleList& triples)
{
    for (const TrackTriple& t : triples) {
        std::vector<BYTE> body;
        AppendU32LE(body, static_cast<DWORD>(isave->RefIdOf(dynamic_cast<ReferenceTarget*>(t.client))));
        AppendU32LE(body, static_cast<DWORD>(isave->RefIdOf(dynamic_cast<ReferenceTarget*>(t.anim))));
        AppendU32LE(body, static_cast<DWORD>(t.subNum));
        if (WriteBytesChunk(isave, id, body) != IO_OK)
            return IO_ERROR;
    }
    return IO_OK;
}

IOResult SaveRecord(ISave* isave, TrackViewLayout& r)
{
    IOResult result = IO_OK;
    auto keep = [&result](IOResult r2) {
        if (r2 != IO_OK)
            result = IO_ERROR;
    };
    for (const Field& f : kFields) {
        if (f.id == kKeyPaneChunk)
            keep(WriteBytesChunk(isave, kTimeRangeChunk, r.timeRange, sizeof r.timeRange));
        keep(WriteBytesChunk(isave, f.id, f.at(r), 4));
    }
    isave->BeginChunk(kNameChunk);
    keep(isave->WriteNarrowString(r.name.data()));
    isave->EndChunk();
    keep(SaveHiddenControllerTypes(isave, r.hiddenControllerTypes));
    const int32_t rect[4] = {r.windowRect.left, r.windowRect.top, r.windowRect.right, r.windowRect.bottom};
    keep(WriteBytesChunk(isave, kWindowRectChunk, rect, sizeof rect));
    keep(WriteTriples(isave, kRememberedChunk, r.rememberedSelection));
    keep(WriteTriples(isave, kSelectedTracksChunk, r.selectedTracks));
    if (r.treeEntryId > 0 && GetScene()) {
        OpenEntryWriter writer(isave, static_cast<DWORD>(r.treeEntryId));
        GetScene()->EnumAnimTree(&writer, nullptr, 0);
        if (writer.failed)
            result = IO_ERROR;
    }
    return result;
}

// Triples and open entries wait for the whole file: the reference ids
// resolve once every object is there.
struct PendingIds {
    int a;
    int b;
    int c;
};

class LayoutIdsPostLoad final : public PostLoadCallback {
  public:
    explicit LayoutIdsPostLoad(TrackViewLayout* record) : m_record(record) {}
    void proc(ILoad* iload) override
    {
        // The table may have been loaded again or reset before the end.
        bool present = false;
        for (int i = 0; i < GetTrackViewLayoutCount(); ++i)
            present = present || GetTrackViewLayoutAt(i) == m_record;
        if (present) {
            for (const PendingIds& t : remembered)
                Take(iload, t, m_record->rememberedSelection, false);
            for (const PendingIds& t : selected)
                Take(iload, t, m_record->selectedTracks, true);
            for (const PendingIds& e : entries) {
                if (e.a == -1)
                    continue;
                if (Animatable* anim = iload->ObjectById(e.a)) {
                    m_record->openEntryAnims.push_back(anim);
                    m_record->openEntryKind0.push_back(e.b);
                    m_record->openEntryKind1.push_back(e.c);
                }
            }
        }
        delete this;
    }
    std::vector<PendingIds> remembered;
    std::vector<PendingIds> selected;
    std::vector<PendingIds> entries;

  private:
    static void Take(ILoad* iload, const PendingIds& t, TripleList& list, bool mergeBySub)
    {
        if (t.a == -1 || t.b == -1)
            return;
        Animatable* client = iload->ObjectById(t.a);
        Animatable* anim = iload->ObjectById(t.b);
        if (mergeBySub)
            SetTripleAnim(list, anim, client, t.c);
        else if (!FindTrackTriple(list, anim, client, t.c))
            list.push_back({anim, client, t.c});
    }
    TrackViewLayout* m_record;
};

IOResult LoadRecord(ILoad* iload, TrackViewLayout& r)
{
    auto* pending = new LayoutIdsPostLoad(&r);
    IOResult result;
    while ((result = iload->OpenChunk()) == IO_OK) {
        const USHORT id = iload->CurrentChunkId();
        std::vector<BYTE> body;
        IOResult read = IO_OK;
        if (id == kNameChunk) {
            char* text = nullptr;
            read = iload->ReadNarrowString(&text);
            if (read == IO_OK)
                r.name = text ? text : "";
        } else if (id == kHiddenTypesChunk) {
            read = LoadHiddenControllerTypes(iload, r.hiddenControllerTypes);
        } else {
            read = ReadChunkBody(iload, &body);
        }
        if (read != IO_OK) {
            iload->CloseChunk();
            delete pending;
            return IO_ERROR;
        }
        for (const Field& f : kFields) {
            if (f.id == id && body.size() >= 4)
                std::memcpy(f.at(r), body.data(), 4);
        }
        if (id == kTimeRangeChunk && body.size() >= 8) {
            r.timeRange[0] = ReadI32(body, 0);
            r.timeRange[1] = ReadI32(body, 4);
        } else if (id == kWindowRectChunk && body.size() >= 16) {
            r.windowRect = {ReadI32(body, 0), ReadI32(body, 4), ReadI32(body, 8), ReadI32(body, 12)};
        } else if ((id == kRememberedChunk || id == kSelectedTracksChunk || id == kOpenEntryChunk) &&
                   body.size() >= 12) {
            const PendingIds ids{ReadI32(body, 0), ReadI32(body, 4), ReadI32(body, 8)};
            (id == kRememberedChunk       ? pending->remembered
             : id == kSelectedTracksChunk ? pending->selected
                                          : pending->entries)
                .push_back(ids);
        }
        iload->CloseChunk();
    }
    RepairTrackViewLayout(r);
    iload->AddPostLoadCallback(pending);
    return result == IO_END ? IO_OK : result;
}

IOResult LoadTableChunks(ILoad* iload)
{
    int next = 0;
    IOResult result;
    while ((result = iload->OpenChunk()) == IO_OK) {
        const USHORT id = iload->CurrentChunkId();
        if (id == kCountChunk) {
            std::vector<BYTE> body;
            if (ReadChunkBody(iload, &body) != IO_OK || body.size() < 4) {
                iload->CloseChunk();
                return IO_ERROR;
            }
            // Never more records than the table holds, whatever the file says.
            const DWORD claimed = ReadU32LE(body.data());
            while (GetTrackViewLayoutCount() < static_cast<int>(std::min<DWORD>(claimed, kMaxTrackViewLayouts)))
                AppendTrackViewLayout();
        } else if (id == kRecordChunk && next < GetTrackViewLayoutCount()) {
            if (LoadRecord(iload, *GetTrackViewLayoutAt(next++)) != IO_OK) {
                iload->CloseChunk();
                return IO_ERROR;
            }
        }
        iload->CloseChunk();
    }
    return result == IO_END ? IO_OK : result;
}

} // namespace

IOResult SaveHiddenControllerTypes(ISave* isave, const std::vector<HiddenControllerType>& types)
{
    isave->BeginChunk(kHiddenTypesChunk);
    const DWORD count = static_cast<DWORD>(types.size());
    IOResult result = WriteBytesChunk(isave, kHiddenCountChunk, &count, 4);
    for (const HiddenControllerType& t : types) {
        const DWORD words[3] = {t.superClass, t.classA, t.classB};
        if (WriteBytesChunk(isave, kHiddenTypeChunk, words, sizeof words) != IO_OK)
            result = IO_ERROR;
    }
    isave->EndChunk();
    return result;
}

IOResult LoadHiddenControllerTypes(ILoad* iload, std::vector<HiddenControllerType>& types)
{
    // The count only announces; the table holds the types actually read.
    types.clear();
    return ReadBytesChunks(iload, kHiddenTypeChunk, [&types](const std::vector<BYTE>& body) {
        if (body.size() >= 12 && types.size() < kMaxHiddenControllerTypes)
            types.push_back({ReadU32LE(body.data()), ReadU32LE(body.data() + 4), ReadU32LE(body.data() + 8)});
        return true;
    });
}

IOResult SaveTrackViewLayoutTable(ISave* isave)
{
    for (TVWindow* view : OpenTrackViews())
        view->CaptureLayout(false);
    const DWORD count = static_cast<DWORD>(GetTrackViewLayoutCount());
    IOResult result = WriteBytesChunk(isave, kCountChunk, &count, 4);
    for (int i = 0; i < GetTrackViewLayoutCount(); ++i) {
        isave->BeginChunk(kRecordChunk);
        if (SaveRecord(isave, *GetTrackViewLayoutAt(i)) != IO_OK)
            result = IO_ERROR;
        isave->EndChunk();
    }
    return result;
}

IOResult LoadTrackViewLayoutTable(ILoad* iload)
{
    DestroyAllTrackViewPopUps();
    ClearTrackViewLayoutTable();
    const IOResult result = LoadTableChunks(iload);
    // The reserved entry is there whatever the file held, a damaged one too.
    if (GetTrackViewLayoutCount() == 0)
        AppendTrackViewLayout();
    return result;
}
