#pragma once
// Builders of the player's bikes: the bike and rider, the wheels, the dashboard on the tail
// and the effects. The showcase scene lays out its bikes with the same rider and wheel builders.
#include <string>

#include "platform/render.h"
#include "platform/scene.h"

namespace tr::race_scene {

// Radius of every wheel mesh: wheels stand this high above the road.
constexpr float WHEEL_RADIUS = 0.35f;
// Half the distance between the front and rear wheel of a bike.
constexpr float BIKE_HALF_WHEELBASE = 0.8f;
// The footprint a bike's ground shadow darkens, the player's and the rivals' alike.
constexpr float BIKE_SHADOW_WIDTH = 1.1f;
constexpr float BIKE_SHADOW_LENGTH = 2.4f;

struct BikeLook {
    std::string name;
    int number;
    eng::Color trim;
    bool police;
    // Body mesh style of content::playerBike.
    int style = 0;
};

// The look of bike `number` of the catalogue, in its police dress when `police` is set.
BikeLook catalogLook(int number, bool police);

// The rider root under `parent`: the rider clips on a clip animation, the bike "Body" and the
// seated "Rider", which the clips pose.
struct RiderParts {
    eng::GameObject* root;
    eng::GameObject* body;
    eng::GameObject* rider;
};
RiderParts buildRider(eng::GameObject& parent, eng::MeshPtr bodyMesh, eng::MaterialPtr bodyMaterial,
                      eng::MaterialPtr riderMaterial);

// "Wheels" under `parent`: a front and a rear wheel `halfWheelbase` ahead of and behind the middle.
eng::GameObject& buildWheels(eng::GameObject& parent, eng::MaterialPtr tyre, float halfWheelbase);

// A player's bike (the Player component with everything it drives) under the look's name.
eng::Template bikeTemplate(const BikeLook& look);

}  // namespace tr::race_scene
