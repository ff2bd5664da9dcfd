// One uncompressed video stream (handler "DIB ", 24-bit bottom-up frames)
// at the scene's frame rate, so the movie plays as fast as the animation.  The movie is written beside the target as
// "<name>.tmp" and takes the target's place only when it is closed
// complete, so a failed render never costs the movie that was there.
// Compressors are not offered: under Wine "cvid" refuses the stream format.
#include "AviOutput.h"

#include "ImageRows.h"

#include <pixmor/Bitmap.h>

#include <orvane/TimeUnits.h>

#include <initguid.h>
#include <vfw.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace pixmor {

namespace {

const char kTempSuffix[] = ".tmp";

class AviOutput : public BitmapOutput {
  public:
    explicit AviOutput(const char* target) : m_target(target), m_temp(m_target + kTempSuffix) {}
    ~AviOutput() override { Release(); }

    bool Open()
    {
        AVIFileInit();
        m_libraryOpen = true;
        DeleteFileA(m_temp.c_str());
        // The handler is named: the temporary name's extension is not ".avi".
        CLSID handler = CLSID_AVIFile;
        return AVIFileOpenA(&m_file, m_temp.c_str(), OF_CREATE | OF_WRITE, &handler) == AVIERR_OK;
    }

    bool WriteFrame(const Bitmap& bitmap, const BitmapInfo&, const char*, bool* wroteAlpha) override
    {
        if (!m_file || (m_stream && (bitmap.Width() != m_width || bitmap.Height() != m_height)))
            return false;
        if (!m_stream && !CreateStream(bitmap.Width(), bitmap.Height()))
            return false;
        BitmapRows rows(bitmap, RowLayout::kBgr8);
        size_t stride = (static_cast<size_t>(rows.RowBytes()) + 3) & ~static_cast<size_t>(3);
        try {
            m_frame.assign(stride * m_height, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (int y = 0; y < m_height; ++y)
            std::memcpy(&m_frame[stride * (m_height - 1 - y)], rows.Row(y), rows.RowBytes());
        if (AVIStreamWrite(m_stream, m_frames, 1, m_frame.data(), static_cast<LONG>(m_frame.size()), AVIIF_KEYFRAME,
                           nullptr, nullptr) != AVIERR_OK)
            return false;
        ++m_frames;
        *wroteAlpha = false;
        return true;
    }

    bool Close() override
    {
        bool complete = m_file && m_frames > 0;
        Release();
        if (complete && MoveFileExA(m_temp.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING))
            return true;
        DeleteFileA(m_temp.c_str());
        return false;
    }

    void* MovieFile() override { return m_file; }

  private:
    bool CreateStream(int width, int height)
    {
        AVISTREAMINFOA info = {};
        info.fccType = streamtypeVIDEO;
        info.fccHandler = mmioFOURCC('D', 'I', 'B', ' ');
        info.dwScale = 1;
        info.dwRate = static_cast<DWORD>(GetFrameRate());
        info.dwSuggestedBufferSize = 0;
        SetRect(&info.rcFrame, 0, 0, width, height);
        if (AVIFileCreateStreamA(m_file, &m_stream, &info) != AVIERR_OK) {
            m_stream = nullptr;
            return false;
        }
        BITMAPINFOHEADER format = {};
        format.biSize = sizeof format;
        format.biWidth = width;
        format.biHeight = height;
        format.biPlanes = 1;
        format.biBitCount = 24;
        format.biCompression = BI_RGB;
        format.biSizeImage = static_cast<DWORD>(((width * 3u + 3u) & ~3u) * height);
        if (AVIStreamSetFormat(m_stream, 0, &format, sizeof format) != AVIERR_OK)
            return false;
        m_width = width;
        m_height = height;
        return true;
    }

    void Release()
    {
        if (m_stream)
            AVIStreamRelease(m_stream);
        m_stream = nullptr;
        if (m_file)
            AVIFileRelease(m_file);
        m_file = nullptr;
        if (m_libraryOpen)
            AVIFileExit();
        m_libraryOpen = false;
    }

    std::string m_target;
    std::string m_temp;
    bool m_libraryOpen = false;
    PAVIFILE m_file = nullptr;
    PAVISTREAM m_stream = nullptr;
    int m_width = 0;
    int m_height = 0;
    LONG m_frames = 0;
    std::vector<BYTE> m_frame;
};

} // namespace

BitmapOutput* OpenAviOutput(const BitmapInfo& info)
{
    AviOutput* output = new (std::nothrow) AviOutput(info.Name());
    if (output && !output->Open()) {
        delete output;
        return nullptr;
    }
    return output;
}

} // namespace pixmor
