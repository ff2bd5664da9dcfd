// The restore record that refreshes the effect list the application shows
// (atmospherics and render effects): the record put first of a step acts
// on undo, the one put last on redo, so the list is refreshed once the
// step is done either way.
#pragma once

#include <services/AppShellServices.h>

#include <orvane/Hold.h>

class EffectListRefreshRecord : public RestoreObj {
  public:
    explicit EffectListRefreshRecord(bool onUndo) : m_onUndo(onUndo) {}
    void Restore(int) override
    {
        if (m_onUndo)
            RefreshSceneEffectList();
    }
    void Redo() override
    {
        if (!m_onUndo)
            RefreshSceneEffectList();
    }

  private:
    bool m_onUndo;
};
