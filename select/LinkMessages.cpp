/*
 * Shows a message box with an OK button over the main window, its text and caption taken from
 * string resources; the service method forwards to the Selection function, so both routes show the
 * same box.
 */
#include <select/LinkMessages.h>
#include <select/SelectServicesImpl.h>

#include <modal/ModalQuestion.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

#include <lexari/ResourceManager.h>

namespace {

// Text and caption (resource strings).
constexpr int IDS_LINK_LOOP_TEXT = 30316;
constexpr int IDS_LINK_LOOP_CAPTION = 30317;

} // namespace

namespace Selection {

void ShowLinkLoopMessage()
{
    Interface* ip = GetCOREInterface();
    // Without an interface the box opens with no owner.
    HWND owner = ip ? ip->GetMainWindow() : nullptr;
    ModalMessageBoxA(owner, getResMgr()->getString(IDS_LINK_LOOP_TEXT), getResMgr()->getString(IDS_LINK_LOOP_CAPTION),
                     MB_OK);
}

} // namespace Selection

void SelectServicesImpl::ShowLinkLoopMessage()
{
    Selection::ShowLinkLoopMessage();
}
