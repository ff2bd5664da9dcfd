/*
 * Defines the shared neutral mode services object, built on first use.
 */
#include <services/neutral/NeutralModeServices.h>

NeutralModeServices::~NeutralModeServices() = default;

template <> ModeServices& ServiceSet<ModeServices>::Default()
{
    static NeutralModeServices s_neutral;
    return s_neutral;
}
