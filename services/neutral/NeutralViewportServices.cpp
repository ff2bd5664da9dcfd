/*
 * Defines the destructor and the single neutral object that Default() hands out.
 */
#include <services/neutral/NeutralViewportServices.h>

NeutralViewportServices::~NeutralViewportServices() = default;

template <> ViewportServices& ServiceSet<ViewportServices>::Default()
{
    static NeutralViewportServices s_neutral;
    return s_neutral;
}
