#include <orvane/Animatable.h>

void* Animatable::GetInterface(ULONG)
{
    return nullptr;
}

void Animatable::GetClassName(CStr&) {}

Class_ID Animatable::ClassID()
{
    return Class_ID(0, 0);
}

Animatable::~Animatable() = default;

void Animatable::DeleteThis()
{
    delete this;
}

Animatable* Animatable::SubAnim(int)
{
    return nullptr;
}

CStr Animatable::SubAnimName(int)
{
    return CStr();
}

BOOL Animatable::AssignController(Animatable*, int)
{
    return FALSE;
}

BOOL Animatable::CanAssignController(int)
{
    return FALSE;
}

BOOL Animatable::CanDeleteSubAnim(int)
{
    return FALSE;
}

void Animatable::DeleteSubAnim(int) {}

int Animatable::NumSubs()
{
    return 0;
}

int Animatable::SubNumToRefNum(int)
{
    return -1;
}

int Animatable::NumChildren()
{
    return 0;
}

const char* Animatable::NodeName()
{
    return "";
}

Interval Animatable::GetTimeRange(DWORD)
{
    return NEVER;
}

BOOL Animatable::IsAnimated()
{
    return FALSE;
}

void Animatable::MapKeys(TimeMap*, DWORD) {}

BaseInterface* Animatable::GetInterface(Interface_ID)
{
    return nullptr;
}

void Animatable::ReleaseInterface(ULONG, void*) {}

void Animatable::RescaleWorldUnits(float) {}

int Animatable::RenderBegin(TimeValue, ULONG)
{
    return 0;
}

int Animatable::RenderEnd(TimeValue)
{
    return 0;
}

ParamDimension* Animatable::GetParamDimension(int)
{
    return nullptr;
}

BOOL Animatable::GetNextKeyTime(TimeValue, DWORD, TimeValue&)
{
    return FALSE;
}

void Animatable::MouseCycleStarted(TimeValue) {}

void Animatable::MouseCycleCompleted(TimeValue) {}

int Animatable::NumKeys()
{
    return -1;
}

void Animatable::FreeCaches() {}
