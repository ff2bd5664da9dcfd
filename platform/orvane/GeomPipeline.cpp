#include <orvane/GeomPipeline.h>

#include <orvane/INode.h>
#include <orvane/Object.h>

namespace {

// A derived object's chain of objects is finite, but a damaged one could
// refer back to itself: the walk gives up after this many steps.
constexpr int kMaxPipelineDepth = 4096;

DerivedObject* AsDerived(Object* obj)
{
    return obj && obj->SuperClassID() == GEN_DERIVOB_CLASS_ID ? static_cast<DerivedObject*>(obj) : nullptr;
}

// Class (1, 0) is the program's own grid reference and default renderer,
// which are no level of a stack: a stack that holds one is not its owner
// and does not tell it of a collapse.
const Class_ID kNotALevelClassID(1, 0);

bool EnumFrom(GeomPipelineEnumProc* proc, Object* start, int firstIndex, bool includeEmptyDerived)
{
    if (!proc)
        return true;
    Object* obj = start;
    for (int depth = 0; obj && depth < kMaxPipelineDepth; ++depth, firstIndex = 0) {
        DerivedObject* derived = AsDerived(obj);
        if (!derived)
            return proc->proc(obj, nullptr, -1) != PIPE_ENUM_STOP;
        if (derived->NumModifiers() == 0 && includeEmptyDerived && proc->proc(derived, nullptr, -1) == PIPE_ENUM_STOP)
            return false;
        for (int i = firstIndex < 0 ? 0 : firstIndex; i < derived->NumModifiers(); ++i)
            if (proc->proc(derived->GetModifier(i), derived, i) == PIPE_ENUM_STOP)
                return false;
        obj = derived->GetObjRef();
    }
    return true;
}

} // namespace

bool EnumGeomPipeline(GeomPipelineEnumProc* proc, Object* start, bool includeEmptyDerived)
{
    return EnumFrom(proc, start, 0, includeEmptyDerived);
}

bool EnumGeomPipelineFrom(GeomPipelineEnumProc* proc, DerivedObject* start, int modIndex)
{
    return EnumFrom(proc, start, modIndex, false);
}

bool EnumGeomPipeline(GeomPipelineEnumProc* proc, INode* start, bool includeEmptyDerived)
{
    if (!start)
        return true;
    Object* top = start->GetWSMDerivedObject();
    return EnumGeomPipeline(proc, top ? top : start->GetObjectRef(), includeEmptyDerived);
}

int NotifyCollapseEnumProc::proc(ReferenceTarget* object, DerivedObject* derived, int index)
{
    auto* level = dynamic_cast<BaseObject*>(object);
    if (!level || level->ClassID() == kNotALevelClassID)
        return PIPE_ENUM_CONTINUE;
    if (m_pre)
        level->NotifyPreCollapse(m_node, derived, index);
    else
        level->NotifyPostCollapse(m_node, m_collapsed, derived, index);
    return PIPE_ENUM_CONTINUE;
}
