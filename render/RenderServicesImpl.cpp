#include <render/RenderServicesImpl.h>

#include <render/RenderDialog.h>
#include <render/RenderGlobals.h>

namespace {

RenderServicesImpl s_renderServices;

} // namespace

void RenderServicesImpl::SetCurrentRenderMode(int mode)
{
    RenderDialogSetMode(mode);
}

RenderOutputSettings RenderServicesImpl::GetCurrentRenderSettings()
{
    const RenderSettings& settings = GetRenderDialog().GetCurrentRenderSettings();
    RenderOutputSettings output;
    output.width = settings.m_width;
    output.height = settings.m_height;
    output.pixelAspect = settings.m_pixelAspect;
    return output;
}

IOResult RenderServicesImpl::SaveRenderGlobals(ISave* isave)
{
    return SaveRenderGlobalsChunks(isave);
}

IOResult RenderServicesImpl::LoadRenderGlobals(ILoad* iload)
{
    return LoadRenderGlobalsChunks(iload);
}

void RenderServicesImpl::ResetCurrentRenderSettings()
{
    GetRenderDialog().GetCurrentRenderSettings().FullReset();
}

void InstallRenderSubsystem()
{
    InstallRenderServices(&s_renderServices);
}

void ShutdownRenderSubsystem()
{
    InstallRenderServices(nullptr);
    FreeRenderDialog();
}
