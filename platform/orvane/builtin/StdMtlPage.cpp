// The standard material's page in the material editor: ambient, diffuse
// and specular swatches (a click opens the current colour picker) and
// shininess, shine strength and opacity spinners in percent.  Each finished
// change is one undo step; a swatch or spinner drag is one step however
// many values it passes.  In animate mode a change sets a key (the
// material makes the parameter's controller).
#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/services/MtlParamHost.h>

#include "../controls/intern/ControlWindow.h"
#include "../controls/resource.h"
#include "intern/StdMtlPage.h"

#include <cmath>

namespace orvane {

namespace {

const char* const kPageTitle = "Basic Parameters";
const char* const kColorStep = "Material Color";
const char* const kValueStep = "Material Parameter";

// Ties a swatch control to the material parameter it edits; title is handed to the swatch when it
// is set up.
struct SwatchRow {
    int id;
    int param;
    const char* title;
};
const SwatchRow kSwatches[] = {
    {IDC_STD_AMBIENT, kStdAmbient, "Ambient Color"},
    {IDC_STD_DIFFUSE, kStdDiffuse, "Diffuse Color"},
    {IDC_STD_SPECULAR, kStdSpecular, "Specular Color"},
};

// Values in percent of the material's own range.
struct SpinnerRow {
    int spin;
    int edit;
    int param;
    // Upper limit in percent, the lower being 0 for each row. A limit of 999 lets a parameter
    // reach 9.99, while 100 stops it at 1.0.
    int high;
};
const SpinnerRow kSpinners[] = {
    {IDC_STD_SHININESS_SPIN, IDC_STD_SHININESS_EDIT, kStdShininess, 100},
    {IDC_STD_STRENGTH_SPIN, IDC_STD_STRENGTH_EDIT, kStdShinStrength, 999},
    {IDC_STD_OPACITY_SPIN, IDC_STD_OPACITY_EDIT, kStdOpacity, 100},
};

// Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 and so 128, and 1.7 gives 255. A
// NaN becomes 0, since fmax answers its other argument.
BYTE ToByte(float v)
{
    const float clamped = std::fmin(1.0f, std::fmax(0.0f, v));
    return static_cast<BYTE>(std::lround(clamped * 255.0f));
}

COLORREF ToColorRef(const Point3& c)
{
    return RGB(ToByte(c.x), ToByte(c.y), ToByte(c.z));
}

// The inverse of ToColorRef for byte values: 128 becomes about 0.502, which ToByte turns back into
// 128. Colours can therefore be compared as bytes without drift.
Point3 FromColorRef(COLORREF c)
{
    return Point3(GetRValue(c) / 255.0f, GetGValue(c) / 255.0f, GetBValue(c) / 255.0f);
}

// Edits one material through StdMtlParams and never owns it. The material is told of the page with
// SetPage, and answers through Reload and MaterialGone. User changes arrive as messages in
// PageProc and go to OnColor or OnSpinner, which write them back inside theHold steps.
class StdMtlDlg final : public ParamDlg, public StdMtlPage {
  public:
    StdMtlDlg(StdMtlParams* mtl, IMtlParams* host) : m_mtl(mtl), m_host(host)
    {
        // The time is set before the page is added, because OnInit already reads parameter values
        // at m_time.
        m_time = m_host ? m_host->GetTime() : 0;
        if (m_mtl)
            m_mtl->SetPage(this);
        if (m_host)
            m_page = m_host->AddRollupPage(orvane_controls::CoreModule(), MAKEINTRESOURCEA(IDD_ORV_STDMTL_PAGE),
                                           PageProc, kPageTitle, reinterpret_cast<LPARAM>(this));
    }

    Class_ID ClassID() override { return stdMtlClassID; }
    void SetThing(ReferenceTarget* m) override
    {
        // The old material lets go of the page before the pointer changes, or it would go on
        // calling a page that now shows another one.
        if (m_mtl)
            m_mtl->SetPage(nullptr);
        // Null, or a target that is no StdMtlParams, leaves the page without a material. Reload
        // then returns at once and the controls keep their last values.
        m_mtl = dynamic_cast<StdMtlParams*>(m);
        if (m_mtl)
            m_mtl->SetPage(this);
        Reload();
    }
    ReferenceTarget* GetThing() override { return m_mtl ? m_mtl->Target() : nullptr; }
    void SetTime(TimeValue t) override
    {
        m_time = t;
        Reload();
    }
    void ReloadDialog() override { Reload(); }
    void DeleteThis() override
    {
        if (m_mtl)
            m_mtl->SetPage(nullptr);
        m_mtl = nullptr;
        if (m_page) {
            SetWindowLongPtrA(m_page, DWLP_USER, 0);
            if (m_host)
                m_host->DeleteRollupPage(m_page);
        }
        delete this;
    }
    void ActivateDlg(BOOL) override {}

    void Reload() override
    {
        if (!m_page || !m_mtl)
            return;
        // Makes OnColor and OnSpinner ignore messages sent while the controls are filled.
        // Otherwise showing a value could write its rounded form back to the material and add an
        // undo step.
        m_reloading = true;
        for (const SwatchRow& row : kSwatches) {
            if (IColorSwatch* swatch = GetIColorSwatch(GetDlgItem(m_page, row.id))) {
                swatch->SetColor(ToColorRef(m_mtl->ParamValue(row.param, m_time)), FALSE);
                ReleaseIColorSwatch(swatch);
            }
        }
        for (const SpinnerRow& row : kSpinners) {
            if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(m_page, row.spin))) {
                // Scalar parameters travel in the x component, here scaled to whole percent: 0.256
                // shows as 26.
                spinner->SetValue(static_cast<int>(std::lround(m_mtl->ParamValue(row.param, m_time).x * 100.0f)),
                                  FALSE);
                ReleaseISpinner(spinner);
            }
        }
        m_reloading = false;
    }
    void MaterialGone(StdMtlParams* mtl) override
    {
        // Compared first, so that word from an earlier material does not detach the current one.
        // No SetPage(nullptr) here, as the material itself is going.
        if (mtl == m_mtl)
            m_mtl = nullptr;
    }

  private:
    // Private, so outside code cannot delete a StdMtlDlg directly; DeleteThis does it from inside.
    ~StdMtlDlg() = default;

    static INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITDIALOG) {
            // Stores the dialog pointer passed as lParam, which later messages read back.
            SetWindowLongPtrA(page, DWLP_USER, lParam);
            auto* self = reinterpret_cast<StdMtlDlg*>(lParam);
            if (self)
                self->OnInit(page);
            return FALSE;
        }
        auto* self = reinterpret_cast<StdMtlDlg*>(GetWindowLongPtrA(page, DWLP_USER));
        // Windows sends some messages, such as WM_SETFONT, before WM_INITDIALOG; the pointer is
        // still null for them.
        if (!self)
            return FALSE;
        switch (message) {
        case CC_COLOR_CHANGE:
            self->OnColor(LOWORD(wParam), HIWORD(wParam) != 0);
            return TRUE;
        case CC_SPINNER_BUTTONDOWN:
            // Opens the step that covers the whole drag. Until the button goes up, m_spinnerHold
            // keeps OnSpinner from opening steps of its own.
            theHold.Begin();
            self->m_spinnerHold = true;
            return TRUE;
        case CC_SPINNER_CHANGE:
            self->OnSpinner(LOWORD(wParam));
            return TRUE;
        case CC_SPINNER_BUTTONUP:
            self->EndSpinnerHold(HIWORD(wParam) != 0);
            return TRUE;
        case WM_DESTROY:
            // Accepts rather than cancels, so no controls are reloaded on a page that is going
            // away.
            self->EndSpinnerHold(true);
            self->EndColorHold();
            return FALSE;
        default:
            return FALSE;
        }
    }

    void OnInit(HWND page)
    {
        // Set here as well as in the constructor, because WM_INITDIALOG arrives before
        // AddRollupPage returns and Reload needs the handle.
        m_page = page;
        for (const SwatchRow& row : kSwatches) {
            const COLORREF colour = m_mtl ? ToColorRef(m_mtl->ParamValue(row.param, m_time)) : RGB(0, 0, 0);
            ReleaseIColorSwatch(GetIColorSwatch(GetDlgItem(page, row.id), colour, row.title));
        }
        // Spinners start at 0 with their range; the Reload below puts in the real values.
        for (const SpinnerRow& row : kSpinners)
            ReleaseISpinner(SetupIntSpinner(page, row.spin, row.edit, 0, row.high, 0));
        Reload();
    }

    // A swatch's colour: while the user picks (`finished` false) the values
    // go into one open step, which the finished change accepts.
    void OnColor(int id, bool finished)
    {
        if (m_reloading || !m_mtl)
            return;
        for (const SwatchRow& row : kSwatches) {
            if (row.id != id)
                continue;
            IColorSwatch* swatch = GetIColorSwatch(GetDlgItem(m_page, id));
            if (!swatch)
                return;
            const Point3 colour = FromColorRef(swatch->GetColor());
            ReleaseIColorSwatch(swatch);
            // A picker tells a finished value again as it closes (its edit
            // losing the focus): that is no change and no step.
            if (!m_colorHold && ToColorRef(m_mtl->ParamValue(row.param, m_time)) == ToColorRef(colour))
                return;
            // Only the first value of a pick opens the step. A finished value with no step open
            // begins and accepts one in this same call.
            if (!m_colorHold) {
                theHold.Begin();
                m_colorHold = true;
            }
            m_mtl->SetParamValue(row.param, m_time, colour);
            if (finished)
                EndColorHold();
            return;
        }
    }

    void EndColorHold()
    {
        if (!m_colorHold)
            return;
        // Cleared before the accept, so a second call, for instance from WM_DESTROY, does nothing.
        m_colorHold = false;
        theHold.Accept(kColorStep);
    }

    void OnSpinner(int id)
    {
        if (m_reloading || !m_mtl)
            return;
        for (const SpinnerRow& row : kSpinners) {
            if (row.spin != id)
                continue;
            ISpinnerControl* spinner = GetISpinner(GetDlgItem(m_page, id));
            if (!spinner)
                return;
            const int percent = spinner->GetIVal();
            ReleaseISpinner(spinner);
            const float value = static_cast<float>(percent) / 100.0f;
            // A typed value is a step of its own; the same value told again
            // (the edit losing the focus) is none.
            const bool own = !m_spinnerHold;
            // Compared in whole percent, as shown: a stored 0.256 displays 26, so a repeated 26
            // leaves it alone instead of rounding it to 0.26. During a drag every value is
            // written, even one equal to the start.
            if (own && std::lround(m_mtl->ParamValue(row.param, m_time).x * 100.0f) == percent)
                return;
            if (own)
                theHold.Begin();
            m_mtl->SetParamValue(row.param, m_time, Point3(value, 0.0f, 0.0f));
            if (own)
                theHold.Accept(kValueStep);
            return;
        }
    }

    void EndSpinnerHold(bool accept)
    {
        if (!m_spinnerHold)
            return;
        m_spinnerHold = false;
        if (accept)
            theHold.Accept(kValueStep);
        else
            theHold.Cancel();
        // Cancelling put the material back to its values before the drag, so the controls must be
        // read again.
        if (!accept)
            Reload();
    }

    StdMtlParams* m_mtl;
    IMtlParams* m_host;
    HWND m_page = nullptr;
    TimeValue m_time = 0;
    bool m_reloading = false;
    bool m_colorHold = false;
    bool m_spinnerHold = false;
};

} // namespace

ParamDlg* CreateStdMtlPage(StdMtlParams* mtl, IMtlParams* host)
{
    // The custom control classes must be registered before the page's dialog template creates
    // them.
    InitCustomControls(orvane_controls::CoreModule());
    return new StdMtlDlg(mtl, host);
}

} // namespace orvane
