// The panel's fields: the selection text, the type-in texts, the grid
// readout, the frame-rate readouts and the cursor's world position.
#include <status/StatusPanel.h>
#include <status/intern/StatusIntern.h>

#include <services/FileServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/OsnapManager.h>

#include <lexari/ResourceManager.h>
#include <pravel/ConfigManager.h>

#include <tessal/Matrix3.h>

#include <cstring>

namespace {

using namespace statusids;

// Texts longer than this are cut (fields compare and keep this much).
constexpr int kFieldTextMax = 255;
constexpr int kFpsTextMax = 31;
constexpr size_t kGridTextMax = 34;
const char kDisplayDriverSection[] = "WindowState";

// Equal but for letter case, over at most `max` characters.
bool SameText(const char* a, const char* b, int max)
{
    const int lengthA = lstrlenA(a) < max ? lstrlenA(a) : max;
    const int lengthB = lstrlenA(b) < max ? lstrlenA(b) : max;
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, lengthA, b, lengthB) == CSTR_EQUAL;
}

// Sets a status field when its text differs; true when it changed.
bool SetStatusText(ICustStatus* field, const char* text, int max)
{
    if (!field)
        return false;
    char shown[kFieldTextMax + 1] = {};
    field->GetText(shown, sizeof shown);
    if (SameText(shown, text, max))
        return false;
    const std::string cut = std::string(text).substr(0, static_cast<size_t>(max));
    field->SetText(cut.c_str());
    field->Repaint();
    return true;
}

} // namespace

std::string StatusText(int id)
{
    char text[kFieldTextMax + 1] = {};
    LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), text, sizeof text);
    return text;
}

std::string StatusResText(int id, int module)
{
    ResourceManager* resources = getResMgr();
    const char* text = resources ? resources->getString(id, module) : nullptr;
    return text ? text : "";
}

void WriteDisplayDriverValue(int value)
{
    if (ConfigManager* config = getCfgMgr()) {
        config->setSection(kDisplayDriverSection);
        config->putInt(StatusText(kDisplayDriverKeyText).c_str(), value);
    }
}

std::string StatusPanel::FieldText(int id) const
{
    char text[kFieldTextMax + 1] = {};
    ICustStatus* field = m_lower ? m_lower->GetICustStatus(id) : nullptr;
    if (!field && m_upper)
        field = m_upper->GetICustStatus(id);
    ICustEdit* edit = field || !m_upper ? nullptr : m_upper->GetICustEdit(id);
    if (field)
        field->GetText(text, sizeof text);
    else if (edit)
        edit->GetText(text, sizeof text);
    return text;
}

void StatusPanel::SetSelectionText(const char* text)
{
    SetFieldText(kSelectionField, text);
}

void StatusPanel::SetFieldText(int index, const char* text)
{
    if (!text || !m_upper)
        return;
    if (index >= 1 && index <= 3) {
        // The cursor readout writes these on every mouse move: an edit
        // given its own text again would still redraw and notify.
        ICustEdit* edit = m_upper->GetICustEdit(kTypeInEdits[index - 1]);
        char shown[kFieldTextMax + 1] = {};
        if (edit)
            edit->GetText(shown, sizeof shown);
        if (edit && std::strcmp(shown, text) != 0)
            edit->SetText(text);
        return;
    }
    ICustStatus* field = m_upper->GetICustStatus(index);
    if (!field && m_lower)
        field = m_lower->GetICustStatus(index);
    if (SetStatusText(field, text, kFieldTextMax))
        UpdateWindow(field->GetHwnd());
}

void StatusPanel::ShowGridSpacing()
{
    // A viewport that has drawn no grid yet has no spacing to show.
    float spacing = 0.0f;
    if (!GetActiveViewportGridSpacing(spacing) || !(spacing > 0.0f))
        return;
    std::string text = StatusText(kGridFieldText) + " = " + FormatUniverseValue(spacing).data();
    SetFieldText(kGridField, text.substr(0, kGridTextMax).c_str());
}

// 0-3 a viewport's field, 4 the overall one.
void StatusPanel::SetFpsField(int index, const char* text)
{
    if (!m_showFps || !m_lower || !text || index < 0 || index > kOverallFpsField - kFirstFpsField)
        return;
    SetStatusText(m_lower->GetICustStatus(kFirstFpsField + index), text, kFpsTextMax);
    if (index == kOverallFpsField - kFirstFpsField)
        m_lower->Refresh();
}

void StatusPanel::ShowWorldPoint(const Point3& point)
{
    for (int axis = 0; axis < 3; ++axis)
        SetFieldText(axis + 1, FormatUniverseValue(point[axis]).data());
}

// An object snap's point wins, then the point under the cursor on the
// active viewport's construction plane; elsewhere the fields empty.
void StatusPanel::ShowCursorPosition(POINT screen)
{
    if (m_typeInSuspended || (m_typeIn && m_typeIn->Showing()))
        return;
    Interface* core = GetCOREInterface();
    OsnapManager* snaps = core ? core->GetOsnapManager() : nullptr;
    if (snaps && snaps->getactive() && snaps->HasHit()) {
        ShowWorldPoint(snaps->GetHitPoint());
        return;
    }
    Viewport* vp = GetActiveViewport();
    const int slot = GetActiveViewportIndex();
    HWND window = slot >= 0 ? GetViewportWindow(slot) : nullptr;
    POINT local = screen;
    if (vp && window)
        ScreenToClient(window, &local);
    const bool inside = vp && window && local.x >= 0 && local.x < vp->width && local.y >= 0 && local.y < vp->height;
    if (!inside && !(window && GetCapture() == window)) {
        for (int axis = 1; axis <= 3; ++axis)
            SetFieldText(axis, "");
        return;
    }
    Point3 onPlane;
    GetPointOnConstructionPlane(vp, IPoint2(local.x, local.y), &onPlane);
    Matrix3 plane;
    GetActiveConstructionTM(plane);
    ShowWorldPoint(onPlane * plane);
}
