/*
 * Carries calls by function id from a caller to an interface's own DispatchFunction. BaseInterface
 * supplies neutral defaults, and its shorter Invoke forms funnel into the one taking a time and a
 * result. FPInterface overrides that form: it looks the id up in the descriptor, runs a property's
 * validator or fills in keyword defaults, dispatches, and copies parameters back. Arguments and
 * results travel as FPValue, a type code with a union, which keeps its own copy of by-value texts,
 * points and matrices. Mixin interfaces add lookup by id and a list of listeners told on
 * destruction.
 */
#include <orvane/FunctionPublishing.h>

#include "intern/CoreAssert.h"

#include <algorithm>
#include <cstring>

// Knows just the three general ids and does not compare the interface's own id; FPMixinInterface
// overrides this with a lookup that does.
BaseInterface* BaseInterface::GetInterface(Interface_ID id)
{
    if (id == FPINTERFACEDESC_ID || id == FPMIXININTERFACE_ID || id == FPINTERFACE_ID)
        return this;
    return nullptr;
}

Interface_ID BaseInterface::GetInterfaceID()
{
    return Interface_ID(0xFFFFFFFF, 0xFFFFFFFF);
}

int BaseInterface::DispatchFunction(FunctionID, TimeValue, FPValue&, FPParams*)
{
    return FPS_NO_SUCH_FUNCTION;
}

FPInterfaceDesc* BaseInterface::GetDescriptor()
{
    return nullptr;
}

// Forwards through the virtual overload with time 0, so a class that overrides the timed forms, as
// FPInterface does, also changes what the untimed ones do.
int BaseInterface::Invoke(FunctionID fid, FPValue& result, FPParams* params)
{
    return Invoke(fid, 0, result, params);
}

// Dispatches directly, with no check of the id and no defaults filled in; FPInterface's override
// adds both.
int BaseInterface::Invoke(FunctionID fid, TimeValue t, FPValue& result, FPParams* params)
{
    return DispatchFunction(fid, t, result, params);
}

int BaseInterface::Invoke(FunctionID fid, FPParams* params)
{
    return Invoke(fid, 0, params);
}

FunctionID BaseInterface::FindFn(const char*)
{
    return FP_NO_FUNCTION;
}

BOOL BaseInterface::IsEnabled(FunctionID)
{
    return TRUE;
}

BOOL BaseInterface::IsChecked(FunctionID)
{
    return FALSE;
}

BOOL BaseInterface::IsVisible(FunctionID)
{
    return TRUE;
}

// FP_NO_FUNCTION says there is no function to ask for this state. The same answer is given for the
// checked and visible states below.
FunctionID BaseInterface::GetIsEnabled(FunctionID)
{
    return FP_NO_FUNCTION;
}

FunctionID BaseInterface::GetIsChecked(FunctionID)
{
    return FP_NO_FUNCTION;
}

FunctionID BaseInterface::GetIsVisible(FunctionID)
{
    return FP_NO_FUNCTION;
}

ULONG BaseInterface::GetDescriptorWordA()
{
    return 0;
}

void BaseInterface::EnableActions(BOOL) {}

HINSTANCE BaseInterface::HInstance()
{
    return nullptr;
}

const char* BaseInterface::GetRsrcString(INT_PTR)
{
    return "";
}

int BaseInterface::Invoke(FunctionID fid, TimeValue t, FPParams* params)
{
    FPValue ignored;
    return Invoke(fid, t, ignored, params);
}

// ---- FPValue ----

FPValue& FPValue::operator=(const FPValue& other)
{
    if (this == &other)
        return *this;
    type = other.type;
    ptr = other.ptr; // the whole union: a pointer is its widest member
    m_text = other.m_text;
    std::memcpy(m_inline, other.m_inline, sizeof(m_inline));
    // After the plain copy, ptr may still point into the other value's own storage and would
    // dangle once that value is destroyed or changed. It is moved to this value's matching buffer;
    // a pointer to anything else is shared as it is.
    if (other.ptr == other.m_text.c_str())
        s = m_text.c_str();
    else if (other.ptr == other.m_inline)
        p3 = m_inline;
    return *this;
}

void FPValue::Load(ParamType2 t, ...)
{
    va_list ap;
    va_start(ap, t);
    LoadVa(t, ap);
    va_end(ap);
}

void FPValue::LoadVa(ParamType2 t, va_list ap)
{
    type = t;
    // Clears the whole union first, so a narrower member such as i or b leaves no old bytes beside
    // it.
    ptr = nullptr;
    switch (BaseParamType(t) | (t & TYPE_TAB)) {
    case TYPE_FLOAT:
        // Variable arguments promote float to double and bool to int, so both are fetched in the
        // promoted type and narrowed here.
        f = static_cast<float>(va_arg(ap, double));
        break;
    case TYPE_INT:
    case TYPE_BOOL:
    case TYPE_TIMEVALUE:
    case TYPE_INDEX:
    case TYPE_ENUM:
        i = va_arg(ap, int);
        break;
    case TYPE_DWORD:
        d = va_arg(ap, DWORD);
        break;
    case TYPE_bool:
        b = va_arg(ap, int) != 0;
        break;
    case TYPE_VOID:
    case TYPE_UNSPECIFIED:
        break;
    default:
        // Tables also end up here, since TYPE_TAB is kept in the switch value: TYPE_INT with
        // TYPE_TAB is 0x801 and matches none of the cases above.
        ptr = va_arg(ap, void*);
        break;
    }
    // Must follow the switch, because it copies from the pointer just stored and then redirects
    // that pointer to the copy.
    Own();
}

// By-value texts, points and matrices are copied into the value.
void FPValue::Own()
{
    ParamType2 base = BaseParamType(type);
    bool byValue = (type & TYPE_BY_VAL) != 0 && (type & TYPE_TAB) == 0;
    // TYPE_TSTR_BV is by value on its own, while the other text types need TYPE_BY_VAL. Without it
    // the value keeps the caller's pointer, and the caller must keep the text alive.
    if (base == TYPE_TSTR_BV || (byValue && (base == TYPE_STRING || base == TYPE_NAME || base == TYPE_FILENAME))) {
        m_text = s ? s : "";
        s = m_text.c_str();
        return;
    }
    if (byValue && (base == TYPE_POINT3 || base == TYPE_MATRIX3)) {
        // A point fills the first 3 floats of m_inline and a matrix all 13, so m_inline may not be
        // made smaller.
        size_t floats = base == TYPE_POINT3 ? 3 : 13;
        if (ptr)
            std::memcpy(m_inline, ptr, floats * sizeof(float));
        p3 = m_inline;
    }
}

// Reads the union member that belongs to the type. A float is cut towards zero, so 2.9 gives 2 and
// -2.9 gives -2; a type that is not a number gives 0.
int FPValue::AsInt() const
{
    switch (BaseParamType(type)) {
    case TYPE_FLOAT:
        return static_cast<int>(f);
    case TYPE_INT:
    case TYPE_BOOL:
    case TYPE_TIMEVALUE:
    case TYPE_INDEX:
    case TYPE_ENUM:
        return i;
    case TYPE_DWORD:
        return static_cast<int>(d);
    case TYPE_bool:
        return b ? 1 : 0;
    default:
        return 0;
    }
}

// Other numbers pass through AsInt. Large ints lose precision: 16777217 becomes 16777216.
float FPValue::AsFloat() const
{
    return BaseParamType(type) == TYPE_FLOAT ? f : static_cast<float>(AsInt());
}

// The answer is never null. The text belongs to this value or to the caller who supplied it, so it
// must not be kept beyond either.
const char* FPValue::AsString() const
{
    switch (BaseParamType(type)) {
    case TYPE_STRING:
    case TYPE_FILENAME:
    case TYPE_TSTR_BV:
    case TYPE_NAME:
        return (type & TYPE_TAB) == 0 && s ? s : "";
    default:
        return "";
    }
}

// Number types answer null so that their bits are not taken for an address.
void* FPValue::AsPointer() const
{
    switch (BaseParamType(type)) {
    case TYPE_FLOAT:
    case TYPE_INT:
    case TYPE_BOOL:
    case TYPE_TIMEVALUE:
    case TYPE_INDEX:
    case TYPE_ENUM:
    case TYPE_DWORD:
    case TYPE_bool:
    case TYPE_VOID:
    case TYPE_UNSPECIFIED:
        return nullptr;
    default:
        return ptr;
    }
}

void LoadFPValueVarArgs(FPValue& value, ParamType2 type, ...)
{
    va_list ap;
    va_start(ap, type);
    value.LoadVa(type, ap);
    va_end(ap);
}

const FPValue& FPParamsGetValue(const FPParams* params, int i)
{
    // Static, so the reference returned for a missing parameter stays valid. A reference to a real
    // parameter lasts only until the list changes.
    static const FPValue unset;
    if (!ORV_CHECK(params != nullptr && i >= 0 && i < params->Count()))
        return unset;
    return params->params[i];
}

// ---- FPInterface ----

namespace {

// Throws the validator's refusal of a property setter's value.
void ValidateSetter(FPInterface* fpi, FPInterfaceDesc* desc, FunctionID fid, FPParams* params)
{
    FPPropDef* prop = desc->GetPropDefByFn(fid);
    // Only a call by the setter id with at least one parameter is checked; reading through the
    // getter passes straight on. The validator gets params[0] itself, not a copy, so a change it
    // makes reaches the setter.
    if (!prop || prop->setter_ID != fid || !prop->validator || !params || params->Count() < 1)
        return;
    CStr msg;
    if (!prop->validator->Validate(fpi, fid, 0, params->params[0], msg))
        throw KivException(msg.data());
}

} // namespace

Interface_ID FPInterface::GetInterfaceID()
{
    FPInterfaceDesc* desc = GetDescriptor();
    return desc ? desc->ID : Interface_ID(0xFFFFFFFF, 0xFFFFFFFF);
}

int FPInterface::Invoke(FunctionID fid, TimeValue t, FPValue& result, FPParams* params)
{
    FPInterfaceDesc* desc = GetDescriptor();
    FPFunctionDef* fn = desc ? desc->GetFnDef(fid) : nullptr;
    if (!fn) {
        // Properties are dispatched by their getter and setter ids.
        bool isProp = false;
        if (desc) {
            for (const FPPropDef& p : desc->props)
                isProp = isProp || p.getter_ID == fid || (p.setter_ID == fid && fid != FP_NO_FUNCTION);
        }
        // An id found among neither functions nor properties ends here, without reaching
        // DispatchFunction.
        if (!isProp)
            return FPS_NO_SUCH_FUNCTION;
        // Must precede the dispatch: a refusal throws, and the setter is then not run. Unlike a
        // function, a property gets the caller's list itself, which may be null.
        ValidateSetter(this, desc, fid, params);
        return DispatchFunction(fid, t, result, params);
    }
    // Missing keyword parameters take their defaults.
    FPParams filled;
    // Works on a copy so that the caller's list does not grow by the defaults. With null params
    // the function still receives a list.
    if (params)
        filled = *params;
    // For three declared parameters with the last a keyword, a call with two starts at k = 2 and
    // adds one default. A missing parameter that is not a keyword stops the filling, so the
    // function can receive fewer values than declared.
    for (size_t k = filled.params.size(); k < fn->params.size(); ++k) {
        if (!(fn->params[k].flags & FPP_KEYARG))
            break;
        filled.Add(fn->params[k].defaultValue);
    }
    int status = DispatchFunction(fid, t, result, &filled);
    if (params) {
        // Out parameters written by the function go back to the caller.
        for (size_t k = 0; k < params->params.size() && k < filled.params.size(); ++k)
            params->params[k] = filled.params[k];
    }
    return status;
}

int FPInterface::Invoke(FunctionID fid, TimeValue t, FPParams* params)
{
    FPValue ignored;
    return Invoke(fid, t, ignored, params);
}

// Searches the functions only, so a property's name gives FP_NO_FUNCTION.
FunctionID FPInterface::FindFn(const char* name)
{
    FPInterfaceDesc* desc = GetDescriptor();
    FPFunctionDef* fn = desc ? desc->GetFnDef(name) : nullptr;
    return fn ? fn->ID : FP_NO_FUNCTION;
}

// ---- mixin interfaces ----

BaseInterface* MixinGetInterface(FPMixinInterface* mixin, Interface_ID id)
{
    if (!mixin)
        return nullptr;
    // Callers written against the published lookup ask for the mixin part by
    // (0, 3); our own code asks by FPMIXININTERFACE_ID.
    if (id == FPMIXININTERFACE_ID || id == FPINTERFACE_ID || id == Interface_ID(0, 3))
        return mixin;
    // Apart from the general ids, the mixin answers to its descriptor's id; without a descriptor
    // nothing else matches.
    FPInterfaceDesc* desc = mixin->GetDescriptor();
    return desc && desc->ID == id ? mixin : nullptr;
}

// Does not fall back on the base lookup, so FPINTERFACEDESC_ID gives null here unless it is the
// descriptor's own id.
BaseInterface* FPMixinInterface::GetInterface(Interface_ID id)
{
    return MixinGetInterface(this, id);
}

// Null and repeated listeners are ignored, so one call to UnRegisterNotifyCallback is enough
// however often the listener was registered. The pointers are not owned.
void FPMixinInterface::RegisterNotifyCallback(FPInterfaceCallback* cb)
{
    if (cb && std::find(m_callbacks.begin(), m_callbacks.end(), cb) == m_callbacks.end())
        m_callbacks.push_back(cb);
}

void FPMixinInterface::UnRegisterNotifyCallback(FPInterfaceCallback* cb)
{
    m_callbacks.erase(std::remove(m_callbacks.begin(), m_callbacks.end(), cb), m_callbacks.end());
}

FPMixinInterface::~FPMixinInterface()
{
    // A listener may unregister itself (or another) while being told.
    while (!m_callbacks.empty()) {
        FPInterfaceCallback* cb = m_callbacks.front();
        // Removed before the call, so changes the listener makes to the list cannot upset the
        // loop. One registered during the call is told as well.
        m_callbacks.erase(m_callbacks.begin());
        // The derived object's destructor has already run, so virtual calls on this pointer reach
        // the base versions: GetDescriptor gives null and GetInterfaceID the all-ones id. A
        // listener should use the pointer just to recognise the interface.
        cb->InterfaceDeleted(this);
    }
}
