// A headless World with physics, and a probe that writes every trigger enter and leave
// it gets into a timeline as "<label> enter <other's tag>" / "<label> exit <other's tag>".
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/Physics.h"
#include "tests/support/WorldFixture.h"

namespace gw::test {

class TriggerProbe : public Component {
    GW_TYPE(TriggerProbe)
public:
    std::string label;
    Timeline* log = nullptr;
    bool destroySelfOnEnter = false;  // removes its own object at once, inside the callback

    void OnTriggerEnter(Collider& other) override {
        if (log) log->Add(label + " enter " + other.gameObject().tag);
        if (destroySelfOnEnter) world().DestroyImmediate(gameObject());
    }
    void OnTriggerExit(Collider& other) override {
        if (log) log->Add(label + " exit " + other.gameObject().tag);
    }
};

class PhysicsFixture : public WorldFixture {
protected:
    PhysicsFixture() { Input::Clear(); }
    ~PhysicsFixture() override { Input::Clear(); }

    GameObject& Ground() {
        GameObject& g = world.CreateObject("Ground");
        g.AddComponent<PlaneCollider>();
        return g;
    }
    /// A static trigger box with a probe labelled by its name.
    GameObject& Volume(const std::string& name, const std::string& tag, Vec3 at, Vec3 size) {
        GameObject& v = world.CreateObject(name);
        v.tag = tag;
        v.transform().SetPosition(at);
        auto& box = v.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        Probe(v);
        return v;
    }
    /// A dynamic 1 m box with a probe labelled by its name.
    GameObject& Mover(const std::string& name, const std::string& tag, Vec3 at) {
        GameObject& m = world.CreateObject(name);
        m.tag = tag;
        m.transform().SetPosition(at);
        m.AddComponent<Rigidbody>();
        m.AddComponent<BoxCollider>();
        Probe(m);
        return m;
    }
    TriggerProbe& Probe(GameObject& o) {
        auto& p = o.AddComponent<TriggerProbe>();
        p.label = o.name;
        p.log = &log;
        return p;
    }
    /// The timeline entries that start with `label`.
    std::vector<std::string> Of(const std::string& label) const {
        std::vector<std::string> out;
        for (const auto& n : log.Names())
            if (n.rfind(label + " ", 0) == 0) out.push_back(n);
        return out;
    }
    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

    Timeline log;
};

}  // namespace gw::test
