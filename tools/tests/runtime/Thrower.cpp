/*
 * Throws and allocates here what other modules catch and delete.
 */
#include "Thrower.h"

void ThrowFromDll(int code)
{
    throw ThrowerError("thrown in Thrower.dll", code);
}

std::string* MakeStringInDll(const char* text)
{
    return new std::string(text);
}
