#pragma once
// What each sound of the bank is made of (sounds.cpp). The sound maker asks for a sound's
// track to synthesise it, or under synth::LengthOnly to learn its length alone.
#include <optional>
#include <string>
#include <vector>

#include "content/synth.h"

namespace content::recipes {

// The named sound, normalised to the bank's peak; nothing for a name the bank does not know.
std::optional<synth::Track> make(const std::string& name);
// Every name `make` knows, sorted.
std::vector<std::string> names();

}  // namespace content::recipes
