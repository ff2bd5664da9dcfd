// The core's built-in classes.  Their descriptors are static objects like a
// plug-in's; the derived objects are private (never offered for creation).
#include <orvane/NoteTrack.h>
#include <orvane/TriObject.h>

#include "intern/Builtins.h"
#include "intern/SimpleDesc.h"

namespace {

template <typename T> using BuiltinDesc = orvane::SimpleDesc<T>;

// Fixes the two constructor arguments, so that the type can be made without any, unlike a bare
// DerivedObject call with this flag set.
class WSMDerivedObject : public DerivedObject {
  public:
    WSMDerivedObject() : DerivedObject(nullptr, true) {}
};

BuiltinDesc<DerivedObject> g_derivObjDesc(GEN_DERIVOB_CLASS_ID, derivObjClassID, "Derived Object", "", false);
// Shares its superclass id with the descriptor above; the class id alone keeps the two apart in a
// directory list.
BuiltinDesc<WSMDerivedObject> g_wsmDerivObjDesc(GEN_DERIVOB_CLASS_ID, WSMDerivObjClassID, "WSM Derived Object", "",
                                                false);
BuiltinDesc<TriObject> g_triObjDesc(GEOMOBJECT_CLASS_ID, triObjectClassID, "Editable Mesh", "", false);
BuiltinDesc<DummyObject> g_dummyDesc(HELPER_CLASS_ID, dummyClassID, "Dummy", "Standard", true);
BuiltinDesc<DefNoteTrack> g_noteTrackDesc(NOTETRACK_CLASS_ID, Class_ID(DEFNOTETRACK_CLASS_A, 0), "Note Track", "",
                                          false);

} // namespace

namespace orvane {

std::vector<ClassDesc*> BuiltinClassList()
{
    // The pointers lead to static descriptors, so the caller owns the vector but must not delete
    // what it lists. This order is also the order in which RegisterBuiltinClasses hands them out.
    std::vector<ClassDesc*> list = {&g_derivObjDesc, &g_wsmDerivObjDesc, &g_triObjDesc, &g_dummyDesc, &g_noteTrackDesc};
    AppendControllerClasses(list);
    AppendBuiltinFolderClasses(list);
    AppendColorPickerClasses(list);
    return list;
}

} // namespace orvane
