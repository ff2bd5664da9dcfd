/*
 * Runs a modal dialog whose spinners and radio buttons edit an IParamArray at one fixed time.
 * CreateModalParamMap keeps the map on its stack and passes its address to the dialog, where
 * WM_INITDIALOG stores it and sets up the spinners. Later messages find the map through that
 * address, write changes to the array and then go to the caller's procedure. Changes reach the
 * array as they are made, and Cancel does not take them back.
 */
#include <holdra/ParamMap.h>

#include <modal/ModalQuestion.h>

#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <algorithm>
#include <vector>

ParamUIDesc::ParamUIDesc(int index, ParamEditType editType, int editId, int spinId, float low, float high, float scale)
    : index(index), type(TYPE_SPINNER), editType(editType), editId(editId), spinId(spinId), low(low), high(high),
      scale(scale)
{
}

// Without values, button i stands for i, so three buttons store 0, 1 and 2. Buttons beyond
// kMaxParamRadioButtons are dropped.
ParamUIDesc::ParamUIDesc(int index, ParamUIType type, const int* buttonIds, int count, const int* values)
    : index(index), type(type), buttonCount(std::clamp(count, 0, kMaxParamRadioButtons))
{
    for (int i = 0; i < buttonCount; ++i) {
        this->buttonIds[i] = buttonIds[i];
        buttonValues[i] = values ? values[i] : i;
    }
}

namespace {

class ModalParamMap final : public IParamMap {
  public:
    // Copies the descriptors, taking a negative count as none; the array and the procedure stay
    // the caller's and must last as long as the dialog.
    ModalParamMap(const ParamUIDesc* descriptors, int count, IParamArray* array, TimeValue t,
                  ParamMapUserDlgProc* procedure)
        : m_descriptors(descriptors, descriptors + std::max(count, 0)), m_array(array), m_time(t),
          m_procedure(procedure)
    {
    }
    ~ModalParamMap() override { ReleaseSpinners(); }

    void Invalidate() override;
    IParamArray* GetParamBlock() override { return m_array; }
    HWND GetHWnd() override { return m_dialog; }

    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    void Start(HWND dialog);
    void ReleaseSpinners();
    void SpinnerChanged(int spinId);
    bool RadioClicked(int buttonId);
    int IntValue(int index);
    float FloatValue(int index);

    std::vector<ParamUIDesc> m_descriptors;
    std::vector<ISpinnerControl*> m_spinners;
    IParamArray* m_array;
    TimeValue m_time;
    ParamMapUserDlgProc* m_procedure;
    HWND m_dialog = nullptr;
};

int ModalParamMap::IntValue(int index)
{
    // Stays 0 when there is no array.
    int value = 0;
    Interval valid;
    if (m_array)
        m_array->GetValue(index, m_time, value, valid);
    return value;
}

float ModalParamMap::FloatValue(int index)
{
    float value = 0.0f;
    Interval valid;
    if (m_array)
        m_array->GetValue(index, m_time, value, valid);
    return value;
}

void ModalParamMap::Start(HWND dialog)
{
    m_dialog = dialog;
    for (const ParamUIDesc& desc : m_descriptors) {
        if (desc.type != TYPE_SPINNER)
            continue;
        ISpinnerControl* spinner = nullptr;
        if (desc.editType == EDIT_INT) {
            spinner = SetupIntSpinner(dialog, desc.spinId, desc.editId, static_cast<int>(desc.low),
                                      static_cast<int>(desc.high), IntValue(desc.index));
        } else {
            // A scale of zero or less starts the spinner at 0.1; a negative one also turns on auto
            // scale below.
            spinner = SetupFloatSpinner(dialog, desc.spinId, desc.editId, desc.low, desc.high, FloatValue(desc.index),
                                        desc.scale > 0.0f ? desc.scale : 0.1f);
        }
        if (spinner && desc.scale < 0.0f)
            spinner->SetAutoScale(TRUE);
        // Added even when null, so that the nth spinner descriptor always matches the nth entry,
        // which is how Invalidate and SpinnerChanged pair them.
        m_spinners.push_back(spinner);
    }
    // Gives the radio buttons their first state, which the loop above leaves out.
    Invalidate();
}

void ModalParamMap::ReleaseSpinners()
{
    for (ISpinnerControl* spinner : m_spinners) {
        if (spinner)
            ReleaseISpinner(spinner);
    }
    m_spinners.clear();
}

void ModalParamMap::Invalidate()
{
    if (!m_dialog)
        return;
    size_t spinner = 0;
    for (const ParamUIDesc& desc : m_descriptors) {
        if (desc.type == TYPE_SPINNER) {
            ISpinnerControl* control = spinner < m_spinners.size() ? m_spinners[spinner] : nullptr;
            // Counted before the null check, so a spinner that could not be set up does not shift
            // the ones after it.
            ++spinner;
            if (!control)
                continue;
            if (desc.editType == EDIT_INT)
                control->SetValue(IntValue(desc.index), FALSE);
            else
                control->SetValue(FloatValue(desc.index), FALSE);
        } else if (desc.type == TYPE_RADIO) {
            const int value = IntValue(desc.index);
            for (int i = 0; i < desc.buttonCount; ++i)
                CheckDlgButton(m_dialog, desc.buttonIds[i],
                               desc.buttonValues[i] == value ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void ModalParamMap::SpinnerChanged(int spinId)
{
    size_t spinner = 0;
    for (const ParamUIDesc& desc : m_descriptors) {
        if (desc.type != TYPE_SPINNER)
            continue;
        ISpinnerControl* control = spinner < m_spinners.size() ? m_spinners[spinner] : nullptr;
        ++spinner;
        // The search goes on after a match, so descriptors sharing a spinner id are all written.
        if (desc.spinId != spinId || !control || !m_array)
            continue;
        if (desc.editType == EDIT_INT)
            m_array->SetValue(desc.index, m_time, control->GetIVal());
        else
            m_array->SetValue(desc.index, m_time, control->GetFVal());
    }
}

bool ModalParamMap::RadioClicked(int buttonId)
{
    for (const ParamUIDesc& desc : m_descriptors) {
        if (desc.type != TYPE_RADIO)
            continue;
        for (int i = 0; i < desc.buttonCount; ++i) {
            if (desc.buttonIds[i] != buttonId)
                continue;
            if (m_array)
                m_array->SetValue(desc.index, m_time, desc.buttonValues[i]);
            // Rereads the array, so the buttons show the value it now holds rather than the one
            // clicked. Without an array that value is 0.
            Invalidate();
            return true;
        }
    }
    return false;
}

INT_PTR CALLBACK ModalParamMap::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* map = reinterpret_cast<ModalParamMap*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        map = reinterpret_cast<ModalParamMap*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        map->Start(dialog);
    }
    // Windows sends some messages, such as WM_SETFONT, before WM_INITDIALOG, when no map is stored
    // yet.
    if (!map)
        return FALSE;
    switch (message) {
    case CC_SPINNER_CHANGE:
        map->SpinnerChanged(LOWORD(wParam));
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            map->RadioClicked(LOWORD(wParam));
        break;
    default:
        break;
    }
    // Asked after the array was updated, so the caller's procedure sees the new value.
    BOOL handled = FALSE;
    if (map->m_procedure)
        handled = map->m_procedure->DlgProc(map->m_time, map, dialog, message, wParam, lParam);
    // Here TRUE lets Windows set the default focus, so the answer is reversed: a procedure that
    // handled the message, and may have set the focus itself, gives FALSE.
    if (message == WM_INITDIALOG)
        return handled ? FALSE : TRUE;
    // Comes before the closing code, so a procedure that handles OK or Cancel can keep the dialog
    // open.
    if (handled)
        return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam) == IDOK ? TRUE : FALSE);
        return TRUE;
    }
    return message == CC_SPINNER_CHANGE ? TRUE : FALSE;
}

} // namespace

BOOL CreateModalParamMap(const ParamUIDesc* descriptors, int count, IParamArray* array, TimeValue t, HINSTANCE instance,
                         LPCSTR dialogTemplate, HWND parent, ParamMapUserDlgProc* procedure)
{
    ModalParamMap map(descriptors, count, array, t, procedure);
    // Only the TRUE that OK passes to EndDialog counts; a result such as -1 must not read as
    // acceptance.
    return ModalDialogBoxA(instance, dialogTemplate, parent, ModalParamMap::Procedure,
                           reinterpret_cast<LPARAM>(&map)) == TRUE
               ? TRUE
               : FALSE;
}
