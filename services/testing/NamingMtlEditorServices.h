// A material editor services double that answers the scene's material
// library with one of its own, gives default names "Material #N" from a
// counter and keeps what the track views asked the editor to show (the
// track of the row, as the view answered during the call); installed while
// it lives.
#pragma once

#include <services/neutral/NeutralMtlEditorServices.h>

#include <orvane/builtin/MtlLib.h>
#include <orvane/services/TrackView.h>

#include <string>
#include <vector>

class NamingMtlEditorServices : public NeutralMtlEditorServices {
  public:
    NamingMtlEditorServices() { InstallMtlEditorServices(this); }
    ~NamingMtlEditorServices() override { InstallMtlEditorServices(nullptr); }

    ReferenceTarget* GetSceneMaterials() override { return &library; }
    void ZirodNameDefaultMtl(MtlBase* mtl) override
    {
        if (mtl)
            mtl->SetName(("Material #" + std::to_string(next++)).c_str());
    }

    void MtlEditorShowTrackViewRow(ITrackView* view, int row) override
    {
        shownTracks.push_back(view ? view->GetTrack(row) : nullptr);
    }

    MtlBaseLib library;
    int next = 1;
    std::vector<Animatable*> shownTracks;
};
