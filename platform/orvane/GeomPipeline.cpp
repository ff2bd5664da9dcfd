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

} // namespace

bool EnumGeomPipeline(GeomPipelineEnumProc* proc, Object* start, bool includeEmptyDerived)
{
    if (!proc)
        return true;
    Object* obj = start;
    for (int depth = 0; obj && depth < kMaxPipelineDepth; ++depth) {
        DerivedObject* derived = AsDerived(obj);
        if (!derived)
            return proc->proc(obj, nullptr, -1) != PIPE_ENUM_STOP;
        if (derived->NumModifiers() == 0 && includeEmptyDerived && proc->proc(derived, nullptr, -1) == PIPE_ENUM_STOP)
            return false;
        for (int i = 0; i < derived->NumModifiers(); ++i)
            if (proc->proc(derived->GetModifier(i), derived, i) == PIPE_ENUM_STOP)
                return false;
        obj = derived->GetObjRef();
    }
    return true;
}

bool EnumGeomPipeline(GeomPipelineEnumProc* proc, INode* start, bool includeEmptyDerived)
{
    if (!start)
        return true;
    Object* top = start->GetWSMDerivedObject();
    return EnumGeomPipeline(proc, top ? top : start->GetObjectRef(), includeEmptyDerived);
}
