// The scene's sound in a movie the program writes: the render session's
// movie output and the preview's movie both add it after their frames.
#pragma once

#include <scene/Scene.h>

#include <orvane/ToolInterfaces.h>
#include <orvane/builtin/SoundObj.h>

// Adds the sound of the scene's sound object for ticks start..end to the
// open movie.  A scene without sound of its own (the default sound object
// offers none) leaves the movie as it is.
inline void AddSceneSoundToMovie(IAVIFile* file, TimeValue start, TimeValue end)
{
    Scene* scene = GetScene();
    auto* sound = scene && file ? static_cast<SoundObj*>(scene->GetReference(SCENE_REF_SOUND)) : nullptr;
    auto* movieSound = sound ? static_cast<IMovieSound*>(sound->GetInterface(I_MOVIE_SOUND)) : nullptr;
    if (movieSound)
        movieSound->AddSoundToMovie(file, start, end);
}
