// Bitmaps and their pixel storage.  Bitmaps are made only by the manager
// (TheManager->Create) and freed only by Bitmap::DeleteThis.
#pragma once

#include <pixmor/BitmapInfo.h>
#include <pixmor/PixmorExport.h>

#include <windows.h>

#include <vector>

// A pixel as read and written by pixel lines, whatever the storage.
struct BMM_Color_64 {
    WORD r, g, b, a;
};

// Plane type answers of BitmapStorage.
enum BitmapPlaneType {
    kPlaneAlpha8 = 3,
    kPlaneAlpha16 = 4,
    kPlaneRGB24 = 8,
    kPlaneRGB48 = 9,
};

// Operations of Bitmap::CopyImage.
enum BitmapCopyOp {
    kCopyResizeHighQuality = 1, // area average: thumbnails
    kCopyResizeLowQuality = 2,  // nearest pixel
};

// Geometry-buffer channels (bit, bytes per pixel in BitmapChannelSize).
enum GBufferChannel : DWORD {
    kGChannelZ = 0x1,
    kGChannelMaterialId = 0x2,
    kGChannelNodeId = 0x4,
    kGChannelUV = 0x8,
    kGChannelNormal = 0x10,
    kGChannelRealPixel = 0x20,
    kGChannelCoverage = 0x40,
    kGChannelBackground = 0x80,
    kGChannelNodeRenderId = 0x100,
    kGChannelColor = 0x200,
    kGChannelTransparency = 0x400,
    kGChannelVelocity = 0x800,
    kGChannelWeight = 0x1000,
    kGChannelMask = 0x2000,
};
constexpr int kGChannelCount = 14;
PIXMOR_API int BitmapChannelSize(DWORD channel);

// Render information that travels with a rendered image.
struct RenderInfo {
    RECT region{0, 0, 0, 0}; // the rendered region box
    int projectionType = 0;
    float fieldOfView = 0.0f;
    float pixelAspect = 1.0f;
    int renderTime = 0;
};

class BitmapOutput;
class BMMDevice;

class BitmapStorage {
  public:
    int Type() const { return m_type; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    PIXMOR_API int ColorPlaneType() const; // kPlaneRGB48 for type 7, kPlaneRGB24 for 6
    PIXMOR_API int AlphaPlaneType() const; // kPlaneAlpha16 for type 7, kPlaneAlpha8 for 6
    // Raw planes: colour w*h*3 channels, alpha w*h, each channel 1 byte
    // (type 6) or 2 bytes (type 7), rows top to bottom.
    BYTE* ColorPlane() { return m_color.data(); }
    BYTE* AlphaPlane() { return m_alpha.data(); }
    size_t ColorPlaneSize() const { return m_color.size(); }
    size_t AlphaPlaneSize() const { return m_alpha.size(); }

    // A value the renderer keeps with the pixels; copied with them.
    DWORD State() const { return m_state; }
    void SetState(DWORD state) { m_state = state; }

    RenderInfo* GetRenderInfo() { return m_hasRenderInfo ? &m_renderInfo : nullptr; }
    PIXMOR_API RenderInfo* AllocRenderInfo();

    // Every plane to 0.
    PIXMOR_API void ClearToZero();

    PIXMOR_API bool GetPixels(int x, int y, int count, BMM_Color_64* out) const;
    PIXMOR_API bool PutPixels(int x, int y, int count, const BMM_Color_64* in);

  private:
    friend class Bitmap;
    bool Allocate(int type, int width, int height);
    int ChannelBytes() const { return m_type == kBitmapTypeRGBA64 ? 2 : 1; }
    bool LineInside(int x, int y, int count) const;

    int m_type = kBitmapTypeRGBA64;
    int m_width = 0;
    int m_height = 0;
    std::vector<BYTE> m_color;
    std::vector<BYTE> m_alpha;
    DWORD m_state = 0;
    bool m_hasRenderInfo = false;
    RenderInfo m_renderInfo;
};

class Bitmap {
  public:
    int Width() const { return m_storage.Width(); }
    int Height() const { return m_storage.Height(); }
    float Aspect() const { return m_aspect; }
    float Gamma() const { return m_gamma; }
    DWORD Flags() const { return m_flags; }
    BOOL HasAlpha() const { return (m_flags & kBitmapFlagAlpha) ? TRUE : FALSE; }
    BitmapStorage* Storage() { return &m_storage; }

    bool GetPixels(int x, int y, int count, BMM_Color_64* out) const { return m_storage.GetPixels(x, y, count, out); }
    bool PutPixels(int x, int y, int count, const BMM_Color_64* in) { return m_storage.PutPixels(x, y, count, in); }

    // Copies `from` into this bitmap, resampled to this bitmap's size with
    // `operation` (BitmapCopyOp).  The render info and the storage state
    // come along.  False for a null source or an unknown operation.
    PIXMOR_API bool CopyImage(Bitmap* from, int operation);

    // Replaces the image with a packed DIB of 1, 4, 8, 24 or 32 bits
    // (palette after the header for 8 bits and fewer; bottom-up or
    // top-down); the bitmap takes the DIB's size.  False, image unchanged,
    // for anything else.
    PIXMOR_API bool FromDib(const BITMAPINFOHEADER* dib);
    // The image as a packed bottom-up DIB of `depth` 24 or 32 bits, from
    // the library's allocator (free with BMMFree); null for another depth.
    PIXMOR_API BITMAPINFOHEADER* ToDib(int depth) const;

    // Geometry buffer.
    DWORD ChannelsPresent() const { return m_channelMask; }
    PIXMOR_API bool CreateChannels(DWORD mask);
    PIXMOR_API void DeleteChannels(DWORD mask);
    PIXMOR_API BYTE* GetChannel(DWORD channel);
    PIXMOR_API bool CopyGBuffer(Bitmap* from);
    // Makes sure the channels the open outputs of `info` need exist,
    // keeping those already there (a reused frame buffer keeps its mask).
    PIXMOR_API bool PrepareGChannels(BitmapInfo* info);

    // Outputs: files and devices the bitmap writes to, one per BitmapInfo
    // (matched by the record itself, else by equal name and device name).
    // The device is the info's device name, else its name's extension.
    // OpenOutput opens one (an info already open is closed first); false
    // for no device, a device that cannot write, or a folder that is not
    // there.  Write writes the bitmap to the info's output as frame file
    // `fileNumber` (BMMCreateNumberedFilename; a device keeping all frames
    // in one file appends it instead); 16-bit channels are rounded to 8
    // bits where the format has no more, alpha goes along where the format
    // keeps it, and the info's alpha flag then says whether it did.  False
    // when nothing usable was written.  WriteAll writes every output (1 when
    // all took the frame, else 0); Close and CloseAll finish outputs (1
    // when complete, else 0; a movie file takes its name only then).
    PIXMOR_API BOOL OpenOutput(BitmapInfo* info);
    PIXMOR_API BOOL Write(BitmapInfo* info, int fileNumber = kBmmNoFrameNumber);
    PIXMOR_API int WriteAll(int fileNumber = kBmmNoFrameNumber);
    PIXMOR_API int Close(BitmapInfo* info);
    PIXMOR_API int CloseAll(int flag = 0);
    PIXMOR_API BOOL FindOutput(BitmapInfo* info);
    PIXMOR_API void* GetPaviFile(BitmapInfo* info); // the open AVI file, or null

    // The frame-buffer window; null while not displayed.
    PIXMOR_API BOOL Display(const char* title, int position, BOOL autonomous = FALSE, BOOL saveButton = FALSE);
    PIXMOR_API void UnDisplay();
    PIXMOR_API void RefreshWindow(RECT* rect = nullptr);
    HWND GetWindow() const { return m_window; }

    // Raised by whoever changes the pixels after they were shown, so a
    // display or a cached copy knows it is out of date.
    void IncrModifyID() { ++m_modifyId; }
    DWORD GetModifyID() const { return m_modifyId; }

    PIXMOR_API void DeleteThis();

  private:
    friend class BitmapManager;
    Bitmap() = default;
    ~Bitmap() = default;
    bool Init(const BitmapInfo& info);

    struct OutputSlot {
        BitmapInfo* info;
        const BMMDevice* device;
        BitmapOutput* output;
    };
    OutputSlot* FindSlot(const BitmapInfo* info);
    bool WriteSlot(OutputSlot& slot, int fileNumber);

    BitmapStorage m_storage;
    float m_aspect = 1.0f;
    float m_gamma = 1.0f;
    DWORD m_flags = 0;
    DWORD m_channelMask = 0;
    std::vector<BYTE> m_channels[kGChannelCount];
    HWND m_window = nullptr;
    std::vector<OutputSlot> m_outputs;
    DWORD m_modifyId = 0;
};

// Frees memory the library handed out (DIBs of Bitmap::ToDib).
PIXMOR_API void BMMFree(void* block);
