// A bitmap's open outputs.  Each output belongs to the BitmapInfo record it
// was opened with; the render code keeps those records and hands them
// back to write and close.
#include "Bitmap.h"
#include "BitmapDevice.h"
#include "BitmapManager.h"

#include <cstring>
#include <exception>

namespace {

bool SameOutput(const BitmapInfo& a, const BitmapInfo& b)
{
    return _stricmp(a.Name(), b.Name()) == 0 && _stricmp(a.Device(), b.Device()) == 0;
}

} // namespace

// Looks for the very record first, so a caller that hands back its own record gets its own output
// even if another slot has equal names; the second pass accepts a copy with the same name and
// device. The pointer answered is valid only until m_outputs changes.
Bitmap::OutputSlot* Bitmap::FindSlot(const BitmapInfo* info)
{
    if (!info)
        return nullptr;
    for (OutputSlot& slot : m_outputs) {
        if (slot.info == info)
            return &slot;
    }
    for (OutputSlot& slot : m_outputs) {
        if (SameOutput(*slot.info, *info))
            return &slot;
    }
    return nullptr;
}

BOOL Bitmap::OpenOutput(BitmapInfo* info)
{
    if (!info)
        return FALSE;
    // An output already open under the same name and device is closed before the device opens a
    // new one.
    if (FindSlot(info))
        Close(info);
    const BMMDevice* device = TheManager->DeviceFor(*info);
    if (!device || !(device->capability & kBmmDevWrite))
        return FALSE;
    BitmapOutput* output = nullptr;
    try {
        output = device->OpenOutput(*info);
    } catch (const std::exception&) {
        output = nullptr;
    }
    if (!output)
        return FALSE;
    m_outputs.push_back(OutputSlot{info, device, output});
    return TRUE;
}

bool Bitmap::WriteSlot(OutputSlot& slot, int fileNumber)
{
    char fileName[MAX_PATH];
    // A multi-frame device keeps its frames together and gets the plain name; others get a
    // numbered one, "shot0012.tga" for frame 12 of "shot.tga".
    if (slot.device->capability & kBmmDevMultiFrame)
        BMMCreateNumberedFilename(slot.info->Name(), kBmmNoFrameNumber, fileName);
    else
        BMMCreateNumberedFilename(slot.info->Name(), fileNumber, fileName);
    bool wroteAlpha = false;
    try {
        if (!slot.output->WriteFrame(*this, *slot.info, fileName, &wroteAlpha))
            return false;
    } catch (const std::exception&) { // out of memory for the frame's bytes
        return false;
    }
    // The flag in the slot's record follows the last successful write; a failed write returns
    // earlier and leaves it.
    if (wroteAlpha)
        slot.info->SetFlag(kBitmapFlagAlpha);
    else
        slot.info->ResetFlags(kBitmapFlagAlpha);
    return true;
}

BOOL Bitmap::Write(BitmapInfo* info, int fileNumber)
{
    OutputSlot* slot = FindSlot(info);
    return slot && WriteSlot(*slot, fileNumber) ? TRUE : FALSE;
}

int Bitmap::WriteAll(int fileNumber)
{
    int result = 1;
    for (OutputSlot& slot : m_outputs) {
        // A failed output does not stop the others; one failure makes the answer 0, and no outputs
        // at all answer 1.
        if (!WriteSlot(slot, fileNumber))
            result = 0;
    }
    return result;
}

int Bitmap::Close(BitmapInfo* info)
{
    OutputSlot* slot = FindSlot(info);
    if (!slot)
        return 0;
    BitmapOutput* output = slot->output;
    // The output pointer is copied first, because erasing invalidates `slot`.
    m_outputs.erase(m_outputs.begin() + (slot - m_outputs.data()));
    bool complete = output->Close();
    delete output;
    return complete ? 1 : 0;
}

int Bitmap::CloseAll(int)
{
    int result = 1;
    while (!m_outputs.empty()) {
        // Each pass removes one slot, even when closing reports failure, so the loop ends.
        if (!Close(m_outputs.back().info))
            result = 0;
    }
    return result;
}

BOOL Bitmap::FindOutput(BitmapInfo* info)
{
    return FindSlot(info) ? TRUE : FALSE;
}

void* Bitmap::GetPaviFile(BitmapInfo* info)
{
    OutputSlot* slot = FindSlot(info);
    return slot ? slot->output->MovieFile() : nullptr;
}
