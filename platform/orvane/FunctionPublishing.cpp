#include <orvane/FunctionPublishing.h>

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

int BaseInterface::Invoke(FunctionID fid, FPValue& result, FPParams* params)
{
    return Invoke(fid, 0, result, params);
}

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
    FPValue* unused = nullptr;
    (void)unused;
    (void)fid;
    (void)t;
    (void)params;
    return FPS_NO_SUCH_FUNCTION;
}
