/*
 * Supplies the fallback RenderServices object, built on the first Default() call.
 */
#include <services/neutral/NeutralRenderServices.h>

NeutralRenderServices::~NeutralRenderServices() = default;

template <> RenderServices& ServiceSet<RenderServices>::Default()
{
    static NeutralRenderServices s_neutral;
    return s_neutral;
}
