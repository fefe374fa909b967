/*
 * Shows and hides the quit panel with a click sound, and passes a confirmed quit to the engine.
 * Start hides the panel directly, without close, so the menu opens silently.
 */
#include "menus/quit_prompt.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "race/sound_base.h"

namespace tr {

namespace {
void playClick() {
    if (SoundBase* bank = SoundBase::Instance) bank->play(bank->click);
}
}  // namespace

void QuitPrompt::Start() {
    if (panel) panel->setActive(false);
}

void QuitPrompt::open() {
    if (!panel) return;
    playClick();
    panel->setActive(true);
}

void QuitPrompt::close() {
    if (!panel) return;
    playClick();
    panel->setActive(false);
}

void QuitPrompt::quit() {
    eng::log("QuitPrompt: the player quits from the main menu");
    eng::Engine::current().requestQuit();
}

}  // namespace tr
