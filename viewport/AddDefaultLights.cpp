/*
 * Turns the viewports' two default lights into omni nodes of the scene through a modal dialog. The
 * dialog procedure fills the controls at start and, on OK or on closing, hands over to
 * ApplyAddLights, which scans the scene's node names and then calls AddDefaultLightToScene for
 * each ticked light not yet present. The distance scale is one file-wide variable shared by the
 * dialog and the two accessors, so it outlasts the dialog.
 */
#include <viewport/AddDefaultLights.h>

#include <viewport/DefaultLights.h>

#include <scene/SceneServices.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>
#include <orvane/ids.h>

#include <string>

namespace {

constexpr int kAddDefaultLightsDialogId = 386;
constexpr int kKeyLightCheck = 1645;
constexpr int kFillLightCheck = 1002;
constexpr int kLightsScaleEdit = 1646;
constexpr int kLightsScaleSpinner = 1647;
constexpr float kLightsScaleMin = 0.0f;
constexpr float kLightsScaleMax = 1000.0f;
constexpr float kLightsScaleStep = 1.0f;

// The node names of the two lights, and the messages when one is present.
constexpr UINT kLightNameIds[] = {60080, 60081};
// Both id arrays are indexed by light number, so their order must match kDefaultKeyLight,
// kDefaultFillLight and the checks array in ApplyAddLights.
constexpr UINT kLightPresentIds[] = {60082, 60083};
constexpr int kLightNameMax = 256;

// The omni light class the default lights are made of.
const Class_ID kOmniLightClass(0x1011, 0);

// Distances are in thousandths of the default lights' own.
constexpr float kLightsDistanceUnit = 0.001f;

// The scale last applied or set from outside; it seeds the spinner when the dialog next opens.
float s_distanceScale = 1.0f;

// The program's own texts: the dialog and its strings live beside it.
std::string LightsProgramString(UINT id)
{
    // Starts empty so that an id without a string yields an empty result; longer texts are cut to
    // 255 characters.
    char text[kLightNameMax] = "";
    LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    return text;
}

// Notes which default lights the scene already holds, by node name.
class PresentLights : public SceneNodeCallback {
  public:
    PresentLights()
    {
        for (int i = 0; i < 2; ++i)
            names[i] = LightsProgramString(kLightNameIds[i]);
    }
    int Proc(INode* node) override
    {
        const char* name = node ? node->GetNodeName() : nullptr;
        for (int i = 0; name && i < 2; ++i) {
            // A name that failed to load is empty and is skipped, or it would match a node with an
            // empty name. Case is ignored.
            if (!names[i].empty() && lstrcmpiA(name, names[i].c_str()) == 0)
                present[i] = true;
        }
        return 0;
    }
    std::string names[2];
    bool present[2] = {false, false};
};

// Without a spinner the stored scale comes back, so applying leaves it unchanged.
float LightsSpinnerValue(HWND dialog)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, kLightsScaleSpinner));
    const float value = spinner ? spinner->GetFVal() : s_distanceScale;
    ReleaseISpinner(spinner);
    return value;
}

void OnAddLightsInit(HWND dialog)
{
    CenterWindow(dialog, GetParent(dialog));
    CheckDlgButton(dialog, kKeyLightCheck, BST_CHECKED);
    CheckDlgButton(dialog, kFillLightCheck, BST_CHECKED);
    // The limits and the linked edit field are in place before the stored scale is set.
    if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, kLightsScaleSpinner))) {
        spinner->SetLimits(kLightsScaleMin, kLightsScaleMax, FALSE);
        spinner->SetScale(kLightsScaleStep);
        spinner->LinkToEdit(GetDlgItem(dialog, kLightsScaleEdit), EDITTYPE_FLOAT);
        spinner->SetValue(s_distanceScale, FALSE);
        ReleaseISpinner(spinner);
    }
}

// Stores the scale first, so it is kept even when no box is ticked or both lights are already
// there.
void ApplyAddLights(HWND dialog)
{
    s_distanceScale = LightsSpinnerValue(dialog);
    PresentLights lights;
    // One scan before anything is added, so present[] describes the scene as the dialog found it.
    EnumSceneNodes(&lights, 0, 0);
    const int checks[] = {kKeyLightCheck, kFillLightCheck};
    for (int which = 0; which < 2; ++which) {
        if (IsDlgButtonChecked(dialog, checks[which]) != BST_CHECKED)
            continue;
        // A light already present only brings up its message; the loop still goes on to the other
        // one.
        if (lights.present[which])
            ModalMessageBoxA(dialog, LightsProgramString(kLightPresentIds[which]).c_str(), GetAppTitleText(), MB_OK);
        else
            AddDefaultLightToScene(which, s_distanceScale);
    }
    EndDialog(dialog, IDOK);
}

} // namespace

bool AddDefaultLightToScene(int which, float scale)
{
    // The number indexes desc and kLightNameIds below, so anything but 0 or 1 is turned away
    // first.
    if (which != kDefaultKeyLight && which != kDefaultFillLight)
        return false;
    DefaultLightDesc desc[kMaxDefaultLights];
    GetDefaultLights(desc, kMaxDefaultLights, 1, nullptr, 0);
    Interface* ip = GetCOREInterface();
    if (!ip)
        return false;
    auto* target = static_cast<ReferenceTarget*>(ip->CreateInstance(LIGHT_CLASS_ID, kOmniLightClass));
    // The cast of a null instance is null too, so one test covers a missing class and an object
    // that is no light.
    auto* light = dynamic_cast<LightObject*>(target);
    if (!light)
        return false;
    const TimeValue t = CmdGetTime();
    light->SetUseLight(1);
    light->SetRGBColor(t, desc[which].color);
    light->SetIntensity(t, desc[which].intensity);
    INode* node = ip->CreateObjectNode(light);
    if (!node)
        return false;
    // The same string PresentLights compares with, which is how a later run recognises this light.
    node->SetNodeNameRaw(LightsProgramString(kLightNameIds[which]).c_str());
    Matrix3 tm = desc[which].tm;
    // Only the translation is scaled, so the light keeps its direction from the origin. At scale
    // 1.0 a stored -900000 becomes -900, at 2.0 it becomes -1800, and at 0 the light sits on the
    // origin.
    tm.SetTrans(tm.GetTrans() * (scale * kLightsDistanceUnit));
    node->SetNodeTM(t, tm);
    ip->AddLightToScene(node);
    return true;
}

INT_PTR RunAddDefaultLightsDialog(HWND owner, HINSTANCE instance)
{
    return ModalDialogBoxA(instance, MAKEINTRESOURCEA(kAddDefaultLightsDialogId), owner, AddDefaultLightsDlgProc, 0);
}

INT_PTR CALLBACK AddDefaultLightsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        OnAddLightsInit(dialog);
        return TRUE;
    // Closing the window applies the choices as OK does; IDCANCEL leaves without storing the scale
    // or adding a light.
    case WM_CLOSE:
        ApplyAddLights(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            ApplyAddLights(dialog);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

float GetDefaultLightsDistanceScale()
{
    return s_distanceScale;
}

// Stored as given; the range of 0 to 1000 is set on the dialog's spinner alone.
void SetDefaultLightsDistanceScale(float scale)
{
    s_distanceScale = scale;
}
