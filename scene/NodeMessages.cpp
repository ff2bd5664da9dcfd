#include "BaseNode.h"

RefResult BaseNode::NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message)
{
    (void)changeInt;
    (void)target;
    (void)partID;
    (void)message;
    return REF_SUCCEED;
}

RefResult BaseNode::NotifyDependents(Interval changeInt, PartID partID, RefMessage message, SClass_ID superClassFilter, BOOL propagate, RefTargetHandle target)
{
    (void)changeInt;
    (void)partID;
    (void)message;
    (void)superClassFilter;
    (void)propagate;
    (void)target;
    return REF_SUCCEED;
}

int BaseNode::SetNodeProperty(DWORD id, void* data)
{
    (void)id;
    (void)data;
    return 0;
}

void* BaseNode::GetNodeProperty(DWORD id)
{
    (void)id;
    return nullptr;
}

BOOL BlockNodeChangeMessages = FALSE;
