/*
 * Forwards each free function to the set that GetMtlEditorServices returns at that moment, so an
 * installed object must stay alive until it is replaced or null is installed.
 */
#include "MtlEditorServices.h"

namespace {

MtlEditorServices s_neutral;
MtlEditorServices* s_installed = nullptr;

} // namespace

MtlEditorServices& GetMtlEditorServices()
{
    return s_installed ? *s_installed : s_neutral;
}

void InstallMtlEditorServices(MtlEditorServices* services)
{
    s_installed = services;
}

void MtlEditorSetAnimateFlag(int animate)
{
    GetMtlEditorServices().MtlEditorSetAnimateFlag(animate);
}

void MtlEditorLoadIni()
{
    GetMtlEditorServices().MtlEditorLoadIni();
}

void MtlEditorReset(int flags)
{
    GetMtlEditorServices().MtlEditorReset(flags);
}
