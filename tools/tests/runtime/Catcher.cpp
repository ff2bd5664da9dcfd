/*
 * Catches by its type an exception thrown in another DLL.
 */
#include "Catcher.h"

#include "Thrower.h"

int CatchFromOtherDll(int code)
{
    try {
        ThrowFromDll(code);
    } catch (const ThrowerError& error) {
        return error.Code();
    }
    return -1;
}
