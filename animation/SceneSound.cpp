// The scene's sound object as the animation set and the trackbar see it.
#include <animation/intern/AnimationServicesImpl.h>
#include <animation/intern/TrackBarIntern.h>

#include <scene/Scene.h>

#include <orvane/builtin/SoundObj.h>

namespace {

// Gives null both when there is no scene and when the scene's sound reference is empty, so each
// caller below tests one pointer.
SoundObj* TheSceneSound()
{
    Scene* scene = GetScene();
    return scene ? static_cast<SoundObj*>(scene->GetReference(SCENE_REF_SOUND)) : nullptr;
}

} // namespace

IWaveform* SceneSoundWaveform()
{
    // Null without a sound object; otherwise the answer is whatever the object returns for the
    // waveform interface.
    SoundObj* sound = TheSceneSound();
    return sound ? static_cast<IWaveform*>(sound->GetInterface(I_WAVEFORM)) : nullptr;
}

BOOL AnimationServicesImpl::HasSceneSound()
{
    return TheSceneSound() ? TRUE : FALSE;
}

BOOL AnimationServicesImpl::GetSceneSoundEnabled()
{
    SoundObj* sound = TheSceneSound();
    // A missing sound counts as switched off.
    return sound && sound->IsEnabled() ? TRUE : FALSE;
}

void AnimationServicesImpl::SetSceneSoundEnabled(BOOL on)
{
    // Without a sound object the request is dropped and nothing is remembered for a later one.
    if (SoundObj* sound = TheSceneSound())
        sound->Enable(on ? TRUE : FALSE);
}

void AnimationServicesImpl::ScrubSceneSound(TimeValue from, TimeValue to)
{
    if (SoundObj* sound = TheSceneSound())
        sound->Scrub(from, to);
}
