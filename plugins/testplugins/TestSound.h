// The test plug-ins' sound object: it has sound of its own, a steady tone,
// which it never plays along with the animation but adds to a movie as a
// mono 8-bit PCM stream at kTestSoundRate samples a second.
#pragma once

#include <orvane/ToolInterfaces.h>
#include <orvane/builtin/SoundObj.h>

constexpr DWORD kTestSoundRate = 8000;

class TestSound : public SoundObj, public IMovieSound {
  public:
    Class_ID ClassID() override;
    void DeleteThis() override { delete this; }
    void* GetInterface(ULONG id) override;

    BOOL Play(TimeValue, TimeValue, TimeValue, TimeValue) override { return FALSE; }
    TimeValue Stop() override { return 0; }
    TimeValue GetTime() override { return 0; }
    BOOL Playing() override { return FALSE; }
    void Scrub(TimeValue, TimeValue) override {}
    void SetMute(BOOL mute) override { m_mute = mute; }
    BOOL IsMute() override { return m_mute; }
    void SetPlayRange(Interval range) override { m_range = range; }
    Interval GetPlayRange() override { return m_range; }
    void Enable(BOOL on) override { m_enabled = on; }
    BOOL IsEnabled() override { return m_enabled; }

    BOOL AddSoundToMovie(IAVIFile* file, TimeValue start, TimeValue end) override;

  private:
    BOOL m_mute = FALSE;
    BOOL m_enabled = TRUE;
    Interval m_range;
};
