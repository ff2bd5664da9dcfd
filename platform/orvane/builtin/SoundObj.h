// The scene's sound object and the default shadow type.
#pragma once

#include <orvane/Reference.h>

const Class_ID defaultSoundObjClassID(SOUNDOBJ_DEFAULT_CLASS_A, 0);
const Class_ID shadowMapClassID(SHADOWMAP_CLASS_A, 0);

// Plays the scene's sound along with the animation.  Play answers FALSE
// when it refuses (nothing to play): the caller then keeps time itself.
class ORVANE_API SoundObj : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return SOUNDOBJ_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    // Plays from `start` within [t0, t1], `frameStep` ticks per frame.
    virtual BOOL Play(TimeValue start, TimeValue t0, TimeValue t1, TimeValue frameStep) = 0;
    // Stops and answers the time reached.
    virtual TimeValue Stop() = 0;
    virtual TimeValue GetTime() = 0;
    virtual BOOL Playing() = 0;
    // A scrub step of the time slider from `oldTime` to `newTime`.
    virtual void Scrub(TimeValue oldTime, TimeValue newTime) = 0;
    virtual void SetMute(BOOL mute) = 0;
    virtual BOOL IsMute() = 0;
    virtual void SetPlayRange(Interval range) = 0;
    virtual Interval GetPlayRange() = 0;
    virtual void Enable(BOOL on) = 0;
    virtual BOOL IsEnabled() = 0;
};

// Interface I_WAVEFORM of a sound object: draws its sound into a
// rectangle for the times of the range, first at the left edge.
class IWaveform {
  public:
    virtual void DrawWaveform(HDC dc, const RECT& rect, Interval range) = 0;

  protected:
    ~IWaveform() = default;
};

// The scene's default: no sound of its own, so it never plays, but it
// keeps (and saves) its mute, range and enable settings.
ORVANE_API SoundObj* NewDefaultSoundObj();
// While on, every default sound object offers I_WAVEFORM and draws a flat
// line (off at start).  Answers the previous setting.
ORVANE_API BOOL SetDefaultSoundWaveform(BOOL on);

// How a light casts shadows.  The default shadow map type keeps the map
// size, bias and sample range.
class ORVANE_API ShadowType : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return SHADOW_TYPE_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    virtual int GetMapSize(TimeValue) { return 0; }
    virtual void SetMapSize(TimeValue, int) {}
    virtual float GetMapBias(TimeValue) { return 0.0f; }
    virtual void SetMapBias(TimeValue, float) {}
    virtual float GetMapRange(TimeValue) { return 0.0f; }
    virtual void SetMapRange(TimeValue, float) {}
};

ORVANE_API ShadowType* NewDefaultShadowMapType();
