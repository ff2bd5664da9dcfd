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

#include <string>

class FPInterfaceDesc;
class FPValue;
class FPParams;
class ClassDesc;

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
