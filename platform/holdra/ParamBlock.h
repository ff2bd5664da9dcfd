// Parameter blocks: one store of parameters per block, addressed by index
// (the older form, superclass PARAMETER_BLOCK_CLASS_ID) and by parameter
// id (the newer, PARAMETER_BLOCK2_CLASS_ID), as a ParamBlockDesc describes
// them.  A parameter holds its own value until a controller is assigned;
// each parameter's controller is the block's reference and sub-animatable
// of the same index.  A parameter without a controller is still a
// sub-animatable: a stand-in track of the block's, so that the track view
// lists it and can give it a controller.
//
// A block saves its shape and values; its controllers are its references.
// A descriptor made with an owner class and a block id is registered while
// it lives, and a block read from a file takes the registered descriptor of
// its owner again, matching the saved parameters by id (by index in the
// older form) and type; one whose descriptor is not registered keeps the
// shape the file gave it, so nothing read is lost.
#pragma once

#include <holdra/HoldraExport.h>

#include <orvane/Control.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Reference.h>

#include <memory>
#include <vector>

typedef short ParamID;
typedef short BlockID;

// Parameter types: the published value types (FunctionPublishing.h), and
// colours.
const ParamType2 TYPE_RGBA = 2;

struct ParamDef {
    ParamID id;
    ParamType2 type;
    // The name of its track; none when null.
    const char* name = nullptr;
};

// What a block holds: its form and its parameters in index order.
class HOLDRA_API ParamBlockDesc {
  public:
    ParamBlockDesc(SClass_ID form, std::vector<ParamDef> params);
    // Registered under (owner, id) while it lives, for blocks read from
    // files; `registered` false only keeps the two (a shape read from a file).
    ParamBlockDesc(const Class_ID& owner, BlockID id, SClass_ID form, std::vector<ParamDef> params,
                   bool registered = true);
    ~ParamBlockDesc();
    ParamBlockDesc(const ParamBlockDesc&) = delete;
    ParamBlockDesc& operator=(const ParamBlockDesc&) = delete;

    // The registered descriptor of that owner, id and form; null if none.
    static const ParamBlockDesc* Find(const Class_ID& owner, BlockID id, SClass_ID form);

    const Class_ID& Owner() const { return m_owner; }
    BlockID Id() const { return m_id; }
    SClass_ID Form() const { return m_form; }
    int Count() const { return static_cast<int>(m_params.size()); }
    // Parameter `index`; a default parameter (id -1, float) out of range.
    ParamDef Param(int index) const;
    // The index of the parameter with that id, -1 when there is none.
    int IndexOfId(ParamID id) const;

  private:
    Class_ID m_owner;
    BlockID m_id = -1;
    bool m_registered = false;
    SClass_ID m_form;
    std::vector<ParamDef> m_params;
};

// The superclass of the controllers that animate a parameter of `type`.
HOLDRA_API SClass_ID ParamTypeControllerSuperClass(int type);

class ParamStandIn;

class HOLDRA_API ParamBlock : public ReferenceTarget {
  public:
    // The descriptor is not owned and outlives the block.
    explicit ParamBlock(const ParamBlockDesc* desc);
    // An empty block of that form, as the class directory makes one to load.
    explicit ParamBlock(SClass_ID form);
    ~ParamBlock() override;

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
    // The track a parameter without a controller shows: the block's
    // stand-in (superclass REF_TARGET_CLASS_ID); null out of range.
    Animatable* StandIn(int index);

    // The value at `t`: the controller's, else the parameter's own (a
    // float, an int or a bool in x).
    Point3 GetValue(int index, TimeValue t);
    // A parameter's own value changes undoably inside a hold; a controller
    // keeps its own undo.
    void SetValue(int index, TimeValue t, const Point3& value);

    int NumRefs() override { return NumParams(); }
    RefTargetHandle GetReference(int i) override { return GetController(i); }
    void SetReference(int i, RefTargetHandle target) override;
    int NumSubs() override { return NumParams(); }
    Animatable* SubAnim(int i) override;
    CStr SubAnimName(int i) override;
    int SubNumToRefNum(int subNum) override { return subNum >= 0 && subNum < NumParams() ? subNum : -1; }
    // Any controller of the parameter's kind, taking its value over.
    BOOL AssignController(Animatable* control, int subAnim) override;
    BOOL CanAssignController(int subAnim) override { return Valid(subAnim); }
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;
    // A block of the same descriptor with the same values and copies of the
    // controllers (through `remap`).
    RefTargetHandle Clone(RemapDir& remap) override;

    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;
    // A saved controller slot goes to the parameter its saved parameter
    // became; -1 when that parameter is gone.
    int RemapRefOnLoad(int savedIndex) override;

  private:
    friend class ParamValueRestore;
    bool Valid(int index) const { return index >= 0 && index < NumParams(); }
    void SetOwnValue(int index, const Point3& value);
    // Takes `desc` (owned when `own`), sized and emptied to its parameters.
    void Reshape(const ParamBlockDesc* desc, std::unique_ptr<ParamBlockDesc> own);

    const ParamBlockDesc* m_desc;
    // The descriptor made from a file or for an empty block.
    std::unique_ptr<ParamBlockDesc> m_ownDesc;
    std::vector<Point3> m_values;
    std::vector<Control*> m_controllers;
    std::vector<ParamStandIn*> m_standIns;
    // Saved slot -> parameter index, from the last load.
    std::vector<int> m_loadMap;
};

// The block classes the class directory knows, one per form.
HOLDRA_API ClassDesc* GetParamBlockClassDesc(SClass_ID form);
