#pragma once
// The look the race's alerts share: a dark panel in the middle of the screen, clear of the
// standings, the route map and the on-screen controls, with a title and a column of buttons.
#include <string>

#include "platform/object.h"
#include "platform/ui.h"

namespace tr::race_scene {

// A hidden-by-nobody panel under `parent` with `title` at its top, tall enough for `rows`
// buttons (three at the least).
eng::GameObject& alertPanel(eng::GameObject& parent, const std::string& name,
                            const std::string& title, int rows = 3);
// The plate of the `row`-th button (0 at the top) under the title, labelled `text`.
eng::GameObject& alertButtonPlate(eng::GameObject& panel, const std::string& name,
                                  const std::string& text, int row);

}  // namespace tr::race_scene
