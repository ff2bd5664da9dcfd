// The editor's own state in a scene file; its slot materials travel as its
// references.  Chunks written, in this order, all integers 32-bit
// little-endian:
//   0x9010  cols, rows          slot layout, always 6, 4
//   0x9030  24 ints             slot marks, slot 0 first (never read back:
//                               the marks are recomputed from the scene)
//   0x09C0  active slot         0..23
//   0x90B0  version             2
//   0x09D0  drag mode           0 drag copies, 1 drag rotates
// Older files also hold one byte per slot (count = min(cols x rows, 24)):
//   0x9040  sample object type  material flag bits 10-12
//   0x9050  backlight           material flag 0x200
//   0x9060  background          material flag 0x100
#include <zirod/MtlEditor.h>

#include <zirod/intern/EditorParts.h>

#include <baskel/Assert.h>
#include <orvane/SceneFile.h>

#include <algorithm>
#include <vector>

namespace {

constexpr USHORT kChunkLayout = 0x9010;
constexpr USHORT kChunkMarks = 0x9030;
constexpr USHORT kChunkSampleType = 0x9040;
constexpr USHORT kChunkBacklight = 0x9050;
constexpr USHORT kChunkBackground = 0x9060;
constexpr USHORT kChunkActiveSlot = 0x09C0;
constexpr USHORT kChunkVersion = 0x90B0;
constexpr USHORT kChunkDragMode = 0x09D0;

constexpr int kLayoutCols = 6;
constexpr int kLayoutRows = 4;
constexpr int kEditorChunkVersion = 2;
// The oldest files had 3 x 2 slots.
constexpr int kOldLayoutCols = 3;
// The sample object type is three bits wide.
constexpr BYTE kSampleTypeBits = 7;

// Where a marks chunk that comes before the layout is reported.
constexpr const char* kAssertSite = "zirod";
constexpr int kAssertMarksBeforeLayout = 6813;

IOResult WriteInts(ISave* isave, USHORT id, const std::vector<int>& values)
{
    isave->BeginChunk(id);
    ULONG written = 0;
    const ULONG size = static_cast<ULONG>(values.size() * sizeof(int));
    const IOResult result = isave->Write(values.data(), size, &written);
    isave->EndChunk();
    return result == IO_OK && written == size ? IO_OK : IO_ERROR;
}

bool ReadInt(ILoad* iload, int* value)
{
    int read = 0;
    ULONG got = 0;
    if (iload->Read(&read, sizeof(read), &got) != IO_OK || got != sizeof(read))
        return false;
    *value = read;
    return true;
}

// The bytes of a per-slot chunk; fewer when the chunk is short.
std::vector<BYTE> ReadBytes(ILoad* iload, int count)
{
    std::vector<BYTE> bytes(static_cast<size_t>(count));
    ULONG got = 0;
    if (count > 0 && iload->Read(bytes.data(), static_cast<ULONG>(count), &got) != IO_OK)
        got = std::min<ULONG>(got, static_cast<ULONG>(count));
    bytes.resize(count > 0 ? got : 0);
    return bytes;
}

} // namespace

// Runs the editor's fix-up once the whole scene is read, then goes.
class ZirodPostLoadCallback final : public PostLoadCallback {
  public:
    explicit ZirodPostLoadCallback(MtlEditor* editor) : m_editor(editor) {}
    void proc(ILoad*) override
    {
        m_editor->ZirodAfterLoad();
        delete this;
    }

  private:
    MtlEditor* m_editor;
};

class ZirodChunkLoader {
  public:
    ZirodChunkLoader(MtlEditor& editor, ILoad* iload) : m_editor(editor), m_iload(iload) {}

    void Run()
    {
        while (m_iload->OpenChunk() == IO_OK) {
            Read(m_iload->CurrentChunkId());
            m_iload->CloseChunk();
        }
    }

  private:
    void Read(USHORT id)
    {
        int value = 0;
        switch (id) {
        case kChunkActiveSlot:
            if (ReadInt(m_iload, &value))
                m_editor.m_activeSlot = value >= 0 && value < kZirodSlots ? value : 0;
            break;
        case kChunkDragMode:
            if (ReadInt(m_iload, &value))
                m_editor.m_dragMode = value == kZirodDragRotates ? kZirodDragRotates : kZirodDragCopies;
            break;
        case kChunkLayout:
            ReadLayout();
            break;
        case kChunkMarks:
            ReadMarks();
            break;
        case kChunkSampleType:
            ApplyBytes([](MtlBase* mtl, BYTE b) {
                mtl->ClearMtlFlag(MTL_SAMPLE_OBJECT_MASK);
                mtl->SetMtlFlag(static_cast<ULONG>(b & kSampleTypeBits) << MTL_SAMPLE_OBJECT_SHIFT);
            });
            break;
        case kChunkBacklight:
            ApplyBytes([](MtlBase* mtl, BYTE b) { mtl->SetMtlFlag(MTL_BACKLIGHT, b != 0); });
            break;
        case kChunkBackground:
            ApplyBytes([](MtlBase* mtl, BYTE b) { mtl->SetMtlFlag(MTL_BACKGROUND, b != 0); });
            break;
        case kChunkVersion:
            if (ReadInt(m_iload, &value))
                m_editor.m_loadedVersion = value;
            break;
        default:
            break;
        }
    }

    void ReadLayout()
    {
        int cols = 0;
        int rows = 0;
        if (!ReadInt(m_iload, &cols) || !ReadInt(m_iload, &rows))
            return;
        cols = std::max(cols, 0);
        rows = std::max(rows, 0);
        if (cols == kOldLayoutCols) {
            m_editor.m_oldLayout = true;
            m_editor.m_oldEditedRef = true;
        }
        m_count = static_cast<int>(std::min<long long>(static_cast<long long>(cols) * rows, kZirodSlots));
    }

    void ReadMarks()
    {
        if (m_count == 0)
            assert1(kAssertMarksBeforeLayout, kAssertSite);
        int ignored = 0;
        for (int i = 0; i < m_count && ReadInt(m_iload, &ignored); ++i) {
        }
        m_editor.m_replacingEdited = true;
        ZirodSuppressBrowserNotifications(TRUE);
        m_editor.ReplaceReference(kZirodRefEdited, m_editor.m_slots[m_editor.m_activeSlot].mtl);
        ZirodSuppressBrowserNotifications(FALSE);
        m_editor.m_replacingEdited = false;
    }

    template <class Apply> void ApplyBytes(Apply apply)
    {
        const std::vector<BYTE> bytes = ReadBytes(m_iload, m_count);
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (MtlBase* mtl = m_editor.m_slots[i].mtl)
                apply(mtl, bytes[i]);
        }
    }

    MtlEditor& m_editor;
    ILoad* m_iload;
    int m_count = 0;
};

int MtlEditor::Save(ISave* isave)
{
    std::vector<int> marks;
    for (const ZirodSlot& slot : m_slots)
        marks.push_back(slot.sceneMark);
    const IOResult results[] = {
        WriteInts(isave, kChunkLayout, {kLayoutCols, kLayoutRows}),
        WriteInts(isave, kChunkMarks, marks),
        WriteInts(isave, kChunkActiveSlot, {m_activeSlot}),
        WriteInts(isave, kChunkVersion, {kEditorChunkVersion}),
        WriteInts(isave, kChunkDragMode, {m_dragMode}),
    };
    for (IOResult result : results) {
        if (result != IO_OK)
            return IO_ERROR;
    }
    return IO_OK;
}

int MtlEditor::Load(ILoad* iload)
{
    m_loadedVersion = 0;
    m_oldLayout = false;
    m_oldEditedRef = false;
    iload->AddPostLoadCallback(new ZirodPostLoadCallback(this));
    ZirodChunkLoader(*this, iload).Run();
    if (m_loadedVersion == 0)
        iload->MarkObsoleteFile();
    return IO_OK;
}
