#include "Viewra.h"

#include <baskel/DebugPrint.h>

// FIXME: the viewer window is not built yet.  Creation answers null, the
// neutral "no viewer", and says so once in the debug output.
extern "C" VIEWRA_API IKivBitmapViewer* __cdecl CreateIKivBitmapViewer(Bitmap*, int)
{
    static bool s_logged = false;
    if (!s_logged) {
        s_logged = true;
        DebugPrint("Viewra: CreateIKivBitmapViewer has no viewer yet\n");
    }
    return nullptr;
}

extern "C" VIEWRA_API void __cdecl ReleaseIKivBitmapViewer(IKivBitmapViewer*) {}
