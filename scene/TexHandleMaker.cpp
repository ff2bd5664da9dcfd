#include <scene/TexHandleMaker.h>

#include <services/MtlEditorServices.h>
#include <services/ViewportTexHandles.h>

#include <memory>

NodeTexHandleMaker* GetNodeTexHandleMaker()
{
    // Kept for the run once made; asked again while the editor has none.
    static std::unique_ptr<NodeTexHandleMaker> s_maker;
    if (!s_maker)
        s_maker.reset(GetMtlEditorServices().MakeNodeTexHandleMaker());
    return s_maker.get();
}
