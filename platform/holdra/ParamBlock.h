// Parameter blocks: one store of parameters per block, addressed by index
// (the older form, superclass PARAMETER_BLOCK_CLASS_ID) and by parameter
// id (the newer, PARAMETER_BLOCK2_CLASS_ID), as a ParamBlockDesc describes
// them.  A parameter holds its own value until a controller is assigned;
// each parameter's controller is the block's reference and sub-animatable
// of the same index.
#pragma once

#include <holdra/HoldraExport.h>

#include <orvane/Control.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Reference.h>

#include <vector>

typedef short ParamID;

// Parameter types: the published value types (FunctionPublishing.h), and
// colours.
const ParamType2 TYPE_RGBA = 2;

struct ParamDef {
    ParamID id;
    ParamType2 type;
};

// What a block holds: its form and its parameters in index order.
class HOLDRA_API ParamBlockDesc {
  public:
    ParamBlockDesc(SClass_ID form, std::vector<ParamDef> params);
    SClass_ID Form() const { return m_form; }
    int Count() const { return static_cast<int>(m_params.size()); }
    // Parameter `index`; a default parameter (id -1, float) out of range.
    ParamDef Param(int index) const;
    // The index of the parameter with that id, -1 when there is none.
    int IndexOfId(ParamID id) const;

  private:
    SClass_ID m_form;
    std::vector<ParamDef> m_params;
};

// The superclass of the controllers that animate a parameter of `type`.
HOLDRA_API SClass_ID ParamTypeControllerSuperClass(int type);

class HOLDRA_API ParamBlock : public ReferenceTarget {
  public:
    // The descriptor is not owned and outlives the block.
    explicit ParamBlock(const ParamBlockDesc* desc);

    SClass_ID SuperClassID() override { return m_desc->Form(); }
    Class_ID ClassID() override;
    const ParamBlockDesc* Desc() const { return m_desc; }

    int NumParams() const { return m_desc->Count(); }
    int ParamType(int index) const { return m_desc->Param(index).type; }
    ParamID IndexToId(int index) const { return m_desc->Param(index).id; }
    int IdToIndex(ParamID id) const { return m_desc->IndexOfId(id); }
    // The superclass a controller of parameter `index` must have.
    SClass_ID ParamControllerSuperClass(int index) const { return ParamTypeControllerSuperClass(ParamType(index)); }

    Control* GetController(int index) const;
    // Assigns the parameter's controller (null: none; one of another
    // superclass is refused).  With `preserveValue` the new controller
    // takes the parameter's value as it stands, as its value, never a key.
    BOOL SetController(int index, Control* control, BOOL preserveValue);
    // Drops the controller; the parameter keeps its value at time 0.
    void RemoveController(int index);

    // The value at `t`: the controller's, else the parameter's own (a
    // float, an int or a bool in x).
    Point3 GetValue(int index, TimeValue t);
    void SetValue(int index, TimeValue t, const Point3& value);

    int NumRefs() override { return NumParams(); }
    RefTargetHandle GetReference(int i) override { return GetController(i); }
    void SetReference(int i, RefTargetHandle target) override;
    int NumSubs() override { return NumParams(); }
    Animatable* SubAnim(int i) override { return GetController(i); }
    int SubNumToRefNum(int subNum) override { return subNum >= 0 && subNum < NumParams() ? subNum : -1; }
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;
    // A block of the same descriptor with the same values and copies of the
    // controllers (through `remap`).
    RefTargetHandle Clone(RemapDir& remap) override;

  private:
    bool Valid(int index) const { return index >= 0 && index < NumParams(); }

    const ParamBlockDesc* m_desc;
    std::vector<Point3> m_values;
    std::vector<Control*> m_controllers;
};
