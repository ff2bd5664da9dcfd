/*
 * Checks registration, delivery and removal of callbacks without needing a MIDI device, by
 * injecting messages and looking at what Record noted in the file's static variables.
 */
#include <midiman/MidiMan.h>

#include <gtest/gtest.h>

namespace {

UINT s_kind = 0;
DWORD s_message = 0;
DWORD s_thread = 0;
int s_calls = 0;

int Record(UINT kind, DWORD message)
{
    s_kind = kind;
    s_message = message;
    s_thread = GetCurrentThreadId();
    ++s_calls;
    return 0;
}

int Other(UINT, DWORD)
{
    return 0;
}

// A control change on channel 3: controller 7 to value 100.
constexpr DWORD kControlChange = 0xB3 | (7 << 8) | (100 << 16);

TEST(MidiMan, RegisteredCallbacksGetInputOnAnotherThreadUntilClosed)
{
    ASSERT_NE(0, MIDIMan_Open(Record)); // succeeds with no device present
    EXPECT_EQ(0, MIDIMan_Open(Record)); // already registered
    EXPECT_EQ(0, MIDIMan_Open(nullptr));
    MIDIMan_Start();

    MIDIMan_TestInject(kMidiKindData, kControlChange);
    EXPECT_EQ(1, s_calls);
    // The message is 0x6407B3: B is the control change, 3 the channel, 07 the controller and 0x64
    // the value 100.
    EXPECT_EQ(963u, s_kind);
    EXPECT_EQ(0xBu, (s_message & 0xF0) >> 4);
    EXPECT_EQ(3u, s_message & 0x0F);
    EXPECT_EQ(7u, (s_message >> 8) & 0xFF);
    EXPECT_EQ(100u, (s_message >> 16) & 0xFF);
    EXPECT_NE(GetCurrentThreadId(), s_thread);

    ASSERT_NE(0, MIDIMan_Open(Other));
    MIDIMan_Close(Record);
    MIDIMan_TestInject(kMidiKindData, kControlChange);
    // Other is still registered, so the message goes out, but the count stays at 1 because Record
    // was removed.
    EXPECT_EQ(1, s_calls);
    MIDIMan_Stop();
    MIDIMan_Close(Other);
    MIDIMan_Close(Other); // unknown by now: nothing happens
}

} // namespace
