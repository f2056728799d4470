#pragma once

#include "platform/geometry/Mesh.h"
#include "platform/particles/ParticleSystem.h"
#include "support/TestScene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace arena {

/// A system set up the way scene data sets one: fields first, then the object goes live (OnCreate
/// sizes the pool, OnEnable plays it when playOnAwake).
inline ParticleSystem &MakeSystem(TestScene &world, const std::function<void(ParticleSystem &)> &configure,
                                  const std::string &name = "Fx") {
    SceneObject &o = world.Create(name);
    o.SetActive(false);
    ParticleSystem &ps = o.AddComponent<ParticleSystem>();
    configure(ps);
    o.SetActive(true);
    return ps;
}

/// Still particles that outlive any test, emitted straight up from the object's origin.
inline void StillParticles(ParticleSystem &ps) {
    ps.startLifetime = 1000.0f;
    ps.startSpeed = 0.0f;
    ps.rateOverTime = 0.0f;
    ps.maxParticles = 100000;
    ps.shape.type = ParticleShapeType::Cone;
    ps.shape.angle = 0.0f;
    ps.shape.radius = 0.0f;
    ps.simulationSpace = SimulationSpace::World;
}

/// A mesh that lives in world space as given, like a skinned mesh after its animation step.
class TestSurface : public SurfaceSource {
public:
    explicit TestSurface(Mesh mesh) : m_mesh(std::move(mesh)), m_world(m_mesh.vertices) {}

    const std::vector<Vector3> &WorldVertices() const override { return m_world; }
    const Mesh *SourceMesh() const override { return &m_mesh; }
    /// Moves every world vertex, as an animation step would.
    void Offset(const Vector3 &by) {
        for (Vector3 &v : m_world) v += by;
    }

    /// A unit quad on the y = 0 plane facing +y, centred at the origin; u runs with x, v with z.
    static Mesh Quad() {
        Mesh m;
        m.name = "quad";
        m.vertices = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
        m.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        m.triangles = {0, 1, 2, 0, 2, 3};
        return m;
    }

private:
    Mesh m_mesh;
    std::vector<Vector3> m_world;
};

}  // namespace arena
