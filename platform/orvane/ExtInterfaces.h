// Integer extension interfaces answered through Animatable::GetInterface
// (ULONG); ids in ids.h.  The controller (I_CONTROL) is Control itself and
// the stand-in's (I_STANDIN) comes with its class.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

class Texmap;
class IRenderElement;
class Point3;
class INodeTab;
class INode;
class Modifier;

typedef USHORT MtlID;

// I_FACE_MTLID: the material id of the faces an object has selected.
class IFaceMtlID {
  public:
    virtual MtlID GetSelFaceMtlID() = 0;
    virtual void SetSelFaceMtlID(MtlID id) = 0;
    virtual MtlID HighestFaceMtlID() = 0;
    // Whether the selected faces take material id `id` when a material is
    // dropped on them; false keeps the node's material as it is.  The
    // default takes any id.
    virtual BOOL AcceptsFaceMtlID(MtlID /*id*/) { return TRUE; }

  protected:
    ~IFaceMtlID() = default;
};

// The list kinds of INodeSystem::GetSystemNodes.
const int NODE_SYSTEM_LIST_ALL = 0;
const int NODE_SYSTEM_LIST_WITH_MISSING = 2;
// The nodes saved together when a save writes only some of the scene's.
const int NODE_SYSTEM_LIST_FOR_SAVE = 3;

// I_MASTER: the node-system interface of the transform controller that
// drives the nodes of a multi-node system (a partial save also asks a
// node's object).  A controller or object that answers the id answers this
// interface.
class INodeSystem {
  public:
    // Appends the nodes of the system; kind NODE_SYSTEM_LIST_WITH_MISSING
    // appends a null entry for each member that is missing.
    virtual void GetSystemNodes(INodeTab& nodes, int listKind) = 0;

  protected:
    ~INodeSystem() = default;
};

// I_SUBMAP: the texture maps a material, map or custom attribute holds.
class ISubMap {
  public:
    virtual int NumSubTexmaps() = 0;
    virtual Texmap* GetSubTexmap(int i) = 0;
    virtual void SetSubTexmap(int i, Texmap* map) = 0;
    virtual const char* GetSubTexmapSlotName(int i) = 0;
    virtual const char* GetSubTexmapTVName(int i) = 0;
    virtual const char* GetSubTexmapScriptName(int i) = 0;

  protected:
    ~ISubMap() = default;
};

// I_RENDER_ELEMENT_COMPAT: whether a renderer can produce a render element.
class IRenderElementCompatible {
  public:
    virtual BOOL IsCompatible(IRenderElement* element) = 0;

  protected:
    ~IRenderElementCompatible() = default;
};

// The id of IGridObject (beside those of ids.h).
const ULONG I_GRID_OBJECT = 0x1012;

// I_GRID_OBJECT: a grid helper, which the program can make the construction
// plane.  The auto-created mark is set on grids the program makes by itself
// (AutoGrid), which it may delete again when another grid is activated.
class IGridObject {
  public:
    // True when the helper is a construction grid.
    virtual BOOL IsGrid() = 0;
    // Length, width and spacing at time t.
    virtual void SetGridSize(TimeValue t, const Point3& size) = 0;
    virtual BOOL IsAutoCreated() = 0;
    virtual void SetAutoCreated(BOOL on) = 0;

  protected:
    ~IGridObject() = default;
};

// The id of ISpaceWarpModifierMaker.
const ULONG I_SPACEWARP_MODIFIER = 0x1013;

// I_SPACEWARP_MODIFIER: a space-warp object's making of the world-space
// modifier that binds a node to it.  Each bound node gets a modifier of its
// own; a warp that does not answer binds nothing.
class ISpaceWarpModifierMaker {
  public:
    // A new modifier that applies the warp of `warpNode` (the node the
    // warp object belongs to); null when it makes none.
    virtual Modifier* CreateWSMMod(INode* warpNode) = 0;

  protected:
    ~ISpaceWarpModifierMaker() = default;
};
