#include "BaseNode.h"

void BaseNode::GetUserPropText(CStr& text)
{
    (void)text;
}

void BaseNode::SetUserPropText(const char* text)
{
    (void)text;
}

BOOL BaseNode::ReadUserPropString(const char* key, CStr& value)
{
    (void)key;
    (void)value;
    return 0;
}

BOOL BaseNode::ReadUserPropInt(const char* key, int& value)
{
    (void)key;
    (void)value;
    return 0;
}

BOOL BaseNode::ReadUserPropFloat(const char* key, float& value)
{
    (void)key;
    (void)value;
    return 0;
}

BOOL BaseNode::ReadUserPropBool(const char* key, BOOL& value)
{
    (void)key;
    (void)value;
    return 0;
}

void BaseNode::WriteUserPropString(const char* key, const char* value)
{
    (void)key;
    (void)value;
}

void BaseNode::WriteUserPropInt(const char* key, int value)
{
    (void)key;
    (void)value;
}

void BaseNode::WriteUserPropFloat(const char* key, float value)
{
    (void)key;
    (void)value;
}

void BaseNode::WriteUserPropBool(const char* key, BOOL value)
{
    (void)key;
    (void)value;
}

BOOL BaseNode::HasUserProp(const char* key)
{
    (void)key;
    return 0;
}
