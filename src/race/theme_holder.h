#pragma once
// The look of a level: sky picture and the ordered road block templates, all of one length.
// Lives in the level's theme scene, which the race scene adds to itself.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "race/race_scene_state.h"

namespace tr {

class ThemeHolder : public eng::Component {
  public:
    static inline ThemeHolder*& agent = RaceSceneState::current.themeHolder;

    eng::TexturePtr skyTexture;
    std::vector<eng::Template> roadTemplates;
    // The theme scene's name, for messages about its content.
    std::string themeName;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace tr
