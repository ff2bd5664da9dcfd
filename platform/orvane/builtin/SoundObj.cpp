/*
 * Provides the default sound object, which is silent, and the default shadow map type, which holds
 * three settings, together with their descriptors and creation functions. The sound object refuses
 * to play but remembers the last scrubbed time along with its mute, enable and range settings. One
 * flag shared by all default sound objects decides whether they hand out their waveform interface.
 * Each class saves its settings in a single chunk and, when loading, reads every value before
 * storing the first, so a failed read changes nothing.
 */
#include <orvane/builtin/SoundObj.h>

#include "../intern/CoreAssert.h"
#include "intern/FolderClasses.h"
#include "intern/Bytes.h"
#include "intern/ChunkLoop.h"
#include "../intern/SimpleDesc.h"

#include <algorithm>

namespace {

// Chunk of the default sound object: u32 mute, u32 enabled, i32 range
// start, i32 range end.
const USHORT kSoundChunk = 0x5400;
// Looked up at each interface request, so switching it also affects objects that already exist. A
// waveform pointer obtained earlier keeps working after it is turned off.
BOOL s_offerWaveform = FALSE;

class DefaultSoundObj : public SoundObj, public IWaveform {
  public:
    void* GetInterface(ULONG id) override
    {
        // IWaveform is a second base class and may sit at a different address from the object
        // itself. The cast has to happen before the pointer becomes void*, or the caller would
        // call through the wrong table.
        if (id == I_WAVEFORM)
            return s_offerWaveform ? static_cast<IWaveform*>(this) : nullptr;
        return SoundObj::GetInterface(id);
    }
    using SoundObj::GetInterface;
    // No sound: a line along the middle of the band.
    void DrawWaveform(HDC dc, const RECT& rect, Interval) override
    {
        // Integer division drops the half: top 10 and bottom 31 give y = 20.
        const int y = (rect.top + rect.bottom) / 2;
        MoveToEx(dc, rect.left, y, nullptr);
        // LineTo leaves out its end point, which suits a RECT, whose right edge lies just outside
        // the rectangle.
        LineTo(dc, rect.right, y);
    }

    Class_ID ClassID() override { return defaultSoundObjClassID; }
    void GetClassName(CStr& name) override { name = "Sound"; }

    BOOL Play(TimeValue, TimeValue, TimeValue, TimeValue) override { return FALSE; }
    TimeValue Stop() override { return m_time; }
    TimeValue GetTime() override { return m_time; }
    BOOL Playing() override { return FALSE; }
    // Only scrubbing moves the remembered time; Play and Stop leave it alone, and GetTime reports
    // the last scrub target.
    void Scrub(TimeValue, TimeValue newTime) override { m_time = newTime; }
    // BOOL is an integer, so any nonzero value is reduced to true here and comes back as exactly
    // TRUE.
    void SetMute(BOOL mute) override { m_mute = mute != FALSE; }
    BOOL IsMute() override { return m_mute ? TRUE : FALSE; }
    void SetPlayRange(Interval range) override { m_range = range; }
    Interval GetPlayRange() override { return m_range; }
    void Enable(BOOL on) override { m_enabled = on != FALSE; }
    BOOL IsEnabled() override { return m_enabled ? TRUE : FALSE; }

    int Save(ISave* isave) override
    {
        // The order of these writes is the file layout and has to match the reads in Load.
        orvane::ByteWriter w;
        w.U32(m_mute ? 1 : 0);
        w.U32(m_enabled ? 1 : 0);
        w.I32(m_range.Start());
        w.I32(m_range.End());
        return WriteBytesChunk(isave, kSoundChunk, w);
    }
    int Load(ILoad* iload) override
    {
        return orvane::ReadEachChunk(iload, [this](USHORT id, const std::vector<BYTE>& body) {
            if (id != kSoundChunk)
                return true;
            orvane::ByteReader r(body);
            bool mute = r.U32() != 0;
            bool enabled = r.U32() != 0;
            TimeValue start = r.I32();
            TimeValue end = r.I32();
            // One check covers all four reads. The members are assigned only after it, so mute,
            // enable and range change together or not at all.
            if (!r.ok())
                return false;
            m_mute = mute;
            m_enabled = enabled;
            m_range = Interval(start, end);
            return true;
        });
    }
    RefTargetHandle Clone(RemapDir&) override
    {
        // The clone takes over the settings but not the scrubbed time, so it starts at time 0.
        auto* s = new DefaultSoundObj;
        s->m_mute = m_mute;
        s->m_enabled = m_enabled;
        s->m_range = m_range;
        return s;
    }

  private:
    TimeValue m_time = 0;
    bool m_mute = false;
    bool m_enabled = true;
    // Until a range is set, playback is not limited to any part of the time line.
    Interval m_range = FOREVER;
};

const int kDefaultMapSize = 512;
const float kDefaultMapBias = 1.0f;
const float kDefaultMapRange = 4.0f;
const int kMinMapSize = 1;
const int kMaxMapSize = 8192;

// Chunk of the shadow map type: i32 map size, f32 bias, f32 sample range.
// Loaded values go through the setters, so a damaged file cannot put them
// out of range.
const USHORT kShadowMapChunk = 0x5A00;

class ShadowMapType : public ShadowType {
  public:
    Class_ID ClassID() override { return shadowMapClassID; }
    void GetClassName(CStr& name) override { name = "Shadow Map"; }

    int GetMapSize(TimeValue) override { return m_size; }
    // Keeps the size within 1 to 8192: a request for 0 stores 1, and 10000 stores 8192.
    void SetMapSize(TimeValue, int size) override { m_size = std::min(kMaxMapSize, std::max(kMinMapSize, size)); }
    float GetMapBias(TimeValue) override { return m_bias; }
    // Negative values become 0 and there is no upper limit. The order of the arguments matters: a
    // NaN fails the comparison inside std::max, so the first argument, 0, is what gets stored.
    void SetMapBias(TimeValue, float bias) override { m_bias = std::max(0.0f, bias); }
    float GetMapRange(TimeValue) override { return m_range; }
    void SetMapRange(TimeValue, float range) override { m_range = std::max(0.0f, range); }
    int Save(ISave* isave) override
    {
        orvane::ByteWriter w;
        w.I32(m_size);
        w.F32(m_bias);
        w.F32(m_range);
        return WriteBytesChunk(isave, kShadowMapChunk, w);
    }
    int Load(ILoad* iload) override
    {
        return orvane::ReadEachChunk(iload, [this](USHORT id, const std::vector<BYTE>& body) {
            if (id != kShadowMapChunk)
                return true;
            orvane::ByteReader r(body);
            int size = r.I32();
            float bias = r.F32();
            float range = r.F32();
            if (!r.ok())
                return false;
            // The setters ignore their time argument, so 0 is merely a placeholder.
            SetMapSize(0, size);
            SetMapBias(0, bias);
            SetMapRange(0, range);
            return true;
        });
    }
    RefTargetHandle Clone(RemapDir&) override
    {
        auto* s = new ShadowMapType;
        // Direct copies are enough here because the setters have already brought these values into
        // range.
        s->m_size = m_size;
        s->m_bias = m_bias;
        s->m_range = m_range;
        return s;
    }

  private:
    int m_size = kDefaultMapSize;
    float m_bias = kDefaultMapBias;
    float m_range = kDefaultMapRange;
};

// Both descriptors live as long as the program, so pointers to them can be handed out without
// passing on ownership.
orvane::SimpleDesc<DefaultSoundObj> g_soundDesc(SOUNDOBJ_CLASS_ID, defaultSoundObjClassID, "Sound", "", false);
orvane::SimpleDesc<ShadowMapType> g_shadowMapDesc(SHADOW_TYPE_CLASS_ID, shadowMapClassID, "Shadow Map", "", false);

} // namespace

BOOL SetDefaultSoundWaveform(BOOL on)
{
    // Returning the old setting lets a caller switch the waveform on for a while and then restore
    // what was there before.
    const BOOL previous = s_offerWaveform;
    s_offerWaveform = on ? TRUE : FALSE;
    return previous;
}

SoundObj* NewDefaultSoundObj()
{
    return new DefaultSoundObj;
}

ShadowType* NewDefaultShadowMapType()
{
    return new ShadowMapType;
}

namespace orvane {

void AppendSoundAndShadowClasses(std::vector<ClassDesc*>& list)
{
    // Adds to the end and keeps the entries already in the list. The pointers refer to static
    // objects, so the list's user must not delete them.
    list.push_back(&g_soundDesc);
    list.push_back(&g_shadowMapDesc);
}

} // namespace orvane
