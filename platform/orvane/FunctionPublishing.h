// Function publishing: interfaces whose functions, properties and
// enumerations are described by a descriptor so that the scripting engine
// can call them by id or by name.
//
// BaseInterface carries the 29 fixed positions every published interface
// starts with (the application interface and the action manager inherit
// them); their order is part of the plug-in ABI.  No virtual destructor.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

#include <baskel/CStr.h>

#include <cstdarg>
#include <string>
#include <vector>

class FPInterfaceDesc;
class FPValue;
class FPParams;
class ClassDesc;
class ReferenceTarget;
class Animatable;
class INode;

typedef int FunctionID;
const FunctionID FP_NO_FUNCTION = -1;

// Dispatch status.
const int FPS_OK = 1;
const int FPS_NO_SUCH_FUNCTION = -1;

// Descriptor flags.
const USHORT FP_MIXIN = 2;
const USHORT FP_CORE = 4;

const Interface_ID FPINTERFACE_ID(0, 1);
const Interface_ID FPMIXININTERFACE_ID(0, 2);
const Interface_ID FPINTERFACEDESC_ID(0, 4);

class ORVANE_API BaseInterface {
  public:
    virtual void FPNoOp0() {}
    virtual BaseInterface* GetInterface(Interface_ID id);
    virtual void FPNoOp2() {}
    virtual Interface_ID GetInterfaceID();
    virtual int FPReturnZero4() { return 0; }
    virtual void FPNoOp5(void*) {}
    virtual void FPNoOp6(void*) {}
    virtual BaseInterface* FPGetSelf7() { return this; }
    // Called by an owning InterfaceServer when it lets the interface go.
    virtual void ReleaseInterface() {}
    virtual void FPNoOp9() {}
    virtual int FPReturnZero10(void*) { return 0; }
    virtual int DispatchFunction(FunctionID fid, TimeValue t, FPValue& result, FPParams* params);
    virtual FPInterfaceDesc* GetDescriptor();
    virtual int Invoke(FunctionID fid, FPValue& result, FPParams* params);
    virtual int Invoke(FunctionID fid, TimeValue t, FPValue& result, FPParams* params);
    virtual int Invoke(FunctionID fid, FPParams* params);
    virtual int Invoke(FunctionID fid, TimeValue t, FPParams* params);
    virtual FunctionID FindFn(const char* name);
    virtual BOOL IsEnabled(FunctionID fid);
    virtual BOOL IsChecked(FunctionID fid);
    virtual BOOL IsVisible(FunctionID fid);
    virtual FunctionID GetIsEnabled(FunctionID fid);
    virtual FunctionID GetIsChecked(FunctionID fid);
    virtual FunctionID GetIsVisible(FunctionID fid);
    virtual ULONG GetDescriptorWordA();
    virtual void EnableActions(BOOL onOff);
    virtual void ClearDefaultRedrawHandler() {}
    virtual HINSTANCE HInstance();
    virtual const char* GetRsrcString(INT_PTR id);

  protected:
    ~BaseInterface() = default;
};

// ---- value type codes ----
typedef int ParamType2;

const ParamType2 TYPE_UNSPECIFIED = -1; // an unset value
const ParamType2 TYPE_FLOAT = 0;
const ParamType2 TYPE_INT = 1;
const ParamType2 TYPE_POINT3 = 3;
const ParamType2 TYPE_BOOL = 4; // held in an int
const ParamType2 TYPE_STRING = 8;
const ParamType2 TYPE_FILENAME = 9;
const ParamType2 TYPE_TIMEVALUE = 12;
const ParamType2 TYPE_MTL = 14;
const ParamType2 TYPE_INODE = 17;
const ParamType2 TYPE_REFTARG = 18;
const ParamType2 TYPE_INDEX = 19; // 1-based in scripts, 0-based here
const ParamType2 TYPE_MATRIX3 = 20;
const ParamType2 TYPE_ENUM = 22; // the enumeration id follows the type
const ParamType2 TYPE_VOID = 23;
const ParamType2 TYPE_TSTR_BV = 35;
const ParamType2 TYPE_INTERFACE = 37;
const ParamType2 TYPE_NAME = 39;
const ParamType2 TYPE_FPVALUE = 41;
const ParamType2 TYPE_VALUE = 42; // a scripting-engine value
const ParamType2 TYPE_DWORD = 43;
const ParamType2 TYPE_bool = 44; // one byte
const ParamType2 TYPE_TAB = 0x800;
const ParamType2 TYPE_BY_REF = 0x1000;
const ParamType2 TYPE_BY_VAL = 0x2000;
const ParamType2 TYPE_MODIFIERS = TYPE_TAB | TYPE_BY_REF | TYPE_BY_VAL;

// A scripting-engine value (TYPE_VALUE) as the core hands one out: the
// track a track view picked, which the engine turns into a value of its
// own.  Members stay pointer-sized on both targets.
struct FPTrackPick {
    Animatable* anim = nullptr;
    Animatable* client = nullptr;
    INT_PTR subNum = 0;
};

inline ParamType2 BaseParamType(ParamType2 t)
{
    return t < 0 ? t : (t & ~TYPE_MODIFIERS);
}

// ---- descriptor variable-argument tags ----
const DWORD f_inOut = 0xC000000F;         // followed by FPP_IN_PARAM or FPP_OUT_PARAM
const DWORD f_keyArgDefault = 0xC0000010; // followed by the default value
const DWORD f_validator = 0xC0000011;     // after a property's type: an FPValidator*
const DWORD p_end = 0xC0000400;
const DWORD properties = 0xC0000401;
const DWORD enums = 0xC0000402;

const DWORD FPP_IN_PARAM = 4;
const DWORD FPP_OUT_PARAM = 8;
const DWORD FPP_KEYARG = 0x10;

// Function flags.
const DWORD FP_ACTION = 1;
const DWORD FP_VAR_ARGS = 2; // no parameter list: the script's arguments as they come

// A typed value.  Texts of by-value strings (and by-value points and
// matrices) are owned; every other pointer belongs to the caller.
class ORVANE_API FPValue {
  public:
    FPValue() : type(TYPE_UNSPECIFIED), ptr(nullptr) {}
    FPValue(const FPValue& other) { *this = other; }
    FPValue& operator=(const FPValue& other);

    // Loads a value of the given type from the argument list: float (passed
    // as double), ints, or a pointer; strings by value are copied.
    void Load(ParamType2 type, ...);
    void LoadVa(ParamType2 type, va_list ap);
    bool IsUnset() const { return type == TYPE_UNSPECIFIED; }

    // Converting readers: numbers convert between int and float, the rest
    // answer a neutral value when the type does not fit.
    int AsInt() const;
    float AsFloat() const;
    const char* AsString() const;
    void* AsPointer() const;

    ParamType2 type;
    union {
        float f;
        int i;
        DWORD d;
        bool b;
        void* ptr;
        const char* s;
        ReferenceTarget* r;
        INode* n;
        BaseInterface* fpi;
        const float* p3;
    };

  private:
    void Own();

    std::string m_text;
    float m_inline[13] = {};
};

ORVANE_API void LoadFPValueVarArgs(FPValue& value, ParamType2 type, ...);

// Positional parameters, then keyword parameters in their declared order.
class ORVANE_API FPParams {
  public:
    FPParams() = default;
    int Count() const { return static_cast<int>(params.size()); }
    void Add(const FPValue& v) { params.push_back(v); }
    std::vector<FPValue> params;
};

// The i-th parameter; an unset value (after an assertion) when missing.
ORVANE_API const FPValue& FPParamsGetValue(const FPParams* params, int i);

class ORVANE_API FPParamDef {
  public:
    std::string internal_name;
    int description = 0;
    ParamType2 type = TYPE_VOID;
    int enumID = -1;
    DWORD flags = 0;
    FPValue defaultValue;
};

class ORVANE_API FPFunctionDef {
  public:
    FunctionID ID = FP_NO_FUNCTION;
    std::string internal_name;
    int description = 0;
    ParamType2 result_type = TYPE_VOID;
    int enumID = -1;
    DWORD flags = 0;
    int keyparam_count = 0;
    std::vector<FPParamDef> params;
};

class FPInterface;

// Checks a value before a property setter gets it.  A refusal fills `msg`
// (the owner's resource string); Invoke then throws a KivException with it
// and the setter is not called.
class FPValidator {
  public:
    virtual bool Validate(FPInterface* fpi, FunctionID fid, int paramNum, FPValue& val, CStr& msg) = 0;

  protected:
    ~FPValidator() = default;
};

class ORVANE_API FPPropDef {
  public:
    FunctionID getter_ID = FP_NO_FUNCTION;
    FunctionID setter_ID = FP_NO_FUNCTION; // -1: read-only
    std::string internal_name;
    int description = 0;
    ParamType2 prop_type = TYPE_VOID;
    int enumID = -1;
    FPValidator* validator = nullptr; // not owned
};

class ORVANE_API FPEnum {
  public:
    int ID = -1;
    std::vector<std::pair<std::string, int>> enumeration;

    // By name (case-insensitive); false when absent.
    bool FindValue(const char* name, int* value) const;
    // The name of a value; null when absent.
    const char* FindName(int value) const;
};

// A published interface.  Its dispatch (position 11) is the interface's
// own; the core's Invoke checks the id and fills keyword defaults first.
class ORVANE_API FPInterface : public BaseInterface {
  public:
    using BaseInterface::Invoke;
    Interface_ID GetInterfaceID() override;
    int Invoke(FunctionID fid, TimeValue t, FPValue& result, FPParams* params) override;
    int Invoke(FunctionID fid, TimeValue t, FPParams* params) override;
    FunctionID FindFn(const char* name) override;

  protected:
    ~FPInterface() = default;
};

// The descriptor: functions, properties and enumerations of an interface,
// built from a variable argument list:
//   Interface_ID, internal name, description id, ClassDesc* (or null),
//   flags, then per function: id, name, description id, result type
//   (+ enumeration id when TYPE_ENUM), function flags, parameter count (none
//   with FP_VAR_ARGS, whose function has no parameter list), and
//   per parameter: name, description id, type (+ enumeration id), then the
//   optional tags f_inOut + FPP_IN_PARAM/FPP_OUT_PARAM and f_keyArgDefault +
//   default value; then optionally `properties` followed per property by
//   getter id, setter id (-1 read-only), name, description id, type
//   (+ enumeration id); then optionally `enums` followed per enumeration by
//   its id, the number of entries and {name, value} pairs; `p_end` ends.
// A descriptor with FP_CORE registers itself as a core interface.  Core
// interfaces are usually the descriptor itself (a static object).
class ORVANE_API FPInterfaceDesc : public FPInterface {
  public:
    FPInterfaceDesc();
    FPInterfaceDesc(Interface_ID id, const char* internalName, int descriptionId, ClassDesc* cd, USHORT flags, ...);
    ~FPInterfaceDesc();
    FPInterfaceDesc(const FPInterfaceDesc&) = delete;
    FPInterfaceDesc& operator=(const FPInterfaceDesc&) = delete;

    void load_descriptor(Interface_ID id, const char* internalName, int descriptionId, ClassDesc* cd, USHORT flags,
                         ...);
    void LoadDescriptorVa(Interface_ID id, const char* internalName, int descriptionId, ClassDesc* cd, USHORT flags,
                          va_list ap);

    FPInterfaceDesc* GetDescriptor() override { return this; }
    Interface_ID GetInterfaceID() override { return ID; }
    ULONG GetDescriptorWordA() override { return flags; }

    FPFunctionDef* GetFnDef(FunctionID fid);
    FPFunctionDef* GetFnDef(const char* name);
    FPPropDef* GetPropDef(const char* name);
    // The property whose getter or setter has the id.
    FPPropDef* GetPropDefByFn(FunctionID fid);
    FPEnum* GetEnum(int enumID);

    Interface_ID ID;
    std::string internal_name;
    int description = 0;
    ClassDesc* cd = nullptr;
    USHORT flags = 0;
    std::vector<FPFunctionDef> functions;
    std::vector<FPPropDef> props;
    std::vector<FPEnum> enumerations;
};

// Sets a descriptor's header without a list (descriptors filled in code);
// registers it as a core interface with FP_CORE, and with the class
// descriptor's interfaces with FP_MIXIN and a class descriptor.
ORVANE_API void InitFPInterfaceDescBase(FPInterfaceDesc* desc, Interface_ID id, const char* internalName,
                                        int descriptionId, ClassDesc* cd, USHORT flags);

// Listeners of a mixin interface, told when the object that publishes it
// goes.
class FPMixinInterface;
class FPInterfaceCallback {
  public:
    virtual void InterfaceDeleted(FPMixinInterface* fpi) = 0;

  protected:
    ~FPInterfaceCallback() = default;
};

// An interface published on objects (descriptor flag FP_MIXIN): the object
// derives from it and answers it through GetInterface(Interface_ID).
class ORVANE_API FPMixinInterface : public FPInterface {
  public:
    FPMixinInterface() = default;
    FPMixinInterface(const FPMixinInterface&) = delete;
    FPMixinInterface& operator=(const FPMixinInterface&) = delete;

    // The shared lookup: this interface for its own id and the mixin id.
    BaseInterface* GetInterface(Interface_ID id) override;
    void RegisterNotifyCallback(FPInterfaceCallback* cb);
    void UnRegisterNotifyCallback(FPInterfaceCallback* cb);

  protected:
    ~FPMixinInterface();

  private:
    std::vector<FPInterfaceCallback*> m_callbacks;
};

// The lookup objects use for the mixins they publish: `mixin` when `id`
// names it, else null.
ORVANE_API BaseInterface* MixinGetInterface(FPMixinInterface* mixin, Interface_ID id);

// ---- descriptors by id ----
// Every descriptor loaded (core, mixin or neither) until it is destroyed.
ORVANE_API FPInterfaceDesc* GetFPInterfaceDesc(Interface_ID id);
// The mixin descriptors a class descriptor publishes, in load order.
ORVANE_API int NumClassInterfaces(ClassDesc* cd);
ORVANE_API FPInterfaceDesc* GetClassInterfaceAt(ClassDesc* cd, int i);
ORVANE_API FPInterfaceDesc* GetClassInterface(ClassDesc* cd, Interface_ID id);

// ---- the core-interface registry ----
// Safe during static initialisation of any module.  A second interface
// with an id already registered is refused.
ORVANE_API BOOL RegisterCOREInterface(FPInterface* fpi);
ORVANE_API void UnregisterCOREInterface(FPInterface* fpi);
ORVANE_API FPInterface* GetCOREInterface(Interface_ID id);
ORVANE_API int NumCOREInterfaces();
ORVANE_API FPInterface* GetCOREInterfaceAt(int i);
// By the descriptor's internal name (case-insensitive), for the scripting
// engine.
ORVANE_API FPInterface* FindCOREInterfaceByName(const char* name);

// Thrown by published functions towards the scripting engine.
class KivException {
  public:
    KivException(const char* text, int code = 0) : message(text), errorCode(code) {}
    CStr message;
    int errorCode;
};
