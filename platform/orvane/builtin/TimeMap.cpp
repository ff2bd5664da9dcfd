#include <orvane/builtin/TimeMap.h>

int ApplyKeyReduction(Control*, Interval, float, TimeValue, KeyReduceStatus* status)
{
    if (status)
        status->Init(0);
    return KEYREDUCE_CONTINUE;
}
