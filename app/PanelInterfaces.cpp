// The two small interfaces the status panel and the time slider publish to
// scripts.  They belong to the application, which builds them before the
// panels exist, and forward to the panels' subsystems.
#include <app/PanelsIntern.h>

#include <services/AnimationServices.h>
#include <services/StatusServices.h>

#include <orvane/FunctionPublishing.h>

namespace {

const Interface_ID kStatusPanelInterfaceId(0x094357f0, 0x623e71c2);
const Interface_ID kTimeSliderInterfaceId(0x829e89e5, 0x878ef6e5);

// A visibility switch published under `name`: setVisible and isVisible.
class PanelVisibilityInterface : public FPInterfaceDesc {
  public:
    using Setter = void (*)(BOOL visible);
    using Getter = BOOL (*)();

    // clang-format off
    PanelVisibilityInterface(Interface_ID id, const char* name, Setter setter, Getter getter)
        : FPInterfaceDesc(id, name, 0, nullptr, FP_CORE,
                          kPanelFnSetVisible, "setVisible", 0, TYPE_VOID, 0, 1,
                              "visible", 0, TYPE_BOOL,
                          kPanelFnIsVisible, "isVisible", 0, TYPE_BOOL, 0, 0,
                          p_end),
          m_setter(setter), m_getter(getter)
    {
    }
    // clang-format on

    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* params) override
    {
        switch (fid) {
        case kPanelFnSetVisible:
            m_setter(FPParamsGetValue(params, 0).AsInt() != 0);
            return FPS_OK;
        case kPanelFnIsVisible:
            result.Load(TYPE_BOOL, m_getter() ? 1 : 0);
            return FPS_OK;
        }
        return FPS_NO_SUCH_FUNCTION;
    }

  private:
    Setter m_setter;
    Getter m_getter;
};

void SetTimeSliderVisible(BOOL visible)
{
    // The slider's setter also redoes the main layout.
    TimeSliderSetVisible(visible, TRUE);
}

} // namespace

FPInterfaceDesc* ConstructStatusPanelInterface()
{
    static PanelVisibilityInterface s_statusPanel(kStatusPanelInterfaceId, "statusPanel", StatusSetVisible,
                                                  StatusIsVisible);
    return &s_statusPanel;
}

FPInterfaceDesc* ConstructTimeSliderInterface()
{
    static PanelVisibilityInterface s_timeSlider(kTimeSliderInterfaceId, "timeSlider", SetTimeSliderVisible,
                                                 TimeSliderIsVisible);
    return &s_timeSlider;
}
