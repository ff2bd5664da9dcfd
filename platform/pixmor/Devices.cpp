// The built-in devices: the image file formats and the movie file.  A file
// format writes each frame into a file of its own, whole or not at all (the
// bytes are made in memory, then replace the file).
#include "BitmapDevice.h"
#include "BitmapManager.h"
#include "intern/AviOutput.h"
#include "intern/ImageRows.h"
#include "intern/TgaCodec.h"
#include "intern/WicCodec.h"

#include <baskel/FileContents.h>

#include <cstring>
#include <exception>
#include <new>
#include <string>

namespace {

using pixmor::SetStatus;

using Encoder = bool (*)(const Bitmap&, std::string*, bool*);
using Decoder = Bitmap* (*)(const std::string&, BitmapInfo&, int*);

// Cuts the folder off so that a dot in it is not taken for an extension: "C:\a.b\shot" gives
// "shot", which has none.
std::string DeviceFilePart(const std::string& path)
{
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The folder the file would go into exists (a bare name: the current one).
bool FolderExists(const char* name)
{
    std::string path = name;
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos)
        return true;
    std::string folder = path.substr(0, cut + 1);
    // The root needs its own test: cut before the slash it would be "C:", which means the current
    // folder of that drive.
    if (folder.size() == 3 && folder[1] == ':') // "C:\" itself
        return GetDriveTypeA(folder.c_str()) > DRIVE_NO_ROOT_DIR;
    DWORD attributes = GetFileAttributesA(path.substr(0, cut).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Keeps nothing between frames: each WriteFrame makes one whole file, so Close has nothing left to
// finish and cannot fail.
class SingleFileOutput : public BitmapOutput {
  public:
    explicit SingleFileOutput(Encoder encode) : m_encode(encode) {}
    bool WriteFrame(const Bitmap& bitmap, const BitmapInfo&, const char* fileName, bool* wroteAlpha) override
    {
        std::string bytes;
        // The file is replaced only after encoding succeeded, so a failed encode leaves an
        // existing file alone.
        return m_encode(bitmap, &bytes, wroteAlpha) && ReplaceFileContents(fileName, bytes).Ok();
    }
    bool Close() override { return true; }

  private:
    Encoder m_encode;
};

// One device class for the image formats; apart from name and extensions they differ only in the
// two function pointers. The constexpr constructor lets the static devices below be set up without
// run-time code, so they are ready before dynamically initialized static objects are constructed.
class FileFormatDevice : public BMMDevice {
  public:
    constexpr FileFormatDevice(const char* name, const char* extensions, Encoder encode, Decoder decode)
        : BMMDevice(name, extensions, kBmmDevRead | kBmmDevWrite), m_encode(encode), m_decode(decode)
    {
    }
    BitmapOutput* OpenOutput(const BitmapInfo& info) const override
    {
        // Catches a wrong folder at opening time; the file itself is first written by WriteFrame,
        // under the frame's name.
        if (!info.Name()[0] || !FolderExists(info.Name()))
            return nullptr;
        return new (std::nothrow) SingleFileOutput(m_encode);
    }
    Bitmap* Read(BitmapInfo& info, int* status) const override
    {
        std::string bytes;
        if (!pixmor::ReadImageFile(info.Name(), &bytes, status))
            return nullptr;
        return m_decode(bytes, info, status);
    }

  private:
    Encoder m_encode;
    Decoder m_decode;
};

class MovieDevice : public BMMDevice {
  public:
    // The multi-frame capability makes Bitmap::WriteSlot pass the plain name for each frame. The
    // read capability is missing, so Load and CanImport turn the device down.
    constexpr MovieDevice() : BMMDevice("AVI", ".avi", kBmmDevWrite | kBmmDevMultiFrame) {}
    BitmapOutput* OpenOutput(const BitmapInfo& info) const override
    {
        if (!info.Name()[0] || !FolderExists(info.Name()))
            return nullptr;
        return pixmor::OpenAviOutput(info);
    }
    Bitmap* Read(BitmapInfo&, int* status) const override
    {
        SetStatus(status, kBmmResUnsupported);
        return nullptr;
    }
};

// Binds the format at compile time, because Encoder is a plain function pointer and has no room
// for a format argument.
template <pixmor::WicFormat F> bool EncodeWith(const Bitmap& bitmap, std::string* bytes, bool* wroteAlpha)
{
    return pixmor::EncodeWic(F, bitmap, bytes, wroteAlpha);
}

template <pixmor::WicFormat F> Bitmap* DecodeWith(const std::string& bytes, BitmapInfo& info, int* status)
{
    return pixmor::DecodeWic(F, bytes, info, status);
}

const FileFormatDevice s_bmp("BMP", ".bmp", EncodeWith<pixmor::WicFormat::kBmp>, DecodeWith<pixmor::WicFormat::kBmp>);
const FileFormatDevice s_png("PNG", ".png", EncodeWith<pixmor::WicFormat::kPng>, DecodeWith<pixmor::WicFormat::kPng>);
const FileFormatDevice s_jpeg("JPEG", ".jpg;.jpeg;.jpe", EncodeWith<pixmor::WicFormat::kJpeg>,
                              DecodeWith<pixmor::WicFormat::kJpeg>);
const FileFormatDevice s_tiff("TIFF", ".tif;.tiff", EncodeWith<pixmor::WicFormat::kTiff>,
                              DecodeWith<pixmor::WicFormat::kTiff>);
const FileFormatDevice s_tga("TGA", ".tga", pixmor::EncodeTga, pixmor::DecodeTga);
const MovieDevice s_avi;

const BMMDevice* const kBuiltInDevices[] = {&s_bmp, &s_png, &s_jpeg, &s_tiff, &s_tga, &s_avi};

// Whether `extension` (with its dot) is one of the device's ";"-separated list.
bool OwnsExtension(const BMMDevice& device, const char* extension)
{
    size_t length = std::strlen(extension);
    const char* list = device.extension;
    while (list && *list) {
        const char* end = std::strchr(list, ';');
        size_t n = end ? static_cast<size_t>(end - list) : std::strlen(list);
        // Lengths must agree too, or ".jp" would match ".jpg". For ".JPEG" against
        // ".jpg;.jpeg;.jpe" the first entry fails on length 4 against 5 and the second matches
        // without regard to case.
        if (n == length && _strnicmp(list, extension, n) == 0)
            return true;
        list = end ? end + 1 : nullptr;
    }
    return false;
}

} // namespace

const BMMDevice* BitmapManager::DeviceForFile(const char* fileName) const
{
    if (!fileName)
        return nullptr;
    std::string file = DeviceFilePart(fileName);
    size_t dot = file.find_last_of('.');
    if (dot == std::string::npos)
        return nullptr;
    const char* extension = file.c_str() + dot;
    // Added devices come first, so one of them can take over an extension of a built-in format.
    for (const BMMDevice* device : m_addedDevices) {
        if (OwnsExtension(*device, extension))
            return device;
    }
    for (const BMMDevice* device : kBuiltInDevices) {
        if (OwnsExtension(*device, extension))
            return device;
    }
    return nullptr;
}

const BMMDevice* BitmapManager::DeviceByName(const char* deviceName) const
{
    if (!deviceName || !deviceName[0])
        return nullptr;
    for (const BMMDevice* device : m_addedDevices) {
        if (_stricmp(device->name, deviceName) == 0)
            return device;
    }
    for (const BMMDevice* device : kBuiltInDevices) {
        if (_stricmp(device->name, deviceName) == 0)
            return device;
    }
    return nullptr;
}

const BMMDevice* BitmapManager::DeviceFor(const BitmapInfo& info) const
{
    // A device name that is not known answers null; there is no falling back to the extension.
    return info.Device()[0] ? DeviceByName(info.Device()) : DeviceForFile(info.Name());
}

void BitmapManager::AddDevice(const BMMDevice* device)
{
    // Inserted in front, so among added devices with the same name or extension the newest is
    // found first.
    if (device)
        m_addedDevices.insert(m_addedDevices.begin(), device);
}

void BitmapManager::RemoveDevice(const BMMDevice* device)
{
    // Drops one entry per call, so a device added twice needs two removals; an unknown pointer
    // changes nothing.
    for (auto it = m_addedDevices.begin(); it != m_addedDevices.end(); ++it) {
        if (*it == device) {
            m_addedDevices.erase(it);
            return;
        }
    }
}

BOOL BitmapManager::CanImport(const char* fileName) const
{
    const BMMDevice* device = DeviceForFile(fileName);
    // Judges by extension alone; the file need not exist.
    return device && (device->capability & kBmmDevRead) ? TRUE : FALSE;
}

Bitmap* BitmapManager::Load(BitmapInfo* info, int* status)
{
    SetStatus(status, kBmmResNotFound);
    if (!info || !info->Name()[0])
        return nullptr;
    const BMMDevice* device = DeviceFor(*info);
    bool isFile = BMMIsFile(info->Name()) != FALSE;
    if (!device || !(device->capability & kBmmDevRead)) {
        // With no usable device, a missing "notes.xyz" is reported as not found, while an existing
        // one, or an info with a device name, is unsupported.
        SetStatus(status, isFile || info->Device()[0] ? kBmmResUnsupported : kBmmResNotFound);
        return nullptr;
    }
    // The device works on a copy, so a failed or interrupted read leaves the caller's info as it
    // was.
    BitmapInfo read = *info;
    Bitmap* bitmap = nullptr;
    try {
        bitmap = device->Read(read, status);
    } catch (const std::exception&) { // out of memory while decoding
        SetStatus(status, kBmmResNoMemory);
        return nullptr;
    }
    if (bitmap)
        *info = read;
    return bitmap;
}
