#pragma once
// The share button: puts the game's title and address on the desktop's clipboard and says so
// on the screen for a moment.
#include <string>

#include "bridges/platform_links.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "ui/button_listener.h"

namespace tr {

class Share_Invoke : public ButtonListener {
  public:
    static constexpr float NOTICE_SECONDS = 2.5f;
    // Above the menus, under the adverts.
    static constexpr int NOTICE_SORTING_ORDER = 900;

    std::string rateus_url = links::SHARE_URL;
    std::string GameName = links::GAME_NAME;

    void OpenNativeShare();
    // What the share sends.
    std::string shareText() const;
    // The notice on the screen, while it shows; empty otherwise.
    std::string noticeText() const;

  protected:
    void OnButtonClicked() override { OpenNativeShare(); }

  private:
    void showNotice(const std::string& text);
    eng::Routine hideNotice();
    eng::Ref<eng::GameObject> notice_;
    eng::Ref<eng::Label> noticeLabel_;
};

}  // namespace tr
