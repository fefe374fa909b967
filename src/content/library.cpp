/*
 * Serves simple meshes, textures, sounds and rider clips, each made on first request and then
 * shared, so a change to a returned object reaches every holder. Mesh getters go through cached
 * and makeBox, texture getters through flat; sound and riderClip keep their own maps. Variant and
 * theme numbers enter the key but not the shape or colour, so each number gets a separate object
 * that looks the same. The maps have no lock, so calls must come from one thread at a time.
 */
#include "content/library.h"

#include <map>

// Placeholder content: plain boxes, flat textures and silence. The real generators replace
// these one by one; the signatures stay.
namespace content {
namespace {

eng::MeshPtr makeBox(const std::string& name, eng::Vec3 size, eng::Vec3 centre) {
    auto m = std::make_shared<eng::Mesh>();
    m->name = name;
    const eng::Vec3 h = size * 0.5f;
    const eng::Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& normal : n) {
        // u is an axis square to the normal and v completes the set; since u cross v equals the
        // normal, the corners below run counter-clockwise seen from outside.
        eng::Vec3 u = std::abs(normal.y) > 0.5f ? eng::Vec3(1, 0, 0) : eng::Vec3(0, 1, 0);
        eng::Vec3 v = glm::cross(normal, u);
        const auto base = static_cast<std::uint32_t>(m->positions.size());
        const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            // The sum holds plus or minus one in each component, so multiplying by h lands on a
            // box corner. Corners are repeated for each face, 24 in all, to keep flat normals and
            // separate uvs.
            m->positions.push_back(centre + (normal + u * su[i] + v * sv[i]) * h);
            m->normals.push_back(normal);
            m->uvs.push_back({(su[i] + 1) * 0.5f, (sv[i] + 1) * 0.5f});
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->recalculateBounds();
    return m;
}

template <class F>
eng::MeshPtr cached(const std::string& key, F make) {
    // Each lambda has its own type, so each getter instantiates its own map, and keys need to
    // differ only within one getter.
    static std::map<std::string, eng::MeshPtr> cache;
    auto& slot = cache[key];
    // If make throws, the slot stays null and the next call tries again.
    if (!slot) slot = make();
    return slot;
}

eng::TexturePtr flat(const std::string& key, eng::Color c) {
    // One map serves all textures, so keys need distinct prefixes: two getters with the same key
    // would both get the colour of whichever ran first.
    static std::map<std::string, eng::TexturePtr> cache;
    auto& slot = cache[key];
    if (!slot) slot = eng::Texture::solid(key, c);
    return slot;
}

}  // namespace

eng::MeshPtr box() { return cached("box", [] { return makeBox("box", {1, 1, 1}, {0, 0, 0}); }); }
eng::MeshPtr quad() {
    return cached("quad", [] { return makeBox("quad", {1, 1, 0.001f}, {0, 0, 0}); });
}
eng::MeshPtr motorbike() {
    // Centring at half the height puts the underside on y = 0; the bikes, cars, truck and hurdle
    // below do the same.
    return cached("motorbike", [] { return makeBox("motorbike", {0.6f, 1.0f, 2.2f}, {0, 0.5f, 0}); });
}
eng::MeshPtr rider() {
    return cached("rider", [] { return makeBox("rider", {0.5f, 0.9f, 0.5f}, {0, 1.4f, -0.1f}); });
}
eng::MeshPtr racingBike(int v) {
    return cached("racingBike" + std::to_string(v),
                  [] { return makeBox("racingBike", {0.6f, 1.4f, 2.2f}, {0, 0.7f, 0}); });
}
eng::MeshPtr car(int v) {
    return cached("car" + std::to_string(v),
                  [] { return makeBox("car", {2.0f, 1.4f, 4.2f}, {0, 0.7f, 0}); });
}
eng::MeshPtr truck() {
    return cached("truck", [] { return makeBox("truck", {2.6f, 3.4f, 9.0f}, {0, 1.7f, 0}); });
}
// Centred on the origin so that spinning about x turns it in place.
eng::MeshPtr wheel() {
    return cached("wheel", [] { return makeBox("wheel", {0.2f, 0.7f, 0.7f}, {0, 0, 0}); });
}
eng::MeshPtr roadBlock(int theme, float length, float width) {
    // to_string keeps six decimals, so sizes that print alike share a mesh. The top surface lies
    // at y = 0 and the block runs from z = 0 to length, so blocks can be laid end to end.
    return cached("road" + std::to_string(theme) + "_" + std::to_string(length) + "_" +
                      std::to_string(width),
                  [=] { return makeBox("road", {width, 0.2f, length}, {0, -0.1f, length * 0.5f}); });
}
eng::MeshPtr roadsideDressing(int theme, float length, float width, int variant) {
    // The inner side stands 5 units beyond the road's edge: for width 10 the box spans x 10 to 12.
    return cached("dress" + std::to_string(theme) + std::to_string(variant) + "_" +
                      std::to_string(length) + "_" + std::to_string(width),
                  [=] { return makeBox("dressing", {2, 3, 2}, {width * 0.5f + 6, 1.5f, length * 0.5f}); });
}
// The underside is at y = 8.25, leaving room to pass beneath.
eng::MeshPtr arch() {
    return cached("arch", [] { return makeBox("arch", {44, 1.5f, 1}, {0, 9, 0}); });
}
eng::MeshPtr signBoard() {
    return cached("signBoard", [] { return makeBox("signBoard", {2.5f, 2.5f, 0.2f}, {0, 2, 0}); });
}
eng::MeshPtr hurdle() {
    return cached("hurdle", [] { return makeBox("hurdle", {8, 1, 0.5f}, {0, 0.5f, 0}); });
}
eng::MeshPtr coin() {
    return cached("coin", [] { return makeBox("coin", {0.8f, 0.8f, 0.15f}, {0, 1, 0}); });
}
eng::MeshPtr fuelCan() {
    return cached("fuel", [] { return makeBox("fuel", {0.8f, 1.0f, 0.5f}, {0, 1, 0}); });
}
eng::MeshPtr nitroBottle() {
    return cached("nitro", [] { return makeBox("nitro", {0.5f, 1.2f, 0.5f}, {0, 1, 0}); });
}
eng::MeshPtr blades() {
    return cached("blades", [] { return makeBox("blades", {3, 0.1f, 0.3f}, {0, 0.5f, 0}); });
}
eng::MeshPtr sirenBar() {
    return cached("siren", [] { return makeBox("siren", {0.6f, 0.15f, 0.2f}, {0, 0, 0}); });
}
eng::MeshPtr puff() {
    return cached("puff", [] { return makeBox("puff", {1, 1, 1}, {0, 0, 0}); });
}
eng::MeshPtr startLight() {
    return cached("startLight", [] { return makeBox("startLight", {1, 1, 1}, {0, 0, 0}); });
}

eng::TexturePtr roadTexture(int theme) { return flat("road" + std::to_string(theme), {0.3f, 0.3f, 0.32f}); }
eng::TexturePtr skyTexture(int theme) { return flat("sky" + std::to_string(theme), {0.5f, 0.7f, 0.95f}); }
eng::TexturePtr flag(int i) { return flat("flag" + std::to_string(i), {0.8f, 0.2f, 0.2f}); }
eng::TexturePtr riderOutfit(int i) { return flat("outfit" + std::to_string(i), {0.2f, 0.2f, 0.8f}); }
eng::TexturePtr bikeLivery(int i) { return flat("livery" + std::to_string(i), {0.9f, 0.3f, 0.1f}); }
eng::TexturePtr carLivery(int i) { return flat("carLivery" + std::to_string(i), {0.2f, 0.6f, 0.9f}); }
eng::TexturePtr medal(int p) { return flat("medal" + std::to_string(p), {1, 0.8f, 0.2f}); }
eng::TexturePtr lockIcon() { return flat("lock", {0.6f, 0.6f, 0.6f}); }
eng::TexturePtr icon(const std::string& name) { return flat("icon_" + name, {1, 1, 1}); }
eng::TexturePtr particle() { return flat("particle", {1, 1, 1}); }
eng::TexturePtr signBoardTexture() { return flat("signTex", {1, 0.8f, 0}); }
eng::TexturePtr archBanner(const std::string& text) { return flat("banner_" + text, {0.9f, 0.1f, 0.1f}); }

eng::AudioClipPtr sound(const std::string& name) {
    static std::map<std::string, eng::AudioClipPtr> cache;
    auto& slot = cache[name];
    if (!slot) {
        slot = std::make_shared<eng::AudioClip>();
        slot->name = name;
        // All-zero samples are silence; an unknown name gets such a clip too, not null.
        slot->samples.assign(4410, 0.0f);
    }
    return slot;
}

eng::AnimationClipPtr riderClip(const std::string& name) {
    static std::map<std::string, eng::AnimationClipPtr> cache;
    auto& slot = cache[name];
    if (!slot) {
        slot = std::make_shared<eng::AnimationClip>();
        slot->name = name;
        slot->length = name == "jump" ? 1.0f : 1.0f;
        slot->wrapMode = name == "jump" ? eng::WrapMode::Once : eng::WrapMode::Loop;
        // Leaves the pose untouched, yet gives the clip a function that can be called.
        slot->sample = [](eng::GameObject&, float, float) {};
    }
    return slot;
}

}  // namespace content
