#pragma once

namespace tr {

void registerHelpScene();

}  // namespace tr
