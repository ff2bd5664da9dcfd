/*
 * Holds the program's single key routing state, built on first use.
 */
#include <app/KeyRouting.h>

KeyRouting& GetKeyRouting()
{
    static KeyRouting routing;
    return routing;
}
