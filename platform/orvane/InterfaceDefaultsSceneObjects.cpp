// Neutral bodies of the application interface: scene-wide objects and services.
#include <orvane/Interface.h>

// Covers scene-wide queries: view layout, node lookup, environment, lighting, atmospherics,
// effects, sound, managers and named selection sets. Nothing is stored or looked up, so lookups
// return nullptr, counts return 0 and setters leave later reads unchanged. Colours are the
// exception to the zero-or-null pattern, because a Point3 has to be built: viewport, background
// and ambient are all zeros, while the light tint is all ones. Output references are left
// unwritten.
DWORD Interface::GetHideByCategoryMask()
{
    return 0;
}

void Interface::SetHideByCategoryMask(DWORD) {}

int Interface::GetViewLayoutCode()
{
    return 0;
}

void Interface::SetViewLayoutCode(int) {}

BOOL Interface::IsSingleViewShown()
{
    return 0;
}

void Interface::SetSingleViewShown(BOOL) {}

void Interface::ViewportZoomExtents(BOOL, BOOL) {}

int Interface::ZoomToBounds(BOOL, Box3&)
{
    return 0;
}

// The box is not reset or enlarged. A caller that reads it afterwards must have initialised it
// beforehand.
int Interface::GetSelectionBoundingBox(TimeValue, Box3&)
{
    return 0;
}

// The name is not compared with anything, so even a name that exists in the scene yields nullptr.
// Lookups by handle and by short ID answer the same way.
INode* Interface::GetINodeByName(const char*)
{
    return nullptr;
}

INode* Interface::getNodeByHandle(ULONG)
{
    return nullptr;
}

INode* Interface::GetINodeByShortID(ULONG)
{
    return nullptr;
}

void Interface::ExecuteMainCommand(int) {}

NameMaker* Interface::CreateNameMaker(BOOL)
{
    return nullptr;
}

void Interface::SetViewportBGColor(const Point3&) {}

Point3 Interface::GetViewportBGColor()
{
    return Point3(0.0f, 0.0f, 0.0f);
}

Texmap* Interface::GetEnvironmentMap()
{
    return nullptr;
}

int Interface::SetEnvironmentMap(Texmap*)
{
    return 0;
}

BOOL Interface::GetUseEnvironmentMap()
{
    return 0;
}

int Interface::SetUseEnvironmentMap(BOOL)
{
    return 0;
}

// The Interval is not narrowed or set, although the colour is returned. A caller that uses it as
// the validity of the result keeps the range it passed in.
Point3 Interface::GetBackGround(TimeValue, Interval&)
{
    return Point3(0.0f, 0.0f, 0.0f);
}

int Interface::SetBackGround(TimeValue, const Point3&)
{
    return 0;
}

Control* Interface::GetBackGroundController()
{
    return nullptr;
}

int Interface::SetBackGroundController(Control*)
{
    return 0;
}

Point3 Interface::GetAmbient(TimeValue, Interval&)
{
    return Point3(0.0f, 0.0f, 0.0f);
}

int Interface::SetAmbient(TimeValue, const Point3&)
{
    return 0;
}

Control* Interface::GetAmbientController()
{
    return nullptr;
}

int Interface::SetAmbientController(Control*)
{
    return 0;
}

// Returns 0 as a float, and SetLightLevel does not change that. Multiplying a light by this level
// gives 0, unlike the tint, which multiplies by one.
float Interface::GetLightLevel(TimeValue, Interval&)
{
    return 0;
}

int Interface::SetLightLevel(TimeValue, float)
{
    return 0;
}

Control* Interface::GetLightLevelController()
{
    return nullptr;
}

int Interface::SetLightLevelController(Control*)
{
    return 0;
}

int Interface::NumAtmospheric()
{
    return 0;
}

Atmospheric* Interface::GetAtmospheric(int)
{
    return nullptr;
}

int Interface::SetAtmospheric(int, Atmospheric*)
{
    return 0;
}

// The pointer is not stored, so ownership does not move here and NumAtmospheric stays 0 after the
// call.
int Interface::AddAtmosphere(Atmospheric*)
{
    return 0;
}

int Interface::DeleteAtmosphere(int)
{
    return 0;
}

int Interface::EditAtmosphere(Atmospheric*, INT_PTR)
{
    return 0;
}

int Interface::NumEffects()
{
    return 0;
}

Effect* Interface::GetEffect(int)
{
    return nullptr;
}

int Interface::SetEffect(int, Effect*)
{
    return 0;
}

int Interface::AddEffect(Effect*)
{
    return 0;
}

int Interface::DeleteEffect(int)
{
    return 0;
}

int Interface::EditEffect(Effect*, INT_PTR)
{
    return 0;
}

// Returns 1 in each component, the neutral factor for multiplication: a light of (0.5, 0.2, 0.8)
// times this tint keeps its value. Zeros like those of GetAmbient would turn it black.
Point3 Interface::GetLightTint(TimeValue, Interval&)
{
    return Point3(1.0f, 1.0f, 1.0f);
}

int Interface::SetLightTint(TimeValue, const Point3&)
{
    return 0;
}

Control* Interface::GetLightTintController()
{
    return nullptr;
}

int Interface::SetLightTintController(Control*)
{
    return 0;
}

SoundObj* Interface::GetSceneSoundObject()
{
    return nullptr;
}

int Interface::SetSoundObject(SoundObj*)
{
    return 0;
}

OsnapManager* Interface::GetOsnapManager()
{
    return nullptr;
}

MouseManager* Interface::GetMouseManager()
{
    return nullptr;
}

void Interface::InvalidateOsnapdraw() {}

MtlBaseLib* Interface::GetCurrentMaterialLibrary()
{
    return nullptr;
}

BOOL Interface::IsBatchMode()
{
    return 0;
}

// Takes no argument and records nothing, so IsBatchMode continues to return 0.
void Interface::SetBatchMode() {}

LogSys* Interface::GetLogObject()
{
    return nullptr;
}

DllDir* Interface::GetDllDir()
{
    return nullptr;
}

int Interface::ExecuteInterfaceCommand(int, void*, void*, void*, int, int, int)
{
    return 0;
}

BaseInterface* Interface::GetServiceInterface(ULONG)
{
    return nullptr;
}

ReferenceTarget* Interface::GetScene()
{
    return nullptr;
}

INode* Interface::GetParticleViewTrackNode()
{
    return nullptr;
}

void Interface::SceneRenderEnd() {}

DllDir* Interface::GetPlugInDirectory()
{
    return nullptr;
}

// The callback is not invoked even once, so a caller collecting names through it ends up with an
// empty collection if it began with one.
void Interface::EnumSceneAuxFiles(NameEnumCallback&, DWORD) {}

int Interface::RenderTexmap(Texmap*, Bitmap*, int, int, int, int)
{
    return 0;
}

int Interface::GetNumNamedSelSets()
{
    return 0;
}

const char* Interface::GetNamedSelSetName(int)
{
    return nullptr;
}

int Interface::GetNamedSelSetItemCount(int)
{
    return 0;
}

INode* Interface::GetNamedSelSetItem(int, int)
{
    return nullptr;
}

void Interface::AddNewNamedSelSet(INodeTab&, const char*) {}

int Interface::RemoveNamedSelSet(const char*)
{
    return 0;
}

void Interface::ReplaceNamedSelSet(INodeTab&, int) {}

// The table is neither cleared nor filled. Nodes left over from an earlier use stay in it and
// could be mistaken for members of the set.
void Interface::GetNamedSelSetNodes(INodeTab&, int) {}

void Interface::AssignNewNameMap(Texmap*) {}

void Interface::AssignNewNameMtl(Mtl*) {}

void Interface::RescaleScene(float, BOOL) {}

// SnapInfo is left unwritten and the pointer is not dereferenced. Callers should check for the 0
// result before reading the structure.
BOOL Interface::GetSnapSettings(SnapInfo*)
{
    return 0;
}
