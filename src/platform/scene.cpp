/*
 * Keeps the scene builders and load listeners in two process-wide tables and runs the builders
 * against the engine's world. Loads are only requested here and carried out by loadNow, while
 * adding builds at once. Scene builds and templates alike raise the world's buildDepth while
 * objects are made, and whichever brings it back to zero does the waking.
 */
#include "platform/scene.h"

#include <map>

#include "platform/engine.h"
#include "platform/log.h"

namespace eng {
namespace {

std::map<std::string, SceneBuilder>& registry() {
    static std::map<std::string, SceneBuilder> r;
    return r;
}

struct LoadedListener {
    int id;
    std::function<void(const std::string&)> fn;
};
std::vector<LoadedListener>& listeners() {
    static std::vector<LoadedListener> l;
    return l;
}
int g_nextListener = 1;

// Runs a builder with wake-ups held back, then wakes everything new in one go, so every
// Awake of the scene runs after the whole scene exists and before any Start.
void build(World& world, const std::string& name) {
    auto it = registry().find(name);
    world.buildDepth += 1;
    if (it == registry().end()) {
        log("Scene '" + name + "' is not built yet; it loads as an empty scene");
    } else {
        it->second();
    }
    world.buildDepth -= 1;
    if (world.buildDepth > 0) return;
    // Waking can run code that adds or removes roots, so the loop walks its own list of references
    // and skips those that have gone empty.
    std::vector<Ref<GameObject>> roots;
    for (auto& r : world.roots()) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (r) world.wake(*r);
}

}  // namespace

void Scenes::registerScene(const std::string& name, SceneBuilder builder) {
    registry()[name] = std::move(builder);
}

bool Scenes::has(const std::string& name) {
    return registry().count(name) > 0;
}

void Scenes::load(const std::string& name) {
    Engine::current().requestLoad(name);
}

void Scenes::reload() {
    Engine::current().requestLoad(Engine::current().currentScene());
}

void Scenes::add(const std::string& name) {
    Engine::current().addNow(name);
}

const std::string& Scenes::current() {
    return Engine::current().currentScene();
}

int Scenes::onLoaded(std::function<void(const std::string&)> fn) {
    listeners().push_back({g_nextListener, std::move(fn)});
    // The counter is not reset by clearRegistry, so an id from before the clear cannot match a
    // later listener.
    return g_nextListener++;
}

void Scenes::removeOnLoaded(int id) {
    auto& l = listeners();
    l.erase(std::remove_if(l.begin(), l.end(), [&](auto& x) { return x.id == id; }), l.end());
}

void Scenes::clearRegistry() {
    registry().clear();
    listeners().clear();
}

void Engine::loadNow(const std::string& name) {
    // The hook runs before the old scene is cleared. The name changes before the build, so
    // builders already see the new one.
    if (beforeSceneLoad) beforeSceneLoad(name);
    world_->clearScene();
    world_->currentSceneId += 1;
    currentScene_ = name;
    build(*world_, name);
    // A copy, so a listener may register or remove listeners during the calls; such changes count
    // from the next load.
    auto snapshot = listeners();
    for (auto& l : snapshot) l.fn(name);
}

void Engine::addNow(const std::string& name) {
    build(*world_, name);
}

// ---- Template ----

GameObject& Template::instantiate(const Vec3& position, const Quat& rotation,
                                  GameObject* parent) const {
    World& world = Engine::current().world();
    GameObject& root = world.create(name_.empty() ? "Object" : name_);
    world.buildDepth += 1;
    if (build_) build_(root);
    world.buildDepth -= 1;
    // Set after the builder, so these replace any placement it gave the root, and before waking,
    // so Awake sees the final place.
    root.transform.localPosition = position;
    root.transform.localRotation = rotation;
    if (parent) root.setParent(parent, true);
    if (world.buildDepth == 0) world.wake(root);
    return root;
}

void Template::buildInto(GameObject& root) const {
    World& world = root.world();
    world.buildDepth += 1;
    if (build_) build_(root);
    world.buildDepth -= 1;
    if (world.buildDepth == 0) world.wake(root);
}

}  // namespace eng
