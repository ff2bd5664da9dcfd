#include <viewport/SplitterSet.h>

#include <baskel/Assert.h>

namespace {

constexpr float kNeutralFraction = 0.5f;

bool IsBarIndex(int index)
{
    return index >= 0 && index < kSplitterBarCount;
}

} // namespace

void SplitterSet::ResetSplitterFractions(int code)
{
    if (!m_locked)
        m_fractions = GetDefaultLayoutFractions(code);
}

void SplitterSet::SetSplitterFraction(int index, float value)
{
    if (!IsBarIndex(index)) {
        DbgAssert(!"splitter index out of range");
        return;
    }
    if (!m_locked)
        m_fractions.f[index] = value;
}

float SplitterSet::GetSplitterFraction(int index) const
{
    if (!IsBarIndex(index)) {
        DbgAssert(!"splitter index out of range");
        return kNeutralFraction;
    }
    return m_fractions.f[index];
}
