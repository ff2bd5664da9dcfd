/*
 * Supplies the fallback CmdPanelServices object, built on the first Default() call and shared
 * afterwards.
 */
#include <services/neutral/NeutralCmdPanelServices.h>

NeutralCmdPanelServices::~NeutralCmdPanelServices() = default;

template <> CmdPanelServices& ServiceSet<CmdPanelServices>::Default()
{
    static NeutralCmdPanelServices s_neutral;
    return s_neutral;
}
