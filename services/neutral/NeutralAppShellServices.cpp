/*
 * Supplies the fallback AppShellServices object, built on the first Default() call and shared
 * afterwards.
 */
#include <services/neutral/NeutralAppShellServices.h>

NeutralAppShellServices::~NeutralAppShellServices() = default;

template <> AppShellServices& ServiceSet<AppShellServices>::Default()
{
    static NeutralAppShellServices s_neutral;
    return s_neutral;
}
