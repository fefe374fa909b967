#pragma once
// The coin panel: shows the player's coin balance ("TotalCoins") in plain digits. One per
// scene that shows the balance, reached as `agent`; the vehicle screen refreshes it after a
// purchase.
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "ui/menu_scene_state.h"

namespace tr {

class Shop : public eng::Component {
  public:
    eng::Ref<eng::Label> totalCoinsLabels;
    static inline Shop*& agent = MenuSceneState::current.shop;

    void Awake() override;
    void OnDestroy() override;
    // Shows the saved balance again.
    void refresh();
};

}  // namespace tr
