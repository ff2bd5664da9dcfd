// Image I/O devices: the file formats the manager reads and writes, and
// devices that take frames without a file of ours (registered by their
// owner, found by the device name of a BitmapInfo).
#pragma once

#include <pixmor/PixmorExport.h>

#include <windows.h>

class Bitmap;
class BitmapInfo;

// Capability bits of an I/O device.
enum BMMDeviceCapability : DWORD {
    kBmmDevRead = 0x1,
    kBmmDevWrite = 0x2,
    kBmmDevMultiFrame = 0x8, // all frames go into one file
};

// Results of BitmapManager::Load (its status).
enum BMMRes {
    kBmmResSuccess = 0,
    kBmmResNotFound = 1,
    kBmmResUnsupported = 2, // no device reads the file's kind
    kBmmResBadFile = 3,     // damaged, truncated or larger than the side limit
    kBmmResNoMemory = 4,
};

// One open output of a bitmap: made by a device's OpenOutput, written frame
// by frame, closed once.
class BitmapOutput {
  public:
    virtual ~BitmapOutput() = default;
    // Writes the bitmap as one frame.  `fileName` is this frame's file: the
    // numbered name, or the output's own name for a device that keeps all
    // frames in one file.  `wroteAlpha` answers whether the alpha plane
    // went along.  False when nothing usable was written.
    virtual bool WriteFrame(const Bitmap& bitmap, const BitmapInfo& info, const char* fileName, bool* wroteAlpha) = 0;
    // Finishes the output; false when what was written is not complete.
    virtual bool Close() = 0;
    // The open movie file (a PAVIFILE) of a movie output, else null.
    virtual void* MovieFile() { return nullptr; }
};

class BMMDevice {
  public:
    constexpr BMMDevice(const char* deviceName, const char* extensions, DWORD capabilities)
        : name(deviceName), extension(extensions), capability(capabilities)
    {
    }

    const char* name;      // the device name a BitmapInfo names it by
    const char* extension; // ".jpg;.jpeg": the extensions it owns, with the dot; "" for none
    DWORD capability;      // BMMDeviceCapability bits

    // A new output for `info` (its name is the file, its device data the
    // device's own), or null when it cannot be opened.
    virtual BitmapOutput* OpenOutput(const BitmapInfo& info) const = 0;
    // Reads the file `info` names into a new bitmap of type 7, filling in
    // the info's size, type and alpha flag; null with a BMMRes in *status.
    virtual Bitmap* Read(BitmapInfo& info, int* status) const = 0;

  protected:
    ~BMMDevice() = default;
};
