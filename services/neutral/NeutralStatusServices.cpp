/*
 * Defines the destructor and the shared neutral object, built on first use.
 */
#include <services/neutral/NeutralStatusServices.h>

NeutralStatusServices::~NeutralStatusServices() = default;

template <> StatusServices& ServiceSet<StatusServices>::Default()
{
    static NeutralStatusServices s_neutral;
    return s_neutral;
}
