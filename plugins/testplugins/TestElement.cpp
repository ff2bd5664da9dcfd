/*
 * Holds a render element's settings and owns its output description, which is freed on replacement
 * and on destruction. Save writes the name and the switches as two chunks; Load accepts them in
 * either order and passes over unknown ids. The output description is not part of the saved data.
 */
#include "TestElement.h"

#include "TestClasses.h"

#include <holdra/PBBitmap.h>
#include <orvane/SceneFile.h>

namespace {

// Chunks: the name (narrow, no terminator), then one byte each for the
// enabled, filter and accumulate switches.
constexpr USHORT kElementNameChunk = 0x0100;
constexpr USHORT kElementSwitchesChunk = 0x0110;

} // namespace

Class_ID TestElement::ClassID()
{
    return TEST_ELEMENT_CLASS;
}

TestElement::~TestElement()
{
    if (m_output)
        m_output->DeleteThis();
}

void TestElement::SetPBBitmap(PBBitmap* output)
{
    // Setting the object already held must not free it, or the member would be left dangling.
    if (m_output && m_output != output)
        m_output->DeleteThis();
    m_output = output;
}

RefTargetHandle TestElement::Clone(RemapDir& remap)
{
    auto* copy = new TestElement;
    copy->m_name = m_name;
    copy->m_enabled = m_enabled;
    copy->m_filter = m_filter;
    copy->accumulate = accumulate;
    // The copy needs its own output, since each element deletes the one it holds.
    if (m_output)
        copy->m_output = m_output->Clone();
    BaseClone(this, copy, remap);
    return copy;
}

int TestElement::Save(ISave* isave)
{
    ULONG written = 0;
    isave->BeginChunk(kElementNameChunk);
    isave->Write(m_name.data(), static_cast<ULONG>(m_name.size()), &written);
    isave->EndChunk();
    // Each BOOL is reduced to one byte; Load relies on this same order.
    const BYTE switches[3] = {static_cast<BYTE>(m_enabled ? 1 : 0), static_cast<BYTE>(m_filter ? 1 : 0),
                              static_cast<BYTE>(accumulate ? 1 : 0)};
    isave->BeginChunk(kElementSwitchesChunk);
    isave->Write(switches, sizeof switches, &written);
    isave->EndChunk();
    return IO_OK;
}

int TestElement::Load(ILoad* iload)
{
    IOResult result = IO_OK;
    while ((result = iload->OpenChunk()) == IO_OK) {
        ULONG got = 0;
        switch (iload->CurrentChunkId()) {
        case kElementNameChunk: {
            // The chunk length is the only record of the name's size. An empty chunk skips the
            // read and gives an empty name.
            std::string text(iload->CurrentChunkLength(), '\0');
            if (!text.empty())
                result = iload->Read(&text[0], static_cast<ULONG>(text.size()), &got);
            m_name = text.c_str();
            break;
        }
        case kElementSwitchesChunk: {
            // Preset to on, so a switch whose byte the read does not fill stays on.
            BYTE switches[3] = {1, 1, 1};
            result = iload->Read(switches, sizeof switches, &got);
            m_enabled = switches[0];
            m_filter = switches[1];
            accumulate = switches[2];
            break;
        }
        default:
            break;
        }
        // Closed before the result is tested, so a failed read still leaves opens and closes
        // paired.
        iload->CloseChunk();
        if (result != IO_OK)
            return result;
    }
    return IO_OK;
}
