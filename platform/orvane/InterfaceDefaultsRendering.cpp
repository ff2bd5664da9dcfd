// Neutral bodies of the application interface: rendering.
#include <orvane/Interface.h>

// Answers the rendering calls of Interface without drawing anything. The open, render-frame and
// close calls share no state here, so they can come in any order and each open or frame call
// returns 0. Renderer lookups return nullptr even after an assign call, because the assigned
// pointer is dropped. Output settings behave alike: setters discard their value and getters return
// 0 or nullptr.
int Interface::OpenCurRendererNoView(ViewParams*, int, int, int)
{
    return 0;
}

int Interface::OpenCurRenderer(INode*, ViewExp*, int, int, int)
{
    return 0;
}

void Interface::CloseCurRenderer() {}

// The bitmap is not drawn into and the progress callback is not called. Pixels in the bitmap after
// the call are those the caller had there before.
int Interface::CurRendererRenderFrame(TimeValue, Bitmap*, FrameRendParams&, HWND, RendProgressCallback*, ViewParams*)
{
    return 0;
}

// Nothing is allocated, so there is no renderer for the caller to release. The null result must be
// tested before it is used.
Renderer* Interface::NewDefaultRenderer()
{
    return nullptr;
}

int Interface::OpenRendererNoViewNode(Renderer*, ViewParams*, int, int, int)
{
    return 0;
}

int Interface::OpenRenderer(Renderer*, INode*, ViewExp*, int, int, int)
{
    return 0;
}

int Interface::RendererRenderFrame(Renderer*, TimeValue, Bitmap*, FrameRendParams&, HWND, RendProgressCallback*,
                                   ViewParams*)
{
    return 0;
}

void Interface::CloseRenderer(Renderer*) {}

Renderer* Interface::GetCurrentRenderer()
{
    return nullptr;
}

Renderer* Interface::GetProductionRenderer()
{
    return nullptr;
}

Renderer* Interface::GetDraftRenderer()
{
    return nullptr;
}

// The mode is not examined, so each value gives nullptr, including one just passed to
// AssignRendererByMode.
Renderer* Interface::GetRendererByMode(int)
{
    return nullptr;
}

int Interface::AssignCurRenderer(Renderer*)
{
    return 0;
}

int Interface::AssignProductionRenderer(Renderer*)
{
    return 0;
}

int Interface::AssignDraftRenderer(Renderer*)
{
    return 0;
}

int Interface::AssignRendererByMode(int, Renderer*)
{
    return 0;
}

int Interface::ChangeRenderModeFlag(BOOL)
{
    return 0;
}

BOOL Interface::IsDraftRenderMode()
{
    return 0;
}

int Interface::ChangeRenderMode(int)
{
    return 0;
}

int Interface::GetRenderMode()
{
    return 0;
}

BaseInterface* Interface::GetCurRenderElementMgr()
{
    return nullptr;
}

BaseInterface* Interface::GetRenderElementMgr(int)
{
    return nullptr;
}

// The parameter block is left unfilled. Callers must initialise RendParams themselves before
// reading it.
void Interface::SetupRendererParams(RendParams&, ViewExp*, int) {}

// ViewParams is not written, and there is no return value to tell the caller so. Fields that were
// unset before the call remain unset.
void Interface::GetViewParamsOfNode(INode*, ViewParams&, TimeValue) {}

// The constant 0 reads as FALSE, so a render loop that polls this call gets no request to stop
// from it.
BOOL Interface::CheckForRenderAbort()
{
    return 0;
}

int Interface::GetRendTimeType()
{
    return 0;
}

void Interface::SetRendTimeType(int) {}

TimeValue Interface::GetRendStart()
{
    return 0;
}

void Interface::SetRendStart(TimeValue) {}

TimeValue Interface::GetRendEnd()
{
    return 0;
}

void Interface::SetRendEnd(TimeValue) {}

// Start, end and step all read as 0. A loop that advances by this step must check it first: from
// frame 0, adding 0 stays on frame 0.
int Interface::GetRendNThFrame()
{
    return 0;
}

void Interface::SetRendNThFrame(int) {}

int Interface::GetRendOption1()
{
    return 0;
}

void Interface::SetRendOption1(int) {}

BOOL Interface::GetRendSaveFile()
{
    return 0;
}

void Interface::SetRendSaveFile(BOOL) {}

BOOL Interface::GetRendUseDevice()
{
    return 0;
}

void Interface::SetRendUseDevice(BOOL) {}

int Interface::GetRendOption2()
{
    return 0;
}

void Interface::SetRendOption2(int) {}

int Interface::GetRendWidth()
{
    return 0;
}

void Interface::SetRendWidth(int) {}

// Stays 0 after SetRendHeight(480). Integer division by this value is undefined in C++, so a
// caller that works out a ratio from width and height has to test for 0.
int Interface::GetRendHeight()
{
    return 0;
}

void Interface::SetRendHeight(int) {}

float Interface::GetRendPixelAspect()
{
    return 0;
}

void Interface::SetRendPixelAspect(float) {}

// Returns a constant and does not derive the ratio from width, height or pixel aspect. The integer
// 0 converts to 0.0f.
float Interface::GetRendImageAspect()
{
    return 0;
}

float Interface::GetRendApertureWidth()
{
    return 0;
}

void Interface::SetRendApertureWidth(float) {}

int Interface::GetRendOption3()
{
    return 0;
}

void Interface::SetRendOption3(int) {}

int Interface::GetRendOption4()
{
    return 0;
}

void Interface::SetRendOption4(int) {}

int Interface::GetRendOption5()
{
    return 0;
}

void Interface::SetRendOption5(int) {}

int Interface::GetRendOption6()
{
    return 0;
}

void Interface::SetRendOption6(int) {}

int Interface::GetRendOption7()
{
    return 0;
}

void Interface::SetRendOption7(int) {}

int Interface::GetRendOption8()
{
    return 0;
}

void Interface::SetRendOption8(int) {}

int Interface::GetRendOption9()
{
    return 0;
}

void Interface::SetRendOption9(int) {}

int Interface::GetRendOption11()
{
    return 0;
}

void Interface::SetRendOption11(int) {}

// Returns nullptr, not an empty string, so test it before passing it to string functions.
const char* Interface::GetRendPickFramesString()
{
    return nullptr;
}

BOOL Interface::GetRendDitherA()
{
    return 0;
}

void Interface::SetRendDitherA(BOOL) {}

BOOL Interface::GetRendDitherB()
{
    return 0;
}

void Interface::SetRendDitherB(BOOL) {}

int Interface::GetRendGlobal1()
{
    return 0;
}

void Interface::SetRendGlobal1(int) {}

int Interface::GetRendGlobal2()
{
    return 0;
}

void Interface::SetRendGlobal2(int) {}

int Interface::GetRendGlobal3()
{
    return 0;
}

void Interface::SetRendGlobal3(int) {}

int Interface::GetRendGlobal4()
{
    return 0;
}

void Interface::SetRendGlobal4(int) {}

int Interface::GetRendGlobal5()
{
    return 0;
}

void Interface::SetRendGlobal5(int) {}

int Interface::GetRendGlobal6()
{
    return 0;
}

void Interface::SetRendGlobal6(int) {}

int Interface::GetRendFileNumberBase()
{
    return 0;
}

void Interface::SetRendFileNumberBase(int) {}

int Interface::GetRendOption10()
{
    return 0;
}

void Interface::SetRendOption10(int) {}
