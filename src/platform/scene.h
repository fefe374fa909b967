#pragma once
// Scenes are builders registered by name. Loading one replaces the running scene at the end
// of the frame (survivors stay); adding one builds it into the running scene at once.
// Templates are values that build a fresh object tree wherever they are instantiated.
#include <functional>
#include <string>

#include "platform/object.h"

namespace eng {

using SceneBuilder = std::function<void()>;

class Scenes {
  public:
    static void registerScene(const std::string& name, SceneBuilder builder);
    static bool has(const std::string& name);
    // Takes effect at the end of the frame.
    static void load(const std::string& name);
    static void reload();
    // Builds the scene into the running one now; its objects wake before any start step.
    static void add(const std::string& name);
    static const std::string& current();
    // Called after every load (not after add), with the scene's name.
    static int onLoaded(std::function<void(const std::string&)> fn);
    static void removeOnLoaded(int id);
    static void clearRegistry();
};

class Template {
  public:
    using Builder = std::function<void(GameObject& root)>;
    Template() = default;
    Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    explicit operator bool() const { return static_cast<bool>(build_); }
    const std::string& name() const { return name_; }
    // Builds a fresh tree at a world position and rotation, optionally under a parent.
    GameObject& instantiate(const Vec3& position = Vec3(0), const Quat& rotation = Quat(1, 0, 0, 0),
                            GameObject* parent = nullptr) const;
    // Builds into an existing root (used by scene builders).
    void buildInto(GameObject& root) const;

  private:
    std::string name_;
    Builder build_;
};

}  // namespace eng
