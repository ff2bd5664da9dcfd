// The test output device: it takes a render's frames without a file of its
// own kind and logs each as a line "frame <n> <width>x<height>" (then
// "closed") into the file LUMO_TESTDEVICE_LOG names, so that a test of the
// real program sees what reached the device the user chose.  It is offered
// only when that variable is set.
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapDevice.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kLogVariable = "LUMO_TESTDEVICE_LOG";

std::string DeviceLogPath()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA(kLogVariable, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? path : "";
}

bool AppendToDeviceLog(const std::string& line)
{
    FILE* file = std::fopen(DeviceLogPath().c_str(), "ab");
    if (!file)
        return false;
    const bool written = std::fputs((line + "\n").c_str(), file) >= 0;
    return std::fclose(file) == 0 && written;
}

class FrameLogOutput : public BitmapOutput {
  public:
    bool WriteFrame(const Bitmap& bitmap, const BitmapInfo& info, const char*, bool* wroteAlpha) override
    {
        *wroteAlpha = false;
        return AppendToDeviceLog("frame " + std::to_string(info.CurrentFrame()) + " " + std::to_string(bitmap.Width()) +
                                 "x" + std::to_string(bitmap.Height()));
    }
    bool Close() override { return AppendToDeviceLog("closed"); }
};

class FrameLogDevice : public BMMDevice {
  public:
    constexpr FrameLogDevice() : BMMDevice("Test Frame Log", "", kBmmDevWrite | kBmmDevMultiFrame) {}
    BitmapOutput* OpenOutput(const BitmapInfo&) const override
    {
        return AppendToDeviceLog("opened") ? new FrameLogOutput : nullptr;
    }
    Bitmap* Read(BitmapInfo&, int* status) const override
    {
        if (status)
            *status = kBmmResUnsupported;
        return nullptr;
    }
};

// Offered from the library's load to its unload.
struct FrameLogRegistration {
    FrameLogRegistration()
    {
        if (!DeviceLogPath().empty())
            TheManager->AddDevice(&device);
    }
    ~FrameLogRegistration() { TheManager->RemoveDevice(&device); }
    FrameLogDevice device;
};

FrameLogRegistration s_frameLog;

} // namespace
