#include <holdra/ParamBlock.h>

#include <orvane/ids.h>

#include <utility>

namespace {

const Class_ID kParamBlockClassID(0x4e51a2c3, 0x1b0d6f27);

bool IsPointType(int type)
{
    return type == TYPE_POINT3 || type == TYPE_RGBA;
}

} // namespace

ParamBlockDesc::ParamBlockDesc(SClass_ID form, std::vector<ParamDef> params) : m_form(form), m_params(std::move(params))
{
}

ParamDef ParamBlockDesc::Param(int index) const
{
    if (index < 0 || index >= Count())
        return ParamDef{-1, TYPE_FLOAT};
    return m_params[static_cast<size_t>(index)];
}

int ParamBlockDesc::IndexOfId(ParamID id) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_params[static_cast<size_t>(i)].id == id)
            return i;
    }
    return -1;
}

SClass_ID ParamTypeControllerSuperClass(int type)
{
    switch (type) {
    case TYPE_RGBA:
        return CTRL_COLOR_CLASS_ID;
    case TYPE_POINT3:
        return CTRL_POINT3_CLASS_ID;
    default:
        return CTRL_FLOAT_CLASS_ID;
    }
}

ParamBlock::ParamBlock(const ParamBlockDesc* desc)
    : m_desc(desc), m_values(static_cast<size_t>(desc->Count()), Point3(0.0f, 0.0f, 0.0f)),
      m_controllers(static_cast<size_t>(desc->Count()), nullptr)
{
}

Class_ID ParamBlock::ClassID()
{
    return kParamBlockClassID;
}

Control* ParamBlock::GetController(int index) const
{
    return Valid(index) ? m_controllers[static_cast<size_t>(index)] : nullptr;
}

void ParamBlock::SetReference(int i, RefTargetHandle target)
{
    if (!Valid(i))
        return;
    auto* control = dynamic_cast<Control*>(target);
    if (target && (!control || control->SuperClassID() != ParamControllerSuperClass(i)))
        return;
    m_controllers[static_cast<size_t>(i)] = control;
}

BOOL ParamBlock::SetController(int index, Control* control, BOOL preserveValue)
{
    if (!Valid(index) || (control && control->SuperClassID() != ParamControllerSuperClass(index)))
        return FALSE;
    const Point3 value = GetValue(index, 0);
    if (!ReplaceReference(index, control))
        return FALSE;
    if (control && preserveValue) {
        // Taking the value over makes no key, even in animate mode.
        SuspendAnimate();
        SetValue(index, 0, value);
        ResumeAnimate();
    }
    NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    return TRUE;
}

void ParamBlock::RemoveController(int index)
{
    if (!GetController(index))
        return;
    m_values[static_cast<size_t>(index)] = GetValue(index, 0);
    DeleteReference(index);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
}

Point3 ParamBlock::GetValue(int index, TimeValue t)
{
    if (!Valid(index))
        return Point3(0.0f, 0.0f, 0.0f);
    Control* control = GetController(index);
    if (!control)
        return m_values[static_cast<size_t>(index)];
    Interval valid = FOREVER;
    if (IsPointType(ParamType(index))) {
        Point3 p;
        control->GetValue(t, &p, valid, CTRL_ABSOLUTE);
        return p;
    }
    float f = 0.0f;
    control->GetValue(t, &f, valid, CTRL_ABSOLUTE);
    return Point3(f, 0.0f, 0.0f);
}

void ParamBlock::SetValue(int index, TimeValue t, const Point3& value)
{
    if (!Valid(index))
        return;
    Control* control = GetController(index);
    if (!control) {
        m_values[static_cast<size_t>(index)] = value;
    } else if (IsPointType(ParamType(index))) {
        Point3 p = value;
        control->SetValue(t, &p);
    } else {
        float f = value.x;
        control->SetValue(t, &f);
    }
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

RefResult ParamBlock::NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage)
{
    return REF_SUCCEED;
}

RefTargetHandle ParamBlock::Clone(RemapDir& remap)
{
    auto* copy = new ParamBlock(m_desc);
    copy->m_values = m_values;
    for (int i = 0; i < NumParams(); ++i) {
        if (Control* control = GetController(i))
            copy->ReplaceReference(i, remap.CloneRef(control));
    }
    BaseClone(this, copy, remap);
    return copy;
}
