// Record layout (WriteRecord), little-endian, field by field:
//   u32 version (1)
//   u32 n, n bytes   name (no terminator)
//   u32 n, n bytes   device name
//   i32 width, i32 height, i32 type, u32 flags
//   f32 aspect, f32 gamma
//   i32 custom gamma, i32 current frame, i32 first frame, i32 last frame
//   u32 device word 0, u32 device word 1
//   u32 n, n bytes   device data
#include "BitmapInfo.h"

#include "BitmapManager.h"
#include "intern/ByteRecord.h"
#include <orvane/ChunkIO.h>

#include <baskel/Assert.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// ReadRecord refuses any other number, so a change to the field layout needs a new one and a
// decision about existing records.
constexpr DWORD kRecordVersion = 1;
// Sets both the wildcard count and the digit check in NumberedFrames, which must agree.
constexpr int kFrameDigits = 4;

std::string ToString(const std::vector<BYTE>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The caller guarantees at least n characters. The cast is needed because isdigit is undefined for
// negative char values.
bool AllDigits(const char* s, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    }
    return true;
}

// Every existing "<base>NNNN<ext>" beside the name, in name order.
std::vector<std::string> NumberedFrames(const std::string& name)
{
    std::vector<std::string> frames;
    // The colon counts as a separator, so in "C:shot.tga" the drive stays in the folder part.
    size_t slash = name.find_last_of("\\/:");
    size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = name.find_last_of('.');
    // A dot before the file part belongs to a folder: "C:\v1.2\shot" has no extension, and the
    // digits then go at the very end.
    if (dot == std::string::npos || dot < fileStart)
        dot = name.size();
    std::string dir = name.substr(0, fileStart);
    std::string base = name.substr(fileStart, dot - fileStart);
    std::string ext = name.substr(dot);
    std::string pattern = dir + base + std::string(kFrameDigits, '?') + ext;
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA(pattern.c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE)
        return frames;
    do {
        // The wildcard search alone is too loose: question marks can match fewer characters, and
        // short 8.3 names can match as well. The exact length also guarantees that the digit check
        // below stays inside the name.
        size_t len = std::strlen(fd.cFileName);
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || len != base.size() + kFrameDigits + ext.size())
            continue;
        // The found name comes without its folder, so the folder is put back in front.
        if (AllDigits(fd.cFileName + base.size(), kFrameDigits))
            frames.push_back(dir + fd.cFileName);
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    // The search order depends on the file system. With a fixed number of digits, text order is
    // frame order where the base is spelled alike: 0002 comes before 0010.
    std::sort(frames.begin(), frames.end());
    return frames;
}

} // namespace

BitmapInfo::BitmapInfo() = default;
BitmapInfo::BitmapInfo(const BitmapInfo& other) = default;
BitmapInfo& BitmapInfo::operator=(const BitmapInfo& other) = default;
BitmapInfo::~BitmapInfo() = default;

void BitmapInfo::SetName(const char* name)
{
    m_name = name ? name : "";
}

void BitmapInfo::SetDevice(const char* device)
{
    m_device = device ? device : "";
}

DWORD BitmapInfo::DeviceWord(int index) const
{
    // The condition is a negated string literal, hence false, so the assertion fires whenever this
    // branch is reached. The return still keeps the index inside the two words.
    if (index < 0 || index > 1) {
        DbgAssert(!"device word index");
        return 0;
    }
    return m_deviceWords[index];
}

void BitmapInfo::SetDeviceWord(int index, DWORD value)
{
    if (index < 0 || index > 1) {
        DbgAssert(!"device word index");
        return;
    }
    m_deviceWords[index] = value;
}

void* BitmapInfo::AllocPiData(DWORD length)
{
    // The old contents are dropped and all bytes start at zero. Pointers into the earlier block
    // must not be used afterwards.
    m_piData.assign(length, 0);
    return GetPiData();
}

void BitmapInfo::ResetPiData()
{
    // Clearing alone would keep the capacity; the second call asks for the memory to be released.
    m_piData.clear();
    m_piData.shrink_to_fit();
}

int BitmapInfo::Save(ISave* isave)
{
    if (!isave)
        return IO_ERROR;
    return WriteBytesChunk(isave, kBitmapInfoChunk, WriteRecord());
}

int BitmapInfo::Load(ILoad* iload)
{
    if (!iload)
        return IO_ERROR;
    return ReadBytesChunks(iload, kBitmapInfoChunk,
                           [this](const std::vector<BYTE>& body) { return ReadRecord(body.data(), body.size()); });
}

// The order and width of these writes must match the reads in ReadRecord step for step, because
// the fields carry no tags.
std::vector<BYTE> BitmapInfo::WriteRecord() const
{
    RecordWriter w;
    w.U32(kRecordVersion);
    w.Bytes(m_name.data(), m_name.Length());
    w.Bytes(m_device.data(), m_device.Length());
    w.I32(m_width);
    w.I32(m_height);
    w.I32(m_type);
    w.U32(m_flags);
    w.F32(m_aspect);
    w.F32(m_gamma);
    w.I32(m_customGamma);
    w.I32(m_currentFrame);
    w.I32(m_firstFrame);
    w.I32(m_lastFrame);
    w.U32(m_deviceWords[0]);
    w.U32(m_deviceWords[1]);
    w.Bytes(m_piData.data(), m_piData.size());
    return std::move(w.Result());
}

bool BitmapInfo::ReadRecord(const BYTE* data, size_t size)
{
    RecordReader r(data, size);
    // Everything is read into a separate record, so a damaged one leaves this object unchanged.
    BitmapInfo in;
    DWORD version = 0;
    std::vector<BYTE> name, device;
    r.U32(&version);
    r.Bytes(&name);
    r.Bytes(&device);
    r.I32(&in.m_width);
    r.I32(&in.m_height);
    r.I32(&in.m_type);
    r.U32(&in.m_flags);
    r.F32(&in.m_aspect);
    r.F32(&in.m_gamma);
    r.I32(&in.m_customGamma);
    r.I32(&in.m_currentFrame);
    r.I32(&in.m_firstFrame);
    r.I32(&in.m_lastFrame);
    r.U32(&in.m_deviceWords[0]);
    r.U32(&in.m_deviceWords[1]);
    r.Bytes(&in.m_piData);
    // The reads are not checked one by one; this single test stands before any value reaches the
    // object.
    if (!r.Ok() || version != kRecordVersion)
        return false;
    // The stored bytes have no terminator, so they pass through a string first. A zero byte within
    // them would end the name there.
    in.m_name = ToString(name).c_str();
    in.m_device = ToString(device).c_str();
    *this = in;
    return true;
}

void BitmapInfo::EnumAuxFiles(NameEnumCallback& names, DWORD flags) const
{
    if (m_name.isNull())
        return;
    // Without the flag the name is reported with no look at the disk. With it, an existing file
    // stands for itself, and just a name that is not a file is tried as a numbered sequence.
    if (!(flags & kFileEnumAll) || BMMIsFile(m_name.data())) {
        names.RecordName(m_name.data());
        return;
    }
    std::vector<std::string> frames = NumberedFrames(m_name.data());
    // With no frames found the plain name is still reported, so a missing file does not vanish
    // from the caller's list.
    if (frames.empty()) {
        names.RecordName(m_name.data());
        return;
    }
    for (const std::string& frame : frames)
        names.RecordName(frame.c_str());
}
