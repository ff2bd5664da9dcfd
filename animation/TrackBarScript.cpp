// The trackbar's published interface `trackbar`.  The descriptor lives for
// the program's run and is also a core interface, so scripts find it by
// name; its calls go to the trackbar of the main window while there is one.
#include <animation/TrackBar.h>

#include <animation/intern/TrackBarIntern.h>

namespace {

// Publishes the trackbar's settings, key time queries and redraw to scripts under one descriptor.
// A call made on the descriptor is passed to the bar held in s_current, whose DispatchFunction
// turns the function id into a call of the matching TrackBar function and loads the answer into
// the result. SetCurrentTrackBar sets or clears that bar and also makes sure the descriptor
// exists. The ids in the descriptor and in the switch come from the same enum and have to stay in
// step.
const Interface_ID kTrackBarInterfaceId(0x2aff3557, 0x16aa714b);
const int kFilterEnum = 0;

// Each property uses one id for reading and one for writing. A new id needs both an entry in the
// descriptor and a case in TrackBar::DispatchFunction; without the case the call answers
// FPS_NO_SUCH_FUNCTION.
enum TrackBarFunction {
    kGetVisible = 0,
    kSetVisible = 1,
    kGetFilter = 2,
    kSetFilter = 3,
    kGetNextKeyTime = 4,
    kGetPreviousKeyTime = 5,
    kRedraw = 6,
    kGetShowFrames = 7,
    kSetShowFrames = 8,
    kGetShowAudio = 9,
    kSetShowAudio = 10,
    kGetShowSelectionRange = 11,
    kSetShowSelectionRange = 12,
    kGetSnapToFrames = 13,
    kSetSnapToFrames = 14,
    kGetKeyTransparency = 15,
    kSetKeyTransparency = 16,
    kGetSelKeyTransparency = 17,
    kSetSelKeyTransparency = 18,
    kGetCursorTransparency = 19,
    kSetCursorTransparency = 20,
};

// The bar that receives script calls, or null when there is none. It is only pointed to here, not
// owned, so it has to be cleared through SetCurrentTrackBar before the bar goes away.
TrackBar* s_current = nullptr;

class TrackBarInterfaceDesc : public FPInterfaceDesc {
  public:
    // clang-format off
    TrackBarInterfaceDesc()
        : FPInterfaceDesc(kTrackBarInterfaceId, "trackbar", 0, nullptr, FP_MIXIN | FP_CORE,
                          kRedraw, "redraw", 0, TYPE_VOID, 0, 1,
                              "forceRedraw", 0, TYPE_bool, f_keyArgDefault, false,
                          kGetNextKeyTime, "getNextKeyTime", 0, TYPE_TIMEVALUE, 0, 0,
                          kGetPreviousKeyTime, "getPreviousKeyTime", 0, TYPE_TIMEVALUE, 0, 0,
                          properties,
                              kGetVisible, kSetVisible, "visible", 0, TYPE_BOOL,
                              kGetFilter, kSetFilter, "filter", 0, TYPE_ENUM, kFilterEnum,
                              kGetShowFrames, kSetShowFrames, "showFrames", 0, TYPE_bool,
                              kGetShowAudio, kSetShowAudio, "showAudio", 0, TYPE_bool,
                              kGetShowSelectionRange, kSetShowSelectionRange, "showSelectionRange", 0, TYPE_bool,
                              kGetSnapToFrames, kSetSnapToFrames, "showSnapToFrames", 0, TYPE_bool,
                              kGetKeyTransparency, kSetKeyTransparency, "keyTransparency", 0, TYPE_INT,
                              kGetSelKeyTransparency, kSetSelKeyTransparency, "selKeyTransparency", 0, TYPE_INT,
                              kGetCursorTransparency, kSetCursorTransparency, "cursorTransparency", 0, TYPE_INT,
                          enums,
                              kFilterEnum, 5,
                                  "all", TRACKBAR_FILTER_ALL,
                                  "TMOnly", TRACKBAR_FILTER_TRANSFORM,
                                  "currentTM", TRACKBAR_FILTER_CURRENT_TRANSFORM,
                                  "cbject", TRACKBAR_FILTER_OBJECT,
                                  "mat", TRACKBAR_FILTER_MATERIAL,
                          p_end)
    {
    }
    // clang-format on

    // Calls made on the descriptor (a script that found `trackbar` by name)
    // go to the trackbar there is.
    int DispatchFunction(FunctionID fid, TimeValue t, FPValue& result, FPParams* params) override
    {
        // With no bar the script gets an error status and result is left untouched. The call
        // cannot come back here, because the bar's own DispatchFunction answers from its switch.
        return s_current ? s_current->DispatchFunction(fid, t, result, params) : FPS_NO_SUCH_FUNCTION;
    }
};

TrackBarInterfaceDesc& TrackBarDesc()
{
    // Built on the first call and shared by every later one, so the interface is registered a
    // single time.
    static TrackBarInterfaceDesc desc;
    return desc;
}

// Reads the first argument without checking that there is one. The setters rely on the descriptor
// giving them a value; the redraw case, whose argument is optional, checks the count before
// calling.
int ArgInt(FPParams* params)
{
    return FPParamsGetValue(params, 0).AsInt();
}

} // namespace

FPInterfaceDesc* TrackBar::GetDescriptor()
{
    return &TrackBarDesc();
}

void SetCurrentTrackBar(TrackBar* bar)
{
    // Called only for its effect: the first call builds the descriptor, even when bar is null, so
    // scripts can find the name before any bar takes calls.
    TrackBarDesc();
    s_current = bar;
}

// Getters load result with a typed value, while setters and redraw leave it alone. Most cases
// ignore t; only the key time queries use it.
int TrackBar::DispatchFunction(FunctionID fid, TimeValue t, FPValue& result, FPParams* params)
{
    switch (fid) {
    case kGetVisible:
        result.Load(TYPE_BOOL, TrackBarIsVisible());
        return FPS_OK;
    case kSetVisible:
        TrackBarSetVisible(ArgInt(params));
        return FPS_OK;
    case kGetFilter:
        result.Load(TYPE_INT, TrackBarGetFilter());
        return FPS_OK;
    case kSetFilter:
        TrackBarSetFilter(ArgInt(params));
        return FPS_OK;
    // Both searches start from t, the time of the call, and share one function; the comparison
    // yields true for next and false for previous.
    case kGetNextKeyTime:
    case kGetPreviousKeyTime:
        result.Load(TYPE_TIMEVALUE, TrackBarKeyTimeFrom(t, fid == kGetNextKeyTime));
        return FPS_OK;
    case kRedraw:
        // Without an argument this passes FALSE, the same default that the descriptor states for
        // forceRedraw.
        TrackBarRedraw(params && params->Count() > 0 ? ArgInt(params) : FALSE);
        return FPS_OK;
    case kGetShowFrames:
        result.Load(TYPE_bool, TrackBarGetShowFrames());
        return FPS_OK;
    case kSetShowFrames:
        TrackBarSetShowFrames(ArgInt(params));
        return FPS_OK;
    case kGetShowAudio:
        result.Load(TYPE_bool, TrackBarGetShowSound());
        return FPS_OK;
    case kSetShowAudio:
        TrackBarSetShowSound(ArgInt(params));
        return FPS_OK;
    case kGetShowSelectionRange:
        result.Load(TYPE_bool, TrackBarGetShowSelectionRange());
        return FPS_OK;
    case kSetShowSelectionRange:
        TrackBarSetShowSelectionRange(ArgInt(params));
        return FPS_OK;
    case kGetSnapToFrames:
        result.Load(TYPE_bool, TrackBarGetSnapToFrames());
        return FPS_OK;
    case kSetSnapToFrames:
        TrackBarSetSnapToFrames(ArgInt(params));
        return FPS_OK;
    case kGetKeyTransparency:
        result.Load(TYPE_INT, TrackBarGetKeyTransparency());
        return FPS_OK;
    case kSetKeyTransparency:
        TrackBarSetKeyTransparency(ArgInt(params));
        return FPS_OK;
    case kGetSelKeyTransparency:
        result.Load(TYPE_INT, TrackBarGetSelKeyTransparency());
        return FPS_OK;
    case kSetSelKeyTransparency:
        TrackBarSetSelKeyTransparency(ArgInt(params));
        return FPS_OK;
    case kGetCursorTransparency:
        result.Load(TYPE_INT, TrackBarGetCursorTransparency());
        return FPS_OK;
    case kSetCursorTransparency:
        TrackBarSetCursorTransparency(ArgInt(params));
        return FPS_OK;
    }
    // Reached only for an id that has no case above.
    return FPS_NO_SUCH_FUNCTION;
}
