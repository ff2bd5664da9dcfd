// The restore record that refreshes the effect list the application shows
// (atmospherics and render effects): the record put first of a step acts
// on undo, the one put last on redo, so the list is refreshed once the
// step is done either way.  The effects dialog's list, when open, is
// refilled with no selection.
#pragma once

#include <render/RenderEffectsDialog.h>

#include <services/AppShellServices.h>

#include <orvane/Hold.h>

class EffectListRefreshRecord : public RestoreObj {
  public:
    explicit EffectListRefreshRecord(bool onUndo) : m_onUndo(onUndo) {}
    void Restore(int) override
    {
        if (m_onUndo)
            Refresh();
    }
    void Redo() override
    {
        if (!m_onUndo)
            Refresh();
    }

  private:
    static void Refresh()
    {
        RefillRenderEffectsDialogList();
        RefreshSceneEffectList();
    }
    bool m_onUndo;
};
