// Set-key mode: while it is on, the controllers keep changes in their
// set-key buffers instead of keys; Set Keys turns the buffers into keys at
// the current time and a time change throws them away, each one undo
// step.  The core keeps the on/off state and whether the feature is
// enabled; this folder switches it, walks the scene's buffers and keeps
// the stack of handlers that can take Set Keys over (plug-ins reach it
// through the core's GetSetKeyHandlerStack once InitCommandModes has
// registered it).
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/services/SceneState.h>

#include <vector>

class SetKeyModeStack final : public SetKeyHandlerStack {
  public:
    void Push(SetKeyHandler* handler) override;
    int Remove(SetKeyHandler* handler) override;
    int ActivateSetKeyMode(BOOL on) override;
    void AllTracksCommitSetKeyBuffer() override;
    void AllTracksRevertSetKeyBuffer() override;
    BOOL AllTracksSetKeyBufferPresent() override;

    // The last pushed, null when none.
    SetKeyHandler* Top() const;
    int Count() const { return static_cast<int>(m_handlers.size()); }

  private:
    std::vector<SetKeyHandler*> m_handlers;
};

SetKeyModeStack& GetSetKeyModeStack();

// Switches set-key mode (animate mode goes off either way); switching off
// drops the buffers.  Answers 0 and changes nothing while the feature is
// disabled, the mode itself when it was already so, else the top
// handler's answer (0 without one).
int SwitchSetKeyMode(BOOL on);

// The walks over the scene from the scene object: its sub-animatables,
// their custom attributes and the nodes' children.
void CommitSceneSetKeyBuffers();
void RevertSceneSetKeyBuffers();
BOOL AnySceneSetKeyBuffer();

// Set Keys: in set-key mode, the top handler's commit (else the scene's
// buffers) as one undo step.
void CommitSetKeysStep();
// In set-key mode with buffers present, drops them in one undo step whose
// undo also puts the time back where it was.
void RevertSetKeysStep();
