#include <zirod/MtlBrowserLibraryOps.h>

#include <zirod/MtlBrowser.h>
#include <zirod/SceneMaterials.h>
#include <zirod/SceneOps.h>

#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <orvane/builtin/MtlLib.h>

#include <string>

namespace {

constexpr int kLibraryClashDialog = 199;

} // namespace

void AddMtlToLibrary(MtlBrowser* browser, MtlBase* mtl)
{
    if (!mtl || !ZirodEnsureMtlNamed(mtl, nullptr))
        return;
    MtlBaseLib* library = GetTheMaterialLibrary();
    if (!library)
        return;
    int choice = 0; // every add starts on replace
    for (;;) {
        const int found = library->FindMtlByName(mtl->GetName().data());
        if (found < 0) {
            library->Add(mtl);
            const char* file = GetMatLibNameBuffer();
            if (file && *file) {
                MakeMtlStamp(mtl, 0);
                SaveMatLibCommand(GetAppShellServices().GetAppMainWindow());
            }
            break;
        }
        std::string name = mtl->GetName().data();
        if (!ZirodAskNameClash(kLibraryClashDialog, choice, name)) {
            // The drop may be a slot's or the scene's own material, dragged
            // in as an instance: deleting it then would leave them dangling.
            if (!mtl->HasDependents()) {
                mtl->DeleteAllRefsFromMe();
                mtl->DeleteThis();
            }
            return;
        }
        if (choice) {
            mtl->SetName(name.c_str());
            continue;
        }
        library->ReplaceReference(found, mtl);
        break;
    }
    if (browser && browser->Source() == kBrowseLibrary)
        browser->MarkStale();
}
