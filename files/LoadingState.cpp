/*
 * Holds two process-wide switches; the loading flag is a plain value, not a count, so one zero
 * ends it.
 */
#include <files/LoadingState.h>

namespace SceneFiles {

namespace {

int s_loading = 0;
int s_loadStartupSceneOnReset = 1;

} // namespace

void SetLoadingFlag(int on)
{
    s_loading = on;
}

int IsSceneLoading()
{
    return s_loading;
}

void SetLoadStartupSceneOnReset(int on)
{
    s_loadStartupSceneOnReset = on;
}

int LoadStartupSceneOnReset()
{
    return s_loadStartupSceneOnReset;
}

} // namespace SceneFiles
