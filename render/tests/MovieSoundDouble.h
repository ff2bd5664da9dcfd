// A scene of the test's own whose sound object offers its sound to movies
// and notes the ticks of each movie it is asked to add it to.
#pragma once

#include <scene/Scene.h>

#include <orvane/ToolInterfaces.h>
#include <orvane/builtin/SoundObj.h>

#include <utility>
#include <vector>

namespace rendertest {

using SoundRanges = std::vector<std::pair<TimeValue, TimeValue>>;

// Gives a test a current scene whose sound can be added to a movie. SceneWithMovieSound hands the
// sound object a pointer to its own ranges, and AddSoundToMovie appends a start and end pair there
// for each call that brings a file. The playback calls do nothing or answer with fixed values.
class RecordingMovieSound : public SoundObj, public IMovieSound {
  public:
    explicit RecordingMovieSound(SoundRanges* ranges) : m_ranges(ranges) {}
    void DeleteThis() override { delete this; }
    // The cast matters: IMovieSound is a second base with its own address, which a plain void
    // pointer to this would miss.
    void* GetInterface(ULONG id) override
    {
        return id == I_MOVIE_SOUND ? static_cast<IMovieSound*>(this) : SoundObj::GetInterface(id);
    }
    BOOL AddSoundToMovie(IAVIFile* file, TimeValue start, TimeValue end) override
    {
        if (file)
            m_ranges->emplace_back(start, end);
        return file ? TRUE : FALSE;
    }
    BOOL Play(TimeValue, TimeValue, TimeValue, TimeValue) override { return FALSE; }
    TimeValue Stop() override { return 0; }
    TimeValue GetTime() override { return 0; }
    BOOL Playing() override { return FALSE; }
    void Scrub(TimeValue, TimeValue) override {}
    void SetMute(BOOL) override {}
    BOOL IsMute() override { return FALSE; }
    void SetPlayRange(Interval) override {}
    Interval GetPlayRange() override { return Interval(); }
    void Enable(BOOL) override {}
    BOOL IsEnabled() override { return TRUE; }

  private:
    SoundRanges* m_ranges;
};

class SceneWithMovieSound {
  public:
    SceneWithMovieSound()
    {
        m_scene.SetSceneSoundObject(new RecordingMovieSound(&ranges));
        SetCurrentScene(&m_scene);
    }
    ~SceneWithMovieSound()
    {
        SetCurrentScene(nullptr);
        m_scene.DeleteReference(SCENE_REF_SOUND);
    }
    // Declared before m_scene and so destroyed after it, because the scene's sound object keeps a
    // pointer to this vector.
    SoundRanges ranges;

  private:
    Scene m_scene;
};

} // namespace rendertest
