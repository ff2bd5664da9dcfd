/*
 * Supplies the fallback SelectServices object, built on the first Default() call.
 */
#include <services/neutral/NeutralSelectServices.h>

NeutralSelectServices::~NeutralSelectServices() = default;

template <> SelectServices& ServiceSet<SelectServices>::Default()
{
    static NeutralSelectServices s_neutral;
    return s_neutral;
}
