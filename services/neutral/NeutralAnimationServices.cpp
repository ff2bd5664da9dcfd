/*
 * Supplies the fallback AnimationServices object, built on the first Default() call and shared
 * afterwards.
 */
#include <services/neutral/NeutralAnimationServices.h>

NeutralAnimationServices::~NeutralAnimationServices() = default;

template <> AnimationServices& ServiceSet<AnimationServices>::Default()
{
    static NeutralAnimationServices s_neutral;
    return s_neutral;
}
