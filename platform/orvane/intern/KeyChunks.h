// The scene-file chunk of the core's key controllers.
//
// Layout written (little-endian, fixed-size fields):
//   u32 components of one value: 1 float or on/off state, 3 point or
//       colour, 4 rotation (quaternion x y z w), 7 scale (factors x y z,
//       then the scale axes' quaternion x y z w); an on/off state is one
//       u32 (0 off, 1 on), every other component one f32
//   u32 key count
//   the value the track holds without keys
//   per key: i32 time, then its value
// Key times rise strictly.  A reader refuses a chunk whose components do
// not match its controller, whose length is not exactly what the count
// needs, or whose times do not rise; it then keeps the track it had.
#pragma once

#include <orvane/ChunkIO.h>
#include <orvane/Interval.h>

#include <tessal/Quat.h>

#include "../builtin/intern/Bytes.h"
#include "../builtin/intern/ChunkLoop.h"

#include <new>
#include <vector>

namespace orvane {

template <typename T> struct KeyValueCodec;

template <> struct KeyValueCodec<float> {
    static constexpr DWORD kComponents = 1;
    static void Put(ByteWriter& w, float v) { w.F32(v); }
    static float Get(ByteReader& r) { return r.F32(); }
};

template <> struct KeyValueCodec<bool> {
    static constexpr DWORD kComponents = 1;
    static void Put(ByteWriter& w, bool on) { w.U32(on ? 1 : 0); }
    static bool Get(ByteReader& r) { return r.U32() != 0; }
};

template <> struct KeyValueCodec<Point3> {
    static constexpr DWORD kComponents = 3;
    static void Put(ByteWriter& w, const Point3& p)
    {
        w.F32(p.x);
        w.F32(p.y);
        w.F32(p.z);
    }
    static Point3 Get(ByteReader& r)
    {
        float x = r.F32();
        float y = r.F32();
        return Point3(x, y, r.F32());
    }
};

template <> struct KeyValueCodec<Quat> {
    static constexpr DWORD kComponents = 4;
    static void Put(ByteWriter& w, const Quat& q)
    {
        w.F32(q.x);
        w.F32(q.y);
        w.F32(q.z);
        w.F32(q.w);
    }
    static Quat Get(ByteReader& r)
    {
        float x = r.F32();
        float y = r.F32();
        float z = r.F32();
        return Quat(x, y, z, r.F32());
    }
};

template <> struct KeyValueCodec<ScaleValue> {
    static constexpr DWORD kComponents = 7;
    static void Put(ByteWriter& w, const ScaleValue& s)
    {
        KeyValueCodec<Point3>::Put(w, s.s);
        KeyValueCodec<Quat>::Put(w, s.q);
    }
    static ScaleValue Get(ByteReader& r)
    {
        Point3 factors = KeyValueCodec<Point3>::Get(r);
        return ScaleValue(factors, KeyValueCodec<Quat>::Get(r));
    }
};

// Header of the chunk: components and key count.
constexpr size_t kKeyTrackHeaderBytes = 2 * 4;
constexpr size_t kKeyTimeBytes = 4;

// Writes the track as one chunk `id`.  A track too long for a reader to
// take back fails the save rather than write a file that cannot be opened.
template <typename KeyT, typename T>
IOResult SaveKeyTrack(ISave* isave, USHORT id, const std::vector<KeyT>& keys, T KeyT::*value, const T& constant)
{
    typedef KeyValueCodec<T> Codec;
    const size_t valueBytes = Codec::kComponents * 4;
    const size_t bodyBytes = kKeyTrackHeaderBytes + valueBytes + keys.size() * (kKeyTimeBytes + valueBytes);
    if (bodyBytes > kMaxChunkBody)
        return IO_ERROR;
    ByteWriter w;
    w.Reserve(bodyBytes);
    w.U32(Codec::kComponents);
    w.U32(static_cast<DWORD>(keys.size()));
    Codec::Put(w, constant);
    for (const KeyT& k : keys) {
        w.I32(k.time);
        Codec::Put(w, k.*value);
    }
    return WriteBytesChunk(isave, id, w);
}

template <typename KeyT, typename T>
bool ParseKeyTrack(const std::vector<BYTE>& body, std::vector<KeyT>* keys, T KeyT::*value, T* constant)
{
    typedef KeyValueCodec<T> Codec;
    const size_t valueBytes = Codec::kComponents * 4;
    ByteReader r(body);
    DWORD components = r.U32();
    DWORD count = r.U32();
    if (!r.ok() || components != Codec::kComponents || r.Left() < valueBytes)
        return false;
    // The count must account for every byte, so nothing is reserved for
    // keys the chunk does not hold.
    if ((r.Left() - valueBytes) / (kKeyTimeBytes + valueBytes) != count ||
        (r.Left() - valueBytes) % (kKeyTimeBytes + valueBytes) != 0)
        return false;
    T loadedConstant = Codec::Get(r);
    std::vector<KeyT> loaded(count);
    for (size_t i = 0; i < loaded.size(); ++i) {
        loaded[i].time = r.I32();
        loaded[i].*value = Codec::Get(r);
        if (i > 0 && loaded[i].time <= loaded[i - 1].time)
            return false;
    }
    if (!r.ok())
        return false;
    keys->swap(loaded);
    *constant = loadedConstant;
    return true;
}

// Reads the object's chunks up to the end of the enclosing one and takes
// the track from chunk `id`; other chunks are skipped.  A damaged track
// gives IO_ERROR and leaves `keys` and `constant` as they were.
template <typename KeyT, typename T>
IOResult LoadKeyTrack(ILoad* iload, USHORT id, std::vector<KeyT>* keys, T KeyT::*value, T* constant)
{
    try {
        return ReadEachChunk(iload, [&](USHORT chunk, const std::vector<BYTE>& body) {
            return chunk != id || ParseKeyTrack(body, keys, value, constant);
        });
    } catch (const std::bad_alloc&) {
        return IO_ERROR;
    }
}

} // namespace orvane
