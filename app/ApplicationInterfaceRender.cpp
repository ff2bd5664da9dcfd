// The application interface's positions for the current render settings:
// one getter and one setter per value of the settings of the render mode in
// use, the gamma manager's two dither words and the render global words.
#include <app/ApplicationInterface.h>

#include <render/RenderDialog.h>
#include <render/RenderEnvironment.h>
#include <render/RenderGlobals.h>
#include <render/RenderSettings.h>

#include <baskel/Assert.h>
#include <orvane/controls/Gamma.h>

namespace {

// The interface counts the time types 0 to 3.
constexpr int kRenderTimeTypeCount = 4;

// Returns a reference into the render dialog's own record, so a store through it changes the
// settings directly. The accessors below call it afresh instead of keeping the reference, and so
// follow whichever settings are current at the time of the call.
RenderSettings& RenderFields()
{
    return GetRenderDialog().GetCurrentRenderSettings();
}

} // namespace

// ---- 323-330: which frames ----

int ApplicationInterface::GetRendTimeType()
{
    // The stored type starts at kTimeTypeSingleFrame and the interface's at 0, so a stored
    // kTimeTypeSingleFrame reads as 0 and kTimeTypeSingleFrame + 3 as 3.
    return RenderFields().m_timeType - kTimeTypeSingleFrame;
}

// A kind outside 0-3 is reported and stores nothing.
void ApplicationInterface::SetRendTimeType(int kind)
{
    // Tested before the settings are fetched, so a refused kind leaves the previous type in place.
    // 0 and 3 pass; -1 and 4 do not.
    if (kind < 0 || kind >= kRenderTimeTypeCount) {
        // A string literal is never null, so its negation is false and the assertion fails with
        // the text as its message.
        DbgAssert(!"a render time type outside 0-3");
        return;
    }
    // The reverse of the getter's subtraction: a kind of 2 is stored as kTimeTypeSingleFrame + 2
    // and reads back as 2.
    RenderFields().m_timeType = kTimeTypeSingleFrame + kind;
}

TimeValue ApplicationInterface::GetRendStart()
{
    return RenderFields().m_rangeStart;
}

// Stored without comparing it with the range end, so a caller may set start and end in either
// order.
void ApplicationInterface::SetRendStart(TimeValue t)
{
    RenderFields().m_rangeStart = t;
}

TimeValue ApplicationInterface::GetRendEnd()
{
    return RenderFields().m_rangeEnd;
}

void ApplicationInterface::SetRendEnd(TimeValue t)
{
    RenderFields().m_rangeEnd = t;
}

int ApplicationInterface::GetRendNThFrame()
{
    return RenderFields().GetEveryNth();
}

// The step goes through the settings' own accessors, not straight to a field as its neighbours do.
// Keep both directions on that pair, so that what is read matches how it was stored.
void ApplicationInterface::SetRendNThFrame(int value)
{
    RenderFields().SetEveryNth(value);
}

// ---- 331-338, 341-346, 350-365, 383-386: the settings words ----

int ApplicationInterface::GetRendOption1()
{
    // The numbered options say nothing of their meaning; the field named in the body is the only
    // link. A getter and its setter must name the same field.
    return RenderFields().m_showRenderedFrame;
}

void ApplicationInterface::SetRendOption1(int value)
{
    RenderFields().m_showRenderedFrame = value;
}

BOOL ApplicationInterface::GetRendSaveFile()
{
    return RenderFields().m_saveFile;
}

void ApplicationInterface::SetRendSaveFile(BOOL value)
{
    RenderFields().m_saveFile = value;
}

BOOL ApplicationInterface::GetRendUseDevice()
{
    return RenderFields().m_useDevice;
}

void ApplicationInterface::SetRendUseDevice(BOOL value)
{
    RenderFields().m_useDevice = value;
}

int ApplicationInterface::GetRendOption2()
{
    return RenderFields().m_handOff;
}

void ApplicationInterface::SetRendOption2(int value)
{
    RenderFields().m_handOff = value;
}

int ApplicationInterface::GetRendWidth()
{
    return RenderFields().m_width;
}

void ApplicationInterface::SetRendWidth(int value)
{
    RenderFields().m_width = value;
}

int ApplicationInterface::GetRendHeight()
{
    return RenderFields().m_height;
}

void ApplicationInterface::SetRendHeight(int value)
{
    RenderFields().m_height = value;
}

float ApplicationInterface::GetRendPixelAspect()
{
    return RenderFields().m_pixelAspect;
}

void ApplicationInterface::SetRendPixelAspect(float value)
{
    RenderFields().m_pixelAspect = value;
}

int ApplicationInterface::GetRendOption3()
{
    return RenderFields().m_renderToFields;
}

void ApplicationInterface::SetRendOption3(int value)
{
    RenderFields().m_renderToFields = value;
}

int ApplicationInterface::GetRendOption4()
{
    return RenderFields().m_optionA;
}

void ApplicationInterface::SetRendOption4(int value)
{
    RenderFields().m_optionA = value;
}

int ApplicationInterface::GetRendOption5()
{
    return RenderFields().m_optionB;
}

void ApplicationInterface::SetRendOption5(int value)
{
    RenderFields().m_optionB = value;
}

int ApplicationInterface::GetRendOption6()
{
    return RenderFields().m_optionC;
}

void ApplicationInterface::SetRendOption6(int value)
{
    RenderFields().m_optionC = value;
}

int ApplicationInterface::GetRendOption7()
{
    return RenderFields().m_optionD;
}

void ApplicationInterface::SetRendOption7(int value)
{
    RenderFields().m_optionD = value;
}

int ApplicationInterface::GetRendOption8()
{
    return RenderFields().m_atmospherics;
}

void ApplicationInterface::SetRendOption8(int value)
{
    RenderFields().m_atmospherics = value;
}

int ApplicationInterface::GetRendOption9()
{
    return RenderFields().m_effects;
}

void ApplicationInterface::SetRendOption9(int value)
{
    RenderFields().m_effects = value;
}

// Option 11 comes ahead of option 10 here. The number is part of the method's name, not a place in
// a sequence: 11 is m_optionE and 10 is m_skipExistingFiles.
int ApplicationInterface::GetRendOption11()
{
    return RenderFields().m_optionE;
}

void ApplicationInterface::SetRendOption11(int value)
{
    RenderFields().m_optionE = value;
}

int ApplicationInterface::GetRendFileNumberBase()
{
    return RenderFields().m_fileNumberBase;
}

void ApplicationInterface::SetRendFileNumberBase(int value)
{
    RenderFields().m_fileNumberBase = value;
}

int ApplicationInterface::GetRendOption10()
{
    return RenderFields().m_skipExistingFiles;
}

void ApplicationInterface::SetRendOption10(int value)
{
    RenderFields().m_skipExistingFiles = value;
}

// ---- 339, 340: the output file and device ----

BitmapInfo& ApplicationInterface::GetRendFileBI()
{
    // The caller gets the settings' own record and edits it in place, which is why there is no
    // matching setter. A reference kept from an earlier call still names the settings that were
    // current then.
    return RenderFields().m_output;
}

BitmapInfo& ApplicationInterface::GetRendDeviceBI()
{
    return RenderFields().m_device;
}

// ---- 347-349, 366: aspect, aperture and frame list ----

// Read through this interface's own getters, as plug-ins expect.
float ApplicationInterface::GetRendImageAspect()
{
    // The width is scaled by the pixel aspect before the division, all in float: 720 by 480 at a
    // pixel aspect of 0.9 is 648 / 480, or 1.35.
    return static_cast<float>(GetRendWidth()) * GetRendPixelAspect() / static_cast<float>(GetRendHeight());
}

float ApplicationInterface::GetRendApertureWidth()
{
    // The scene's render environment holds the aperture when there is one; the dialog's working
    // value stands in otherwise. The setter makes the same choice, so a width reads back from
    // where it was written as long as the environment neither appears nor goes in between.
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetApertureWidth() : GetRenderDialog().m_workAperture;
}

void ApplicationInterface::SetRendApertureWidth(float width)
{
    // Just one of the two places is written. A width stored in the dialog is not carried over here
    // to an environment that appears later.
    if (RenderEnvironment* environment = SceneRenderEnvironment())
        environment->SetApertureWidth(width);
    else
        GetRenderDialog().m_workAperture = width;
}

const char* ApplicationInterface::GetRendPickFramesString()
{
    // Points into the settings' own frame list, not a copy, so a caller that needs the text after
    // the list changes must copy it first.
    return RenderFields().m_frameList.data();
}

// ---- 367-370: the gamma manager's dither words ----

BOOL ApplicationInterface::GetRendDitherA()
{
    // The dither words live in the global gamma manager, outside the render settings, so they stay
    // the same when other settings become current.
    return gammaMgr.dithTrue;
}

void ApplicationInterface::SetRendDitherA(BOOL on)
{
    gammaMgr.dithTrue = on;
}

BOOL ApplicationInterface::GetRendDitherB()
{
    return gammaMgr.dithPaletted;
}

void ApplicationInterface::SetRendDitherB(BOOL on)
{
    gammaMgr.dithPaletted = on;
}

// ---- 371-382: the render global words ----

int ApplicationInterface::GetRendGlobal1()
{
    // These accessors go to the render globals and not through RenderFields, so the settings in
    // use play no part. The interface counts from 1 and the words from 0: global 1 is word0,
    // global 3 is word2 and global 6 is word5.
    return GetRenderGlobals().word0;
}

void ApplicationInterface::SetRendGlobal1(int value)
{
    GetRenderGlobals().word0 = value;
}

int ApplicationInterface::GetRendGlobal2()
{
    return GetRenderGlobals().numberFilesByRenderedFrame;
}

void ApplicationInterface::SetRendGlobal2(int value)
{
    GetRenderGlobals().numberFilesByRenderedFrame = value;
}

int ApplicationInterface::GetRendGlobal3()
{
    return GetRenderGlobals().word2;
}

void ApplicationInterface::SetRendGlobal3(int value)
{
    GetRenderGlobals().word2 = value;
}

int ApplicationInterface::GetRendGlobal4()
{
    return GetRenderGlobals().fieldOrder;
}

void ApplicationInterface::SetRendGlobal4(int value)
{
    GetRenderGlobals().fieldOrder = value;
}

int ApplicationInterface::GetRendGlobal5()
{
    return GetRenderGlobals().videoColorStandard;
}

void ApplicationInterface::SetRendGlobal5(int value)
{
    GetRenderGlobals().videoColorStandard = value;
}

int ApplicationInterface::GetRendGlobal6()
{
    return GetRenderGlobals().word5;
}

void ApplicationInterface::SetRendGlobal6(int value)
{
    GetRenderGlobals().word5 = value;
}
