/*
 * Answers a movie's request for sound by writing a steady tone into the movie file through Video
 * for Windows. A caller reaches AddSoundToMovie through the pointer that GetInterface hands out.
 * The request is first noted in a log file if the environment names one, then the samples are
 * computed in memory and written as one new stream.
 */
#include "TestSound.h"

#include "TestClasses.h"

#include <vfw.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each request is noted there as "sound <start> <end>", so a test sees the
// program ask even where the movie library refuses the stream.
constexpr const char* kSoundLogVariable = "LUMO_TESTSOUND_LOG";

void NoteSoundRequest(TimeValue start, TimeValue end)
{
    char path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA(kSoundLogVariable, path, MAX_PATH);
    // Zero means the variable is unset or empty, and MAX_PATH or more means the path did not fit
    // the buffer.
    if (length == 0 || length >= MAX_PATH)
        return;
    if (FILE* file = std::fopen(path, "ab")) {
        std::fputs(("sound " + std::to_string(start) + " " + std::to_string(end) + "\n").c_str(), file);
        std::fclose(file);
    }
}

// An A at half volume: something a listener would notice, unlike silence.
constexpr double kToneHertz = 440.0;
// Unsigned 8-bit PCM is silent at 128, so the samples swing between 65 and 191 and stay inside a
// byte.
constexpr double kToneAmplitude = 63.0;

} // namespace

Class_ID TestSound::ClassID()
{
    return TEST_SOUND_CLASS;
}

void* TestSound::GetInterface(ULONG id)
{
    if (id == I_MOVIE_SOUND)
        return static_cast<IMovieSound*>(this);
    return SoundObj::GetInterface(id);
}

BOOL TestSound::AddSoundToMovie(IAVIFile* file, TimeValue start, TimeValue end)
{
    NoteSoundRequest(start, end);
    if (!file || end < start)
        return FALSE;
    // The 64-bit type keeps long ranges from overflowing: 300000 ticks times 8000 is already past
    // a signed 32-bit value. An empty range, start equal to end, still gives one sample.
    const LONGLONG ticks = static_cast<LONGLONG>(end) - start;
    const LONG samples = static_cast<LONG>(std::max<LONGLONG>(1, ticks * kTestSoundRate / TIME_TICKSPERSEC));

    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kTestSoundRate;
    format.wBitsPerSample = 8;
    format.nBlockAlign = 1;
    format.nAvgBytesPerSec = kTestSoundRate;

    AVISTREAMINFOA info = {};
    info.fccType = streamtypeAUDIO;
    info.dwScale = format.nBlockAlign;
    info.dwRate = format.nAvgBytesPerSec;
    info.dwSampleSize = format.nBlockAlign;
    info.dwLength = static_cast<DWORD>(samples);
    info.dwQuality = static_cast<DWORD>(-1);
    lstrcpynA(info.szName, "Test Sound", sizeof info.szName);

    std::vector<BYTE> pcm(static_cast<size_t>(samples));
    for (LONG i = 0; i < samples; ++i)
        pcm[static_cast<size_t>(i)] = static_cast<BYTE>(
            128.0 + kToneAmplitude * std::sin(2.0 * 3.14159265358979 * kToneHertz * i / kTestSoundRate));

    PAVISTREAM stream = nullptr;
    if (AVIFileCreateStreamA(file, &stream, &info) != AVIERR_OK)
        return FALSE;
    const bool written =
        AVIStreamSetFormat(stream, 0, &format, sizeof format) == AVIERR_OK &&
        AVIStreamWrite(stream, 0, samples, pcm.data(), samples, AVIIF_KEYFRAME, nullptr, nullptr) == AVIERR_OK;
    // Released whether or not the writing succeeded, as the stream was created either way.
    AVIStreamRelease(stream);
    return written ? TRUE : FALSE;
}
