// The Hierarchy task's data in the scene file: one chunk per sub-panel
// (Pivot, Link Info, IK, in this order), each holding that sub-panel's
// own chunks.
#include <cmdpanel/intern/HierarchyTask.h>

namespace {

struct SubPanelChunk {
    USHORT id;
    int panel;
};
const SubPanelChunk kSubPanelChunks[] = {
    {hierarchy_ids::kPivotChunk, hierarchy_ids::kPivotPanel},
    {hierarchy_ids::kLinkInfoChunk, hierarchy_ids::kLinkInfoPanel},
    {hierarchy_ids::kIKChunk, hierarchy_ids::kIKPanel},
};

} // namespace

IOResult HierarchyTask::HierarchySave(ISave* isave)
{
    for (const SubPanelChunk& chunk : kSubPanelChunks) {
        isave->BeginChunk(chunk.id);
        const IOResult result = m_panels[chunk.panel]->Save(isave);
        isave->EndChunk();
        if (result != IO_OK)
            return result;
    }
    return IO_OK;
}

// Other chunks are passed over; the first sub-panel error ends the read.
IOResult HierarchyTask::HierarchyLoad(ILoad* iload)
{
    IOResult opened;
    while ((opened = iload->OpenChunk()) == IO_OK) {
        IOResult result = IO_OK;
        for (const SubPanelChunk& chunk : kSubPanelChunks) {
            if (iload->CurrentChunkId() == chunk.id)
                result = m_panels[chunk.panel]->Load(iload);
        }
        iload->CloseChunk();
        if (result != IO_OK)
            return result;
    }
    return opened == IO_END ? IO_OK : opened;
}
