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

// What the file keeps of the Hierarchy task while none is made; the task
// made later takes it.
ApplyIKSettings s_rangeWithoutTask;

template <class SavePanel> IOResult SaveSubPanelChunks(ISave* isave, SavePanel savePanel)
{
    for (const SubPanelChunk& chunk : kSubPanelChunks) {
        isave->BeginChunk(chunk.id);
        const IOResult result = savePanel(chunk.panel, isave);
        isave->EndChunk();
        if (result != IO_OK)
            return result;
    }
    return IO_OK;
}

// Other chunks are passed over; the first sub-panel error ends the read.
template <class LoadPanel> IOResult LoadSubPanelChunks(ILoad* iload, LoadPanel loadPanel)
{
    IOResult opened;
    while ((opened = iload->OpenChunk()) == IO_OK) {
        IOResult result = IO_OK;
        for (const SubPanelChunk& chunk : kSubPanelChunks) {
            if (iload->CurrentChunkId() == chunk.id)
                result = loadPanel(chunk.panel, iload);
        }
        iload->CloseChunk();
        if (result != IO_OK)
            return result;
    }
    return opened == IO_END ? IO_OK : opened;
}

} // namespace

IOResult HierarchyTask::HierarchySave(ISave* isave)
{
    return SaveSubPanelChunks(isave, [this](int panel, ISave* save) { return m_panels[panel]->Save(save); });
}

IOResult HierarchyTask::HierarchyLoad(ILoad* iload)
{
    return LoadSubPanelChunks(iload, [this](int panel, ILoad* load) { return m_panels[panel]->Load(load); });
}

// Of the sub-panels only the IK one keeps data; the others' chunks stay
// empty, as those panels leave them.
IOResult SaveHierarchyWithoutTask(ISave* isave)
{
    return SaveSubPanelChunks(isave, [](int panel, ISave* save) {
        return panel == hierarchy_ids::kIKPanel ? SaveIKRange(save, s_rangeWithoutTask) : IO_OK;
    });
}

IOResult LoadHierarchyWithoutTask(ILoad* iload)
{
    return LoadSubPanelChunks(iload, [](int panel, ILoad* load) {
        return panel == hierarchy_ids::kIKPanel ? LoadIKRange(load, s_rangeWithoutTask) : IO_OK;
    });
}

ApplyIKSettings TakeIKRangeWithoutTask()
{
    const ApplyIKSettings range = s_rangeWithoutTask;
    s_rangeWithoutTask = ApplyIKSettings();
    return range;
}
