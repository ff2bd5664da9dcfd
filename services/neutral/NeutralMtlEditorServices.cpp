#include <services/neutral/NeutralMtlEditorServices.h>

#include <orvane/builtin/MtlLib.h>

NeutralMtlEditorServices::~NeutralMtlEditorServices() = default;

template <> MtlEditorServices& ServiceSet<MtlEditorServices>::Default()
{
    static NeutralMtlEditorServices s_neutral;
    return s_neutral;
}

MtlBaseLib* NeutralMtlEditorServices::GetMaterialLibrary()
{
    // Made once and kept for the process: the library's entries hold
    // references that must not be released after the scene is gone.
    static MtlBaseLib* library = new MtlBaseLib;
    return library;
}
