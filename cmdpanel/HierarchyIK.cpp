// The IK sub-panel of the Hierarchy task, as far as it is built: the Apply
// IK range it keeps and saves, the interactive IK switch and the terminator
// command.  Its pages come later; until then it shows none.
#include <cmdpanel/intern/HierarchyTask.h>

#include <cmdpanel/intern/TaskHeader.h>
#include <services/ModeServices.h>

#include <scene/SceneServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/ChunkIO.h>
#include <orvane/INode.h>

namespace {

constexpr int kIKPanelName = 10029;
constexpr int kEmptyPanelName = 10030;
constexpr USHORT kIKStartChunk = 0x100;
constexpr USHORT kIKEndChunk = 0x200;
constexpr DWORD kIKTerminatorFlag = 0x20;
constexpr int kIKRedrawAll = 2;

IOResult WriteTimeChunk(ISave* isave, USHORT id, TimeValue t)
{
    std::vector<BYTE> bytes;
    AppendU32LE(bytes, static_cast<DWORD>(t));
    return WriteBytesChunk(isave, id, bytes);
}

} // namespace

const char* HierarchyIKPanel::Name()
{
    return getResMgr()->getString(kIKPanelName);
}

const char* HierarchyEmptyPanel::Name()
{
    return getResMgr()->getString(kEmptyPanelName);
}

IOResult HierarchyIKPanel::Save(ISave* isave)
{
    const IOResult result = WriteTimeChunk(isave, kIKStartChunk, m_start);
    return result != IO_OK ? result : WriteTimeChunk(isave, kIKEndChunk, m_end);
}

// Each time is four bytes; other chunks are passed over; a short read ends
// the load with its error.
IOResult HierarchyIKPanel::Load(ILoad* iload)
{
    IOResult opened;
    while ((opened = iload->OpenChunk()) == IO_OK) {
        const USHORT id = iload->CurrentChunkId();
        IOResult result = IO_OK;
        if (id == kIKStartChunk || id == kIKEndChunk) {
            BYTE bytes[4] = {};
            ULONG got = 0;
            result = iload->Read(bytes, sizeof bytes, &got);
            if (result == IO_OK && got == sizeof bytes)
                (id == kIKStartChunk ? m_start : m_end) = static_cast<TimeValue>(ReadU32LE(bytes));
            else if (result == IO_OK)
                result = IO_ERROR;
        }
        iload->CloseChunk();
        if (result != IO_OK)
            return result;
    }
    return opened == IO_END ? IO_OK : opened;
}

void HierarchyIKPanel::Reset()
{
    m_start = 0;
    m_end = 0;
    m_interactive = FALSE;
}

// Without the object parameters page the terminator box reads clear, so
// the command clears the flag on every selected node.
void HierarchyIKPanel::ToggleIKTerminator()
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        if (nodes[i])
            nodes[i]->ClearAFlag(kIKTerminatorFlag);
    }
    RedrawViews(CmdGetTime(), kIKRedrawAll);
}
