// The render settings' defaults, copies and the frame-list parser.
#include <render/RenderSettings.h>

#include <orvane/TimeUnits.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pins down how ParseFrameList reads text, which values fresh settings hold, and what copying and
// resetting change or leave alone. The parser tests need no settings object. The copy and reset
// tests fill one through Scramble first, so a field that was taken, kept or put back shows by its
// value. Production settings and RenderSettingsMode2 are tested side by side because the second
// copies fewer fields and keeps its view on a reset.
TEST(FrameList, ParsesTokensRangesAndRejectsBadText)
{
    struct Case {
        const char* text;
        // The parser's return value: 1 when the whole text was read, 0 when it met an error.
        int ok;
        // Ranges include both ends, and order and repeats are kept, so "10,2,2" gives 10, 2, 2. In
        // "1-2-3" the shared 2 appears once. One trailing comma is fine, but an empty entry
        // elsewhere is an error. After an error the frames read so far remain: "1,,2" leaves 1.
        std::vector<int> frames;
    } cases[] = {
        {"1,3,5-12", 1, {1, 3, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"7 - 9", 1, {7, 8, 9}},
        {"1-2-3", 1, {1, 2, 3}},
        {"10,2,2", 1, {10, 2, 2}},
        {"3-3", 1, {3}},
        {"", 1, {}},
        {"4,", 1, {4}},
        {"5-3", 0, {}},
        {"a", 0, {}},
        {"-4", 0, {}},
        {",", 0, {}},
        {"1,,2", 0, {1}},
        {"2,x", 0, {2}},
        // Beyond the int range, and a range past the frame cap.
        {"99999999999", 0, {}},
        {"0-2000000000", 0, {}},
        {"2147483647", 1, {2147483647}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A leftover entry that has to be gone afterwards, even for empty or rejected text, which
        // shows that the parser clears the list before adding.
        std::vector<int> frames = {77};
        EXPECT_EQ(c.ok, ParseFrameList(c.text, frames));
        EXPECT_EQ(c.frames, frames);
    }
}

TEST(FrameList, CapCountsTheWholeListNotOneRange)
{
    std::vector<int> frames;
    // Exactly the cap still passes; the single extra frame in the next call does not.
    EXPECT_EQ(1, ParseFrameList("1-1000000", frames));
    EXPECT_EQ(kMaxFrameListFrames, frames.size());
    EXPECT_EQ(0, ParseFrameList("1-1000000,5", frames));
    // Each range has 600001 frames and would fit alone, but together they make 1200002. The second
    // is refused as a whole: the list stays at 600001 and is not filled up to the cap.
    EXPECT_EQ(0, ParseFrameList("0-600000,0-600000", frames));
    EXPECT_EQ(600001u, frames.size()) << "the table holds what was added before the error";
}

TEST(RenderSettingsDefaults, ModesZeroAndTwo)
{
    RenderSettings production(kRenderModeProduction);
    RenderSettingsMode2 liveShade;
    // The casts give both objects one pointer type, which the braced list needs, and the checks
    // then run through the base class.
    for (RenderSettings* s : {static_cast<RenderSettings*>(&production), static_cast<RenderSettings*>(&liveShade)}) {
        SCOPED_TRACE(s->GetMode());
        EXPECT_EQ(kTimeTypeSingleFrame, s->m_timeType);
        // Compared with the current animation range, not fixed numbers, because the defaults
        // follow it.
        EXPECT_EQ(GetAnimStart(), s->m_rangeStart);
        EXPECT_EQ(GetAnimEnd(), s->m_rangeEnd);
        EXPECT_EQ(1, s->m_everyNth);
        EXPECT_EQ(640, s->m_width);
        EXPECT_EQ(480, s->m_height);
        EXPECT_EQ(1.0f, s->m_pixelAspect);
        EXPECT_EQ(36.0f, s->m_apertureWidth);
        EXPECT_EQ(1, s->m_optionE);
        EXPECT_EQ(1, s->m_optionF);
        EXPECT_EQ(1, s->m_optionG);
        EXPECT_EQ(1, s->m_showRenderedFrame);
        EXPECT_EQ(kSamplingChoiceFirst, s->m_samplingChoice);
        // The default is itself a valid list, the same text the first parser case reads.
        EXPECT_STREQ("1,3,5-12", s->m_frameList.data());
        // No view is locked: -1 goes together with the active view being on.
        EXPECT_EQ(-1, s->m_lockedView);
        EXPECT_EQ(1, s->m_useActiveView);
        EXPECT_EQ(nullptr, s->GetElementManager());
    }
    EXPECT_EQ(kRenderModeProduction, production.GetMode());
    EXPECT_EQ(1, production.m_atmospherics);
    EXPECT_EQ(1, production.m_effects);
    EXPECT_EQ(kRenderModeLiveShade, liveShade.GetMode());
    // Here the two modes part: production starts with both flags on, mode 2 with both off.
    EXPECT_EQ(0, liveShade.m_atmospherics);
    EXPECT_EQ(0, liveShade.m_effects);
}

// Every field set away from its default, so a copy shows what it took.
void Scramble(RenderSettings& s)
{
    s.m_timeType = kTimeTypeFrameList;
    s.m_rangeStart = 160;
    s.m_rangeEnd = 3200;
    s.m_everyNth = 3;
    s.m_fileNumberBase = 7;
    s.m_showRenderedFrame = 0;
    s.m_saveFile = 1;
    s.m_useDevice = 1;
    s.m_handOff = 1;
    s.m_samplingChoice = kSamplingChoiceSecond;
    s.m_output.SetName("c:\\out\\shot.bmp");
    s.m_device.SetDevice("Recorder");
    s.m_width = 320;
    s.m_height = 200;
    s.m_pixelAspect = 0.9f;
    s.m_apertureWidth = 20.12f;
    s.m_renderToFields = 1;
    s.m_imageAspectLocked = 1;
    s.m_pixelAspectLocked = 1;
    s.m_outputFormat = 14;
    // Different from the plain 320 by 200, so a copy that mixed up custom and plain size would
    // show.
    s.m_customWidth = 800;
    s.m_customHeight = 600;
    s.m_customPixelAspect = 1.5f;
    s.m_customAperture = 30.0f;
    s.m_customImageAspectLock = 1;
    s.m_customPixelAspectLock = 1;
    s.m_optionA = s.m_optionB = s.m_optionC = s.m_optionD = 1;
    s.m_atmospherics = 0;
    s.m_effects = 0;
    s.m_skipExistingFiles = 1;
    // Options E to G start at 1, so 0 is their changed value.
    s.m_optionE = 0;
    s.m_optionF = 0;
    s.m_optionG = 0;
    s.m_frameList = "2-4";
    // View number and flag change together, so the tests can tell whether the view was kept or put
    // back as a pair.
    s.m_lockedView = 12;
    s.m_useActiveView = 0;
}

TEST(RenderSettingsCopy, FullCopyTakesTheRenderFieldsButNotTheViewOrNumbering)
{
    RenderSettings source(kRenderModeProduction);
    Scramble(source);
    RenderSettings target(kRenderModeDraft);
    // Copy returns the object it was called on. The target has another mode than the source, which
    // shows below that the mode is not taken over.
    EXPECT_EQ(&target, target.Copy(&source));

    EXPECT_EQ(kTimeTypeFrameList, target.m_timeType);
    EXPECT_EQ(160, target.m_rangeStart);
    EXPECT_EQ(3200, target.m_rangeEnd);
    EXPECT_EQ(1, target.m_saveFile);
    EXPECT_EQ(1, target.m_useDevice);
    EXPECT_EQ(1, target.m_handOff);
    EXPECT_EQ(0, target.m_showRenderedFrame);
    EXPECT_EQ(kSamplingChoiceSecond, target.m_samplingChoice);
    EXPECT_STREQ("c:\\out\\shot.bmp", target.m_output.Name());
    EXPECT_STREQ("Recorder", target.m_device.Device());
    EXPECT_EQ(320, target.m_width);
    EXPECT_EQ(0.9f, target.m_pixelAspect);
    EXPECT_EQ(1, target.m_imageAspectLocked);
    EXPECT_EQ(800, target.m_customWidth);
    EXPECT_EQ(30.0f, target.m_customAperture);
    EXPECT_EQ(14, target.m_outputFormat);
    EXPECT_EQ(0, target.m_atmospherics);
    EXPECT_EQ(1, target.m_skipExistingFiles);
    EXPECT_EQ(0, target.m_optionF);
    EXPECT_STREQ("2-4", target.m_frameList.data());
    // Kept: mode, step, numbering base, custom locks and the view.
    EXPECT_EQ(kRenderModeDraft, target.GetMode());
    // The source holds step 3 and numbering base 7, so code that wants those in the copy has to
    // carry them over itself.
    EXPECT_EQ(1, target.m_everyNth);
    EXPECT_EQ(0, target.m_fileNumberBase);
    EXPECT_EQ(0, target.m_customImageAspectLock);
    EXPECT_EQ(0, target.m_customPixelAspectLock);
    EXPECT_EQ(-1, target.m_lockedView);
    EXPECT_EQ(1, target.m_useActiveView);
}

TEST(RenderSettingsCopy, LiveShadeCopyTakesOnlySizeAspectAndOptions)
{
    RenderSettings source(kRenderModeProduction);
    Scramble(source);
    RenderSettingsMode2 target;
    // Runs the narrower copy of RenderSettingsMode2, since the target is declared with that type.
    target.Copy(&source);

    EXPECT_EQ(320, target.m_width);
    EXPECT_EQ(200, target.m_height);
    EXPECT_EQ(0.9f, target.m_pixelAspect);
    EXPECT_EQ(20.12f, target.m_apertureWidth);
    EXPECT_EQ(1, target.m_pixelAspectLocked);
    EXPECT_EQ(600, target.m_customHeight);
    EXPECT_EQ(1.5f, target.m_customPixelAspect);
    EXPECT_EQ(14, target.m_outputFormat);
    EXPECT_EQ(1, target.m_optionD);
    EXPECT_EQ(0, target.m_optionE);
    EXPECT_EQ(0, target.m_optionG);
    // Untouched: time output, frame list, outputs and the other flags.
    EXPECT_EQ(kTimeTypeSingleFrame, target.m_timeType);
    EXPECT_STREQ("1,3,5-12", target.m_frameList.data());
    EXPECT_STREQ("", target.m_output.Name());
    EXPECT_EQ(0, target.m_saveFile);
    EXPECT_EQ(0, target.m_handOff);
    EXPECT_EQ(0, target.m_renderToFields);
    EXPECT_EQ(0, target.m_skipExistingFiles);
    EXPECT_EQ(0, target.m_atmospherics);
    EXPECT_EQ(1, target.m_useActiveView);

    // The full form is still there for the dialog's backups.
    RenderSettingsMode2 backup;
    // The qualified name bypasses the narrower version and runs the base class copy on a mode 2
    // object, so the frame list comes along too.
    backup.RenderSettings::Copy(&source);
    EXPECT_STREQ("2-4", backup.m_frameList.data());
}

TEST(RenderSettingsReset, ResetsFieldsButNotOutputsAndLiveShadeKeepsItsView)
{
    RenderSettings production(kRenderModeProduction);
    Scramble(production);
    production.Reset();
    EXPECT_EQ(640, production.m_width);
    // Saving is switched off although the file name stays, so after a reset a name alone does not
    // mean output is wanted.
    EXPECT_EQ(0, production.m_saveFile);
    EXPECT_EQ(1, production.m_useActiveView);
    EXPECT_STREQ("c:\\out\\shot.bmp", production.m_output.Name());

    RenderSettingsMode2 liveShade;
    Scramble(liveShade);
    liveShade.Reset();
    EXPECT_EQ(0, liveShade.m_atmospherics);
    // Unlike production above, which returns to the active view, mode 2 stays on the view it was
    // locked to.
    EXPECT_EQ(12, liveShade.m_lockedView);
    EXPECT_EQ(0, liveShade.m_useActiveView);

    // Filled again because the reset above already changed these fields.
    Scramble(production);
    production.ClearOutputs();
    EXPECT_STREQ("", production.m_output.Name());
    EXPECT_STREQ("", production.m_device.Device());
    EXPECT_EQ(0, production.m_saveFile);
    // Only the names and the save flag are cleared; the device flag stays on, and the size stays
    // as it was.
    EXPECT_EQ(1, production.m_useDevice);
    EXPECT_EQ(320, production.m_width);

    Scramble(production);
    // Does the work of both calls above: the names are emptied and the ordinary fields return to
    // their defaults.
    production.FullReset();
    EXPECT_STREQ("", production.m_output.Name());
    EXPECT_EQ(0, production.m_useDevice);
    EXPECT_EQ(640, production.m_width);
}

TEST(RenderSettingsEveryNth, BelowOneIsTakenAsOne)
{
    RenderSettings s(kRenderModeProduction);
    for (int step : {0, -5}) {
        s.SetEveryNth(step);
        EXPECT_EQ(1, s.m_everyNth);
        // Written past the setter, so the field really holds 0 or -5 and the getter has to correct
        // it on reading.
        s.m_everyNth = step;
        EXPECT_EQ(1, s.GetEveryNth());
    }
    s.SetEveryNth(4);
    EXPECT_EQ(4, s.GetEveryNth());
}

} // namespace
