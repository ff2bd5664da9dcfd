// The application interface's positions over the scene's named selection
// sets, the files a scene depends on and zooming to the scene's extents.
#include <app/ApplicationInterface.h>

#include <app/Application.h>
#include <app/init/AppDirectories.h>

#include <scene/Scene.h>
#include <select/NamedSelSets.h>
#include <services/ModeServices.h>
#include <services/ViewportServices.h>

#include <baskel/CStr.h>
#include <orvane/INodeTab.h>
#include <pixmor/BitmapInfo.h>

#include <string>

namespace {

// EnumSceneAuxFiles flags: the active viewport's background image, and the
// files the scene's own objects use.
constexpr DWORD kAuxViewportBackground = 0x1;
constexpr DWORD kAuxSceneFiles = 0x4;

// The scene's objects report to the core's callback; the plug-in gave its own.
class AuxNamesToCaller final : public AuxFileEnumCallback {
  public:
    explicit AuxNamesToCaller(NameEnumCallback& names) : m_names(names) {}
    void RecordName(const char* name) override { m_names.RecordName(name); }

  private:
    NameEnumCallback& m_names;
};

void RecordViewportBackground(NameEnumCallback& names)
{
    Viewport* vp = GetActiveViewport();
    if (!vp)
        return;
    ViewportBkgSettings settings;
    GetViewportBkgSettings(vp, &settings);
    if (!settings.fileName || !*settings.fileName)
        return;
    char resolved[MAX_PATH];
    lstrcpynA(resolved, settings.fileName, MAX_PATH);
    Application* app = GetApplication();
    if (app && app->m_directories)
        app->m_directories->ResolveBitmapFileName(settings.fileName, resolved);
    names.RecordName(resolved);
}

// The text GetNamedSelSetName answers, valid until its next call: one
// buffer that only grows, so that it stays where it is for every name
// that fits.
constexpr size_t kNamedSetNameRoom = 256;

std::string& NamedSetNameText()
{
    static std::string s_text = [] {
        std::string text;
        text.reserve(kNamedSetNameRoom);
        return text;
    }();
    return s_text;
}

// The nodes a plug-in hands in, each as the node it stands for.
Tab<INode*> ActualNodes(INodeTab& nodes)
{
    Tab<INode*> copy;
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i] ? nodes[i]->AnswerSelf() : nullptr;
        copy.Append(1, &node);
    }
    return copy;
}

// The scene's list when `index` names one of its sets, else null (the list
// itself reports a bad index as a fault of the program).
NamedSelSetList* ListHoldingSet(int index)
{
    NamedSelSetList* list = Selection::GetNamedSelSetList();
    return list && index >= 0 && index < list->GetSetCount() ? list : nullptr;
}

} // namespace

// ---- 393: zoom extents ----

void ApplicationInterface::ViewportZoomExtents(BOOL allViews, BOOL selectedOnly)
{
    CmdZoomExtents(allViews, selectedOnly);
}

// ---- 451: the files the scene depends on ----

void ApplicationInterface::EnumSceneAuxFiles(NameEnumCallback& names, DWORD flags)
{
    if (flags & kAuxViewportBackground)
        RecordViewportBackground(names);
    if (flags & kAuxSceneFiles) {
        if (Scene* scene = ::GetScene()) {
            AuxNamesToCaller toCaller(names);
            scene->EnumAuxFiles(toCaller, flags);
        }
    }
}

// ---- 453-460: named selection sets ----

int ApplicationInterface::GetNumNamedSelSets()
{
    NamedSelSetList* list = Selection::GetNamedSelSetList();
    return list ? list->GetSetCount() : 0;
}

// An index that names no set answers an empty text.
const char* ApplicationInterface::GetNamedSelSetName(int index)
{
    std::string& text = NamedSetNameText();
    NamedSelSetList* list = ListHoldingSet(index);
    CStr name;
    if (!list || !list->GetSetName(index, name))
        text.clear();
    else
        text.assign(name.data());
    return text.c_str();
}

int ApplicationInterface::GetNamedSelSetItemCount(int index)
{
    NamedSelSetList* list = ListHoldingSet(index);
    return list ? list->GetSetNodeCount(index) : 0;
}

INode* ApplicationInterface::GetNamedSelSetItem(int index, int item)
{
    NamedSelSetList* list = ListHoldingSet(index);
    return list ? list->GetSetNode(index, item) : nullptr;
}

void ApplicationInterface::AddNewNamedSelSet(INodeTab& nodes, const char* name)
{
    NamedSelSetList* list = Selection::GetNamedSelSetList();
    if (list && name)
        list->AddSetFromTable(name, ActualNodes(nodes));
}

// 1 when a set of that name was removed.
int ApplicationInterface::RemoveNamedSelSet(const char* name)
{
    NamedSelSetList* list = Selection::GetNamedSelSetList();
    if (!list || !name || !list->FindSet(name))
        return 0;
    list->DeleteSetByName(name);
    return 1;
}

// The set comes back at the end of the list.  An index that names no set
// changes nothing: it would otherwise add a set without a name.
void ApplicationInterface::ReplaceNamedSelSet(INodeTab& nodes, int index)
{
    NamedSelSetList* list = ListHoldingSet(index);
    CStr name;
    if (!list || !list->GetSetName(index, name))
        return;
    RemoveNamedSelSet(name.data());
    AddNewNamedSelSet(nodes, name.data());
}

void ApplicationInterface::GetNamedSelSetNodes(INodeTab& nodes, int index)
{
    const int count = GetNamedSelSetItemCount(index);
    nodes.SetCount(count > 0 ? count : 0);
    for (int i = 0; i < nodes.Count(); ++i)
        nodes[i] = GetNamedSelSetItem(index, i);
}
