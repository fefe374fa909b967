#pragma once
// The theme scenes "ThemeHolder_1" … "ThemeHolder_30": each holds the level's sky and road
// blocks. Five looks are shared across the levels.
#include <string>
#include <vector>

#include "platform/scene.h"

namespace tr {

void registerThemeScenes();
std::string themeSceneName(int level);
// Road block templates of one look (0 … 4); every block has the same length.
std::vector<eng::Template> roadTemplatesForTheme(int theme);

}  // namespace tr
