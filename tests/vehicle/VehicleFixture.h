// Ground, a truck and a walking worker, built in code.
#pragma once

#include "platform/packages/character/Character.h"
#include "platform/packages/vehicle/Vehicle.h"
#include "tests/physics/PhysicsFixture.h"

namespace gw::test {

class VehicleFixture : public PhysicsFixture {
protected:
    /// A 1200 kg truck tagged "Player" standing on its wheels at `at`, facing +z.
    GameObject& Truck(const std::string& name, Vec3 at = {0, 0.4f, 0}) {
        GameObject& t = world.CreateObject(name);
        t.tag = "Player";
        t.transform().SetPosition(at);
        t.AddComponent<Rigidbody>().mass = 1200;
        auto& chassis = t.AddComponent<BoxCollider>();
        chassis.center = {0, 0.9f, 0};
        chassis.size = {1.8f, 0.8f, 4.2f};
        t.AddComponent<VehicleController>();
        Probe(t);
        return t;
    }
    /// A worker tagged "Animal" with a capsule, a walker and an input receiver.
    GameObject& Worker(const std::string& name, Vec3 at = {0, 0, 0}) {
        GameObject& w = world.CreateObject(name);
        w.tag = "Animal";
        w.transform().SetPosition(at);
        w.AddComponent<CharacterController>();
        w.AddComponent<CharacterInputReceiver>();
        w.AddComponent<CharacterWalker>();
        Probe(w);
        return w;
    }
    TouchControlCanvas& Canvas(GameObject& receiverObject) {
        auto& canvas = world.CreateObject("ManUi").AddComponent<TouchControlCanvas>();
        canvas.SetInputReceiver(receiverObject.GetRef<CharacterInputReceiver>());
        return canvas;
    }
    /// Holds `keys` down for `seconds`, then lets go.
    void Hold(std::initializer_list<const char*> keys, double seconds) {
        for (const char* k : keys) Input::SetKey(k, true);
        Seconds(seconds);
        for (const char* k : keys) Input::SetKey(k, false);
    }
};

}  // namespace gw::test
