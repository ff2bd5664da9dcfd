// Walking a node's geometry pipeline: its space-warp derived object, the
// derived objects below it with their modifiers, and the base object.
#pragma once

#include <orvane/Export.h>

class DerivedObject;
class INode;
class Object;
class ReferenceTarget;

// What a pipeline procedure answers for each entry.
const int PIPE_ENUM_CONTINUE = 0;
const int PIPE_ENUM_STOP = 1;

class ORVANE_API GeomPipelineEnumProc {
  public:
    virtual ~GeomPipelineEnumProc() = default;
    // `object` is a modifier of `derived` at `index` (0 = the top of its
    // stack), or an object with `derived` null and `index` -1: the base
    // object, or a derived object without modifiers when the walk was
    // asked to include them.
    virtual int proc(ReferenceTarget* object, DerivedObject* derived, int index) = 0;
};

// Top of the pipeline down: each derived object's modifiers from the top
// of its stack, then the object below it, ending with the base object.
// False when the procedure stopped the walk.
ORVANE_API bool EnumGeomPipeline(GeomPipelineEnumProc* proc, Object* start, bool includeEmptyDerived = false);
// From the node's object reference, space warps included.
ORVANE_API bool EnumGeomPipeline(GeomPipelineEnumProc* proc, INode* start, bool includeEmptyDerived = false);
// From modifier `modIndex` of `start` down, the modifiers above it left out.
ORVANE_API bool EnumGeomPipelineFrom(GeomPipelineEnumProc* proc, DerivedObject* start, int modIndex);

// Tells each object and modifier of a pipeline that `node` is about to
// collapse (`pre`), or that it collapsed into `collapsed`.
class ORVANE_API NotifyCollapseEnumProc : public GeomPipelineEnumProc {
  public:
    NotifyCollapseEnumProc(bool pre, INode* node, Object* collapsed = nullptr)
        : m_pre(pre), m_node(node), m_collapsed(collapsed)
    {
    }
    int proc(ReferenceTarget* object, DerivedObject* derived, int index) override;

  private:
    bool m_pre;
    INode* m_node;
    Object* m_collapsed;
};
