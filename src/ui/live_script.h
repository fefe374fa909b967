#pragma once
// Keeps the first object that carries it alive across scene loads and removes any later copy
// at once, so one such object lives for the whole run. The scenes' sound bank object carries it.
#include "platform/object.h"
#include "progress/run_state.h"

namespace tr {

class LiveScript : public eng::Component {
  public:
    static inline bool& isCreated = RunObjects::current.liveScriptCreated;

    void Awake() override;
    // The guarded object gone (the run ends), a new one may take its place.
    void OnDestroy() override;

  private:
    bool guarding_ = false;
};

}  // namespace tr
