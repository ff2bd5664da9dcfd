// The render services' Make Preview operations.
#include <render/RenderServicesImpl.h>

#include <render/MakePreview.h>
#include <render/PreviewSettings.h>

// Passes each preview operation on to a free function of render/ and keeps no state of its own.
// The free functions bear slightly different names, so the unqualified calls reach them and not
// the methods themselves. Save and load return the IOResult they are given.
void RenderServicesImpl::MakePreview(HWND owner, HINSTANCE)
{
    RunMakePreview(owner);
}

void RenderServicesImpl::SavePreviewAs(HWND owner, int mode)
{
    RunSavePreviewAs(owner, mode);
}

void RenderServicesImpl::ResetPreviewSettings()
{
    ResetPreviewSettingsToDefaults();
}

void RenderServicesImpl::SetPreviewToggle(int on)
{
    SetPreviewGrid(on);
}

// The application interface's preview constants give a shading index.
void RenderServicesImpl::SetPreviewShadingLevel(int level)
{
    SetPreviewShadingIndex(level);
}

IOResult RenderServicesImpl::SavePreviewSettings(ISave* isave)
{
    return SavePreviewSettingsTo(isave);
}

IOResult RenderServicesImpl::LoadPreviewSettings(ILoad* iload)
{
    return LoadPreviewSettingsFrom(iload);
}
