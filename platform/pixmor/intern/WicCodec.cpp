// PNG is written at 8 bits per channel on purpose: a 16-bit PNG from the
// encoder under Wine 8 comes out byte-swapped.  TIFF keeps 16 bits.
#include "WicCodec.h"

#include "ImageRows.h"

#include <pixmor/BitmapDevice.h>

#include <initguid.h>
#include <objbase.h>
#include <wincodec.h>

#include <cstring>
#include <new>
#include <vector>

namespace pixmor {

namespace {

// The apartment of the calling thread for one codec call: joined when the
// thread has none, kept as it is (either kind) when it has one.
class ComScope {
  public:
    ComScope()
    {
        HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        m_release = SUCCEEDED(hr); // S_OK and S_FALSE both count a reference
        // RPC_E_CHANGED_MODE means the thread already lives in the other kind of apartment. COM is
        // usable there, but no reference was taken, so m_release stays false and the destructor
        // must not give one back.
        m_ok = m_release || hr == RPC_E_CHANGED_MODE;
    }
    ~ComScope()
    {
        if (m_release)
            CoUninitialize();
    }
    // A copy would call CoUninitialize a second time for one reference.
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    bool Ok() const { return m_ok; }

  private:
    bool m_release = false;
    bool m_ok = false;
};

// Releases a COM pointer at the end of its scope.
template <typename T> class ComPtr {
  public:
    ComPtr() = default;
    ~ComPtr()
    {
        if (m_p)
            m_p->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    // Meant for out parameters of a pointer that is still empty: whatever it already held would be
    // overwritten without a Release.
    T** operator&() { return &m_p; }
    T* operator->() const { return m_p; }
    // The result is borrowed; the reference stays with this object.
    T* Get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

  private:
    T* m_p = nullptr;
};

// The most pixels one byte of a compressed file can stand for (deflate
// reaches about 1:1032 on one-bit pictures, eight pixels a byte).
constexpr double kMostPixelsPerCompressedByte = 8256.0;
constexpr size_t kBmpFileHeaderBytes = 14;
constexpr size_t kBmpInfoHeaderBytes = 40;

struct FormatTraits {
    const GUID* container;
    bool keepsAlpha;
    bool deep; // 16 bits per channel
};

// The two flags choose the row layout in EncodeWic. TIFF is the one format here with 16-bit
// channels; BMP and JPEG drop the alpha channel.
FormatTraits Traits(WicFormat format)
{
    switch (format) {
    case WicFormat::kBmp:
        return {&GUID_ContainerFormatBmp, false, false};
    case WicFormat::kPng:
        return {&GUID_ContainerFormatPng, true, false};
    case WicFormat::kJpeg:
        return {&GUID_ContainerFormatJpeg, false, false};
    case WicFormat::kTiff:
        return {&GUID_ContainerFormatTiff, true, true};
    }
    return {&GUID_ContainerFormatBmp, false, false};
}

RowLayout LayoutFor(bool alpha, bool deep)
{
    if (deep)
        return alpha ? RowLayout::kRgba16 : RowLayout::kRgb16;
    return alpha ? RowLayout::kBgra8 : RowLayout::kBgr8;
}

// Must name the very byte order that BitmapRows produces: blue first at 8 bits, red first at 16. A
// mismatched pair would swap red and blue.
const GUID& PixelFormatOf(RowLayout layout)
{
    switch (layout) {
    case RowLayout::kBgr8:
        return GUID_WICPixelFormat24bppBGR;
    case RowLayout::kBgra8:
        return GUID_WICPixelFormat32bppBGRA;
    case RowLayout::kRgb16:
        return GUID_WICPixelFormat48bppRGB;
    case RowLayout::kRgba16:
        return GUID_WICPixelFormat64bppRGBA;
    }
    return GUID_WICPixelFormat24bppBGR;
}

bool CreateFactory(IWICImagingFactory** factory)
{
    return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(factory)));
}

bool StreamBytes(IStream* stream, std::string* bytes)
{
    STATSTG stat;
    // The length comes from the stream because its memory block may be larger than what was
    // written. A result above kMaxImageFileBytes is a failure.
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > kMaxImageFileBytes)
        return false;
    HGLOBAL memory = nullptr;
    if (FAILED(GetHGlobalFromStream(stream, &memory)))
        return false;
    const void* data = GlobalLock(memory);
    if (!data)
        return false;
    bool ok = true;
    // The exception is caught here so that the memory is unlocked on this path too. The block
    // still belongs to the stream and is not freed.
    try {
        bytes->assign(static_cast<const char*>(data), static_cast<size_t>(stat.cbSize.QuadPart));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    GlobalUnlock(memory);
    return ok;
}

// A BMP whose pixel rows are not all in the file is refused here: the
// decoder would fill the missing rows with whatever it finds.
bool BmpHoldsItsRows(const std::string& bytes)
{
    if (bytes.size() < kBmpFileHeaderBytes + kBmpInfoHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M')
        return true; // not ours to judge; the decoder decides
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER info;
    // The size test above guarantees the 54 bytes that these two copies read.
    std::memcpy(&file, bytes.data(), sizeof file);
    std::memcpy(&info, bytes.data() + kBmpFileHeaderBytes, sizeof info);
    // Only for these two compressions does the row size follow from width and depth; run-length
    // data, for example, has no fixed row size.
    if (info.biSize < kBmpInfoHeaderBytes || (info.biCompression != BI_RGB && info.biCompression != BI_BITFIELDS))
        return true;
    // Widened before the sign is turned, since the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    long long height = info.biHeight < 0 ? -static_cast<long long>(info.biHeight) : info.biHeight;
    // Rows are padded to whole groups of 32 bits: 5 pixels at 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 groups, so 16 bytes.
    long long stride = ((static_cast<long long>(info.biWidth) * info.biBitCount + 31) / 32) * 4;
    return info.biWidth > 0 &&
           static_cast<long long>(file.bfOffBits) + stride * height <= static_cast<long long>(bytes.size());
}

// DecodeWic takes its alpha flag from this list; a source format that is not in it is read as
// opaque.
bool IsAlphaFormat(const GUID& format)
{
    const GUID* withAlpha[] = {&GUID_WICPixelFormat32bppBGRA,  &GUID_WICPixelFormat32bppPBGRA,
                               &GUID_WICPixelFormat32bppRGBA,  &GUID_WICPixelFormat64bppRGBA,
                               &GUID_WICPixelFormat64bppPRGBA, &GUID_WICPixelFormat64bppBGRA};
    for (const GUID* g : withAlpha) {
        if (IsEqualGUID(format, *g))
            return true;
    }
    return false;
}

} // namespace

bool EncodeWic(WicFormat format, const Bitmap& bitmap, std::string* bytes, bool* wroteAlpha)
{
    // Declared before the COM pointers so that it is destroyed after them: they must be released
    // while the apartment still exists.
    ComScope com;
    if (!com.Ok())
        return false;
    ComPtr<IWICImagingFactory> factory;
    if (!CreateFactory(&factory))
        return false;
    FormatTraits traits = Traits(format);
    bool alpha = traits.keepsAlpha && bitmap.HasAlpha();
    RowLayout layout = LayoutFor(alpha, traits.deep);

    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    // The order matters, as each call needs what the one before it set up, and the first failure
    // stops the chain. TRUE makes the stream free its memory with its last reference.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) ||
        FAILED(factory->CreateEncoder(*traits.container, nullptr, &encoder)) ||
        FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(&frame, &options)) || FAILED(frame->Initialize(options.Get())) ||
        FAILED(frame->SetSize(bitmap.Width(), bitmap.Height())))
        return false;
    WICPixelFormatGUID pixelFormat = PixelFormatOf(layout);
    // SetPixelFormat may succeed and yet replace the requested format with the nearest one the
    // encoder supports. The rows would then be read in the wrong layout, so a changed format
    // counts as a failure.
    if (FAILED(frame->SetPixelFormat(&pixelFormat)) || !IsEqualGUID(pixelFormat, PixelFormatOf(layout)))
        return false;

    BitmapRows rows(bitmap, layout);
    UINT rowBytes = static_cast<UINT>(rows.RowBytes());
    for (int y = 0; y < bitmap.Height(); ++y) {
        if (FAILED(frame->WritePixels(1, rowBytes, rowBytes, const_cast<BYTE*>(rows.Row(y)))))
            return false;
    }
    // The frame is committed before the encoder, and only after both is the stream complete enough
    // to copy.
    if (FAILED(frame->Commit()) || FAILED(encoder->Commit()) || !StreamBytes(stream.Get(), bytes))
        return false;
    *wroteAlpha = alpha;
    return true;
}

Bitmap* DecodeWic(WicFormat format, const std::string& bytes, BitmapInfo& info, int* status)
{
    // Set in advance, so that the plain null returns below report a bad file; other causes
    // overwrite it.
    SetStatus(status, kBmmResBadFile);
    if (format == WicFormat::kBmp && !BmpHoldsItsRows(bytes))
        return nullptr;
    ComScope com;
    ComPtr<IWICImagingFactory> factory;
    if (!com.Ok() || !CreateFactory(&factory)) {
        SetStatus(status, kBmmResUnsupported);
        return nullptr;
    }
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    // The stream reads the caller's bytes in place, so the string must stay unchanged while the
    // decoder is in use. Only the first frame of a file is decoded.
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                            static_cast<DWORD>(bytes.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)))
        return nullptr;
    UINT width = 0;
    UINT height = 0;
    WICPixelFormatGUID source;
    if (FAILED(frame->GetSize(&width, &height)) || FAILED(frame->GetPixelFormat(&source)) ||
        !PlausibleSize(width, height, bytes.size(), kMostPixelsPerCompressedByte))
        return nullptr;

    bool alpha = IsAlphaFormat(source);
    // These two deep formats match a RowLayout byte for byte and are copied as they are. Any other
    // source, including the remaining 64-bit ones, is converted to 8-bit BGRA and loses the extra
    // depth.
    bool deep = IsEqualGUID(source, GUID_WICPixelFormat48bppRGB) || IsEqualGUID(source, GUID_WICPixelFormat64bppRGBA);
    RowLayout layout = deep ? LayoutFor(alpha, true) : RowLayout::kBgra8;
    ComPtr<IWICFormatConverter> converted;
    // A borrowed pointer to the frame or to its converter; the ComPtr objects keep both alive
    // until the function returns.
    IWICBitmapSource* pixels = frame.Get();
    if (!deep) {
        if (FAILED(factory->CreateFormatConverter(&converted)) ||
            FAILED(converted->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                         0.0, WICBitmapPaletteTypeCustom)))
            return nullptr;
        pixels = converted.Get();
    }
    // CreateReadTarget changes info when it succeeds. The copy lets a row that fails later put the
    // caller's info back after the half-filled bitmap is deleted.
    BitmapInfo before = info;
    Bitmap* bitmap = CreateReadTarget(info, static_cast<int>(width), static_cast<int>(height), alpha, status);
    if (!bitmap)
        return nullptr;
    UINT rowBytes = width * BytesPerPixel(layout);
    std::vector<BYTE> row(rowBytes);
    std::vector<BMM_Color_64> scratch;
    for (UINT y = 0; y < height; ++y) {
        // A rectangle one row high, so only a single row is buffered beside the bitmap.
        WICRect line = {0, static_cast<INT>(y), static_cast<INT>(width), 1};
        if (FAILED(pixels->CopyPixels(&line, rowBytes, rowBytes, row.data()))) {
            bitmap->DeleteThis();
            info = before;
            SetStatus(status, kBmmResBadFile);
            return nullptr;
        }
        // An opaque picture also passes through BGRA here, and PutRow would store whatever alpha
        // the converter delivered. Every fourth byte (3, 7, 11 and so on) is therefore set to
        // 0xFF.
        if (!alpha && layout == RowLayout::kBgra8) {
            for (UINT x = 0; x < width; ++x)
                row[x * 4 + 3] = 0xFF;
        }
        PutRow(*bitmap, static_cast<int>(y), layout, row.data(), &scratch);
    }
    SetStatus(status, kBmmResSuccess);
    return bitmap;
}

} // namespace pixmor
