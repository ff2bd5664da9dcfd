// A test double of an I/O device: it keeps what it is asked to do instead
// of writing files.  Register it with TheManager->AddDevice and name it in
// a BitmapInfo's device name (or give it an extension of its own).
#pragma once

#include <pixmor/Bitmap.h>
#include <pixmor/BitmapDevice.h>
#include <pixmor/BitmapInfo.h>

#include <string>
#include <vector>

namespace pixmortest {

class RecordingDevice : public BMMDevice {
  public:
    struct Frame {
        std::string file; // the name the bitmap chose for this frame
        int currentFrame; // the info's current frame at the write
        int width, height;
        BMM_Color_64 first; // the top-left pixel
    };

    explicit RecordingDevice(const char* deviceName = "Recorder", DWORD capabilities = kBmmDevWrite | kBmmDevMultiFrame,
                             const char* extensions = "")
        : BMMDevice(deviceName, extensions, capabilities)
    {
    }

    BitmapOutput* OpenOutput(const BitmapInfo& info) const override
    {
        opened.push_back(info.Name());
        return failOpen ? nullptr : new Output(*this);
    }
    Bitmap* Read(BitmapInfo&, int* status) const override
    {
        if (status)
            *status = kBmmResUnsupported;
        return nullptr;
    }

    bool failOpen = false;
    bool failWrite = false;
    bool failClose = false;
    mutable std::vector<std::string> opened;
    mutable std::vector<Frame> frames;
    mutable int closed = 0;

  private:
    class Output : public BitmapOutput {
      public:
        explicit Output(const RecordingDevice& device) : m_device(device) {}
        bool WriteFrame(const Bitmap& bitmap, const BitmapInfo& info, const char* fileName, bool* wroteAlpha) override
        {
            if (m_device.failWrite)
                return false;
            Frame frame{fileName, info.CurrentFrame(), bitmap.Width(), bitmap.Height(), {0, 0, 0, 0}};
            bitmap.GetPixels(0, 0, 1, &frame.first);
            m_device.frames.push_back(frame);
            *wroteAlpha = bitmap.HasAlpha() != FALSE;
            return true;
        }
        bool Close() override
        {
            ++m_device.closed;
            return !m_device.failClose;
        }

      private:
        const RecordingDevice& m_device;
    };
};

} // namespace pixmortest
