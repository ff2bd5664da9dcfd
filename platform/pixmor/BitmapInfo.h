// BitmapInfo: the description of an image — file or device name, size,
// storage type, flags, aspect, gamma, frames — plus opaque data of the I/O
// device.  A value object: copies are deep.
#pragma once

#include <pixmor/PixmorExport.h>

#include <baskel/CStr.h>

#include <windows.h>

#include <vector>

class ISave;
class ILoad;

// Storage types.
enum BitmapType {
    kBitmapTypeRGBA32 = 6, // 8 bits per channel
    kBitmapTypeRGBA64 = 7, // 16 bits per channel
};

// Flag values of BitmapInfo::Flags.
enum BitmapInfoFlag : DWORD {
    kBitmapFlagAlpha = 0x2,
    kBitmapFlag10 = 0x10,
    kBitmapFlagsClearedOnFileLoad = 0x11,
};

// The frame number that means "no number" (a single file, not a sequence).
constexpr int kBmmNoFrameNumber = -2000000;

// EnumAuxFiles flag: list every file the name stands for.
constexpr DWORD kFileEnumAll = 256;

// Receives names, one call per name.
class NameEnumCallback {
  public:
    virtual void RecordName(const char* name) = 0;

  protected:
    ~NameEnumCallback() = default;
};

class BitmapInfo {
  public:
    PIXMOR_API BitmapInfo();
    PIXMOR_API BitmapInfo(const BitmapInfo& other);
    PIXMOR_API BitmapInfo& operator=(const BitmapInfo& other);
    PIXMOR_API ~BitmapInfo();

    PIXMOR_API void SetName(const char* name);
    const char* Name() const { return m_name.data(); }
    PIXMOR_API void SetDevice(const char* device);
    const char* Device() const { return m_device.data(); }

    int Width() const { return m_width; }
    void SetWidth(int w) { m_width = w; }
    int Height() const { return m_height; }
    void SetHeight(int h) { m_height = h; }
    int Type() const { return m_type; }
    void SetType(int type) { m_type = type; }
    DWORD Flags() const { return m_flags; }
    void SetFlags(DWORD flags) { m_flags = flags; }
    void SetFlag(DWORD bits) { m_flags |= bits; }
    void ResetFlags(DWORD bits) { m_flags &= ~bits; }
    float Aspect() const { return m_aspect; }
    void SetAspect(float aspect) { m_aspect = aspect; }
    float Gamma() const { return m_gamma; }
    void SetGamma(float gamma) { m_gamma = gamma; }
    BOOL CustomGamma() const { return m_customGamma; }
    void SetCustomGamma(BOOL on) { m_customGamma = on ? TRUE : FALSE; }
    int CurrentFrame() const { return m_currentFrame; }
    void SetCurrentFrame(int frame) { m_currentFrame = frame; }
    int FirstFrame() const { return m_firstFrame; }
    void SetFirstFrame(int frame) { m_firstFrame = frame; }
    int LastFrame() const { return m_lastFrame; }
    void SetLastFrame(int frame) { m_lastFrame = frame; }
    // Two words the I/O device keeps for itself (index 0 or 1).
    PIXMOR_API DWORD DeviceWord(int index) const;
    PIXMOR_API void SetDeviceWord(int index, DWORD value);

    // Opaque data of the I/O device; AllocPiData replaces any old block
    // with `length` zero bytes and answers it (null when length is 0).
    PIXMOR_API void* AllocPiData(DWORD length);
    void* GetPiData() { return m_piData.empty() ? nullptr : m_piData.data(); }
    DWORD GetPiDataSize() const { return static_cast<DWORD>(m_piData.size()); }
    PIXMOR_API void ResetPiData();

    // The scene-file form: one chunk kBitmapInfoChunk holding the record of
    // WriteRecord.  Load reads the chunks of the enclosing chunk up to its
    // end and skips others.  Both answer an IOResult.
    PIXMOR_API int Save(ISave* isave);
    PIXMOR_API int Load(ILoad* iload);

    // The record itself (see BitmapInfo.cpp for the layout).  ReadRecord
    // checks every length against what is there and leaves the info
    // unchanged when the record is damaged.
    PIXMOR_API std::vector<BYTE> WriteRecord() const;
    PIXMOR_API bool ReadRecord(const BYTE* data, size_t size);

    // Reports the files the name stands for.  With kFileEnumAll: the file
    // itself when it exists, else each existing frame of its numbered
    // sequence (see BMMCreateNumberedFilename), else the name as given so
    // that a missing file still shows.  Without the flag: the name.
    PIXMOR_API void EnumAuxFiles(NameEnumCallback& names, DWORD flags) const;

  private:
    CStr m_name;
    CStr m_device;
    int m_width = 0;
    int m_height = 0;
    int m_type = kBitmapTypeRGBA64;
    DWORD m_flags = 0;
    float m_aspect = 1.0f;
    float m_gamma = 1.0f;
    BOOL m_customGamma = FALSE;
    int m_currentFrame = 0;
    int m_firstFrame = 0;
    int m_lastFrame = 0;
    DWORD m_deviceWords[2] = {0, 0};
    std::vector<BYTE> m_piData;
};

// Chunk id of a BitmapInfo record inside the render settings' chunks.
constexpr unsigned short kBitmapInfoChunk = 0x1000;
