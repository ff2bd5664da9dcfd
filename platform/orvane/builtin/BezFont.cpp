/*
 * Holds a copy of the font interface from Init until Uninit.
 */
#include <orvane/builtin/BezFont.h>

BezFontManager theBezFontManager;

void BezFontManager::Init(const BezFontInterface& info)
{
    m_info = info;
    m_initialized = true;
}

void BezFontManager::Uninit()
{
    // Forgets the handles without closing them.
    m_info = BezFontInterface();
    m_initialized = false;
}
