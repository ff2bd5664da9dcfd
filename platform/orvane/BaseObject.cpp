/*
 * Supplies the neutral behaviour of a scene object without sub-objects, named selection sets or
 * pipe branches, so that a derived class overrides just the operations it supports. Counts of zero
 * go together with null or empty answers from the matching getters, and a class that overrides one
 * has to override the other. Beyond these defaults, it finds a name to show for an object, and
 * stores a separate user-given name as application data on any animatable.
 */
#include <orvane/BaseObject.h>

#include <orvane/ClassDirectory.h>
#include <orvane/DllDir.h>

#include <cstring>
#include <string>

void BaseObject::BeginEditParams(Interface*, ULONG, Animatable*) {}

void BaseObject::EndEditParams(Interface*, ULONG, Animatable*) {}

CStr BaseObject::GetObjectName()
{
    CStr name;
    GetClassName(name);
    if (name.Length() > 0)
        return name;
    // A class that gives no name of its own is shown under the name its
    // descriptor was registered with, never as an empty name.
    DllDir* dir = GetCoreDllDir();
    // The lookup needs both ids, since the entry is filed under superclass and class. A null
    // directory is tolerated.
    ClassEntry* entry = dir ? dir->ClassDir().FindClassEntry(SuperClassID(), ClassID()) : nullptr;
    const char* registered = entry ? entry->ClassName() : nullptr;
    // When neither source has a name, the empty one is returned.
    return registered ? CStr(registered) : name;
}

int BaseObject::NumSubObjTypes()
{
    return 0;
}

SubObjType* BaseObject::GetSubObjType(int)
{
    return nullptr;
}

void BaseObject::ActivateSubobjSel(int, TransformModeRecord&) {}

void BaseObject::ClearSelection(int) {}

void BaseObject::SelectAll(int) {}

void BaseObject::InvertSelection(int) {}

void BaseObject::GetSubObjectCenters(SubObjectAxisCallback*, TimeValue, INode*, ModContext*) {}

void BaseObject::GetSubObjectTMs(SubObjectAxisCallback*, TimeValue, INode*, ModContext*) {}

void BaseObject::Move(TimeValue, Matrix3&, Matrix3&, Point3&, BOOL) {}

void BaseObject::Rotate(TimeValue, Matrix3&, Matrix3&, Quat&, BOOL) {}

void BaseObject::Scale(TimeValue, Matrix3&, Matrix3&, Point3&, BOOL) {}

void BaseObject::TransformStart(TimeValue) {}

void BaseObject::TransformHoldingStart(TimeValue) {}

void BaseObject::TransformHoldingFinish(TimeValue) {}

void BaseObject::TransformFinish(TimeValue) {}

void BaseObject::TransformCancel(TimeValue) {}

BOOL BaseObject::SupportsNamedSubSels()
{
    return FALSE;
}

void BaseObject::ActivateSubSelSet(const char*) {}

void BaseObject::NewSetFromCurSel(const char*) {}

void BaseObject::RemoveSubSelSet(const char*) {}

void BaseObject::SetupNamedSelDropDown() {}

int BaseObject::NumNamedSelSets()
{
    return 0;
}

CStr BaseObject::GetNamedSelSetName(int)
{
    return CStr();
}

void BaseObject::SetNamedSelSetName(int, const char*) {}

void BaseObject::NewSetByOperator(const char*, const int*, int, int) {}

BOOL BaseObject::DependsOnTopology()
{
    return FALSE;
}

// Leaves the text argument unwritten, as the answer is yes.
BOOL BaseObject::CopesWithTopologyChange(CStr&)
{
    return TRUE;
}

void BaseObject::ShowEndResultChanged(BOOL) {}

int BaseObject::NumPipeBranches(BOOL)
{
    return 0;
}

Object* BaseObject::GetPipeBranch(int, BOOL)
{
    return nullptr;
}

// Hands back the node it was given, whichever branch is asked for.
INode* BaseObject::GetBranchINode(TimeValue, INode* node, int, BOOL)
{
    return node;
}

void BaseObject::NotifyPreCollapse(INode*, DerivedObject*, int) {}

void BaseObject::NotifyPostCollapse(INode*, Object*, DerivedObject*, int) {}

namespace {

// The user's name of a stack object: app data, the text without its end.
const Class_ID kOwnNameChunk(0x2b6c51e7, 0x1f3a4d90);
// This, the class id above and the sub id below form one key. Changing any of them would leave
// names already stored out of reach.
constexpr SClass_ID kOwnNameSuperClass = 0xB60;
constexpr DWORD kOwnNameSubId = 1;

} // namespace

// An empty result means that no name of its own is stored, or that the object is null.
CStr StackObjectOwnName(Animatable* object)
{
    AppDataChunk* chunk = object ? object->GetAppDataChunk(kOwnNameChunk, kOwnNameSuperClass, kOwnNameSubId) : nullptr;
    if (!chunk || chunk->data.empty())
        return CStr();
    // The stored bytes have no terminating zero, so they pass through a std::string, which
    // supplies one.
    return CStr(std::string(chunk->data.begin(), chunk->data.end()).c_str());
}

void SetStackObjectOwnName(Animatable* object, const char* name)
{
    if (!object)
        return;
    // The old chunk goes first, so a new name replaces it and a null or empty name simply clears
    // it.
    object->RemoveAppDataChunk(kOwnNameChunk, kOwnNameSuperClass, kOwnNameSubId);
    // The length leaves out the terminating zero: "Box" is stored as 3 bytes.
    const size_t length = name ? std::strlen(name) : 0;
    if (length > 0)
        object->AddAppDataChunk(kOwnNameChunk, kOwnNameSuperClass, kOwnNameSubId, static_cast<DWORD>(length), name);
}
