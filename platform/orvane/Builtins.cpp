/*
 * Passes each built-in class descriptor to a callback, in list order.
 */
#include <orvane/DllDir.h>

#include "intern/Builtins.h"

void RegisterBuiltinClasses(BuiltinClassCallback callback)
{
    if (!callback)
        return;
    for (ClassDesc* cd : orvane::BuiltinClassList())
        callback(cd);
}
