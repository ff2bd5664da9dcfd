// The neutral out-of-range, ease and multiplier curve and re-timing
// operations of Control: a controller that keeps no curves and always
// holds its value outside its keys.
#include <orvane/Control.h>

int Control::GetORT(int)
{
    return ORT_CONSTANT;
}
void Control::SetORT(int, int) {}

BOOL Control::CanApplyEaseMultCurves()
{
    return FALSE;
}
void Control::AppendEaseCurve(Control*) {}
int Control::NumEaseCurves()
{
    return 0;
}
void Control::DeleteEaseCurve(int) {}
void Control::EnableEaseCurve(int) {}
void Control::DisableEaseCurve(int) {}
BOOL Control::IsEaseEnabled(int)
{
    return FALSE;
}
void Control::AppendMultCurve(Control*) {}
int Control::NumMultCurves()
{
    return 0;
}
void Control::DeleteMultCurve(int) {}
void Control::EnableMultCurve(int) {}
void Control::DisableMultCurve(int) {}
BOOL Control::IsMultEnabled(int)
{
    return FALSE;
}

BOOL Control::RescaleTimeRange(Interval, Interval)
{
    return FALSE;
}
