#pragma once

#include <memory>

namespace arena {

/// The reference scenes of shared/bench/bare_bullet (ragdoll, sticks, jelly, rocks, heavy, raycasts) built straight on
/// Bullet, without the engine: what the physics benchmark holds the engine's mirrored scenes against.
/// Same bodies, joints, muscles, balance assist, seeds and queries as that program; one Step is its
/// timed step (drive, one 0.02 s Bullet step, then the queries).
class BareBulletScenario {
public:
    /// Items: the ragdoll with 20 thrown blocks (0.3 m, 0.8 kg) flying in and coming to rest around it, as
    /// the player's throws leave them; Sleepers: the ragdoll and 399 blocks (0.3 m, 0.8 kg) set down on the
    /// ground in a grid, where they soon fall asleep, as a cleared-up arena full of items is; neither is part
    /// of the shared reference set. Sticks: the ragdoll with 100 sticks held in its parts by fixed joints
    /// (the reference's "ragdoll+100sticks"); Heavy: jelly, rocks and sticks together. Crowd: the ragdoll
    /// and blocks up to `crowdBodies` dynamic bodies, a quarter of the blocks kept awake (see kCrowdAwakeEvery).
    enum class Kind { Ragdoll, Jelly, Rocks, Raycasts, Items, Sleepers, Sticks, Heavy, Crowd };
    /// The ragdoll's joints: cone-twist and hinge motors (the reference), all generic 6-DoF servos
    /// (the reference's other variant), or 6-DoF servos for the cone joints and hinge motors for the
    /// hinges (the joint kinds the engine's mirror uses: ConfigurableJoint and HingeJoint).
    enum class Joints { Mixed, SixDof, ConesAsSixDof };
    /// The sleepers' grid: 0.6 m apart from (-6, 0.15, 1.5), columns along x, rows along z.
    static constexpr int kSleeperColumns = 21, kSleeperRows = 19;
    static constexpr int kStickCount = 100;
    /// The crowd's blocks: a square grid 0.6 m apart, `CrowdColumns` along x from x = -0.3 * columns,
    /// rows along z from z = 1.5; block n (counted along the rows) is dropped from 0.2 m and kept awake
    /// when n is a multiple of kCrowdAwakeEvery, else set down on the ground to fall asleep.
    static constexpr int kCrowdAwakeEvery = 4;
    static int CrowdColumns(int blocks) {
        int c = 1;
        while (c * c < blocks) ++c;
        return c;
    }

    BareBulletScenario(Kind kind, Joints joints, int crowdBodies = 0);
    ~BareBulletScenario();
    BareBulletScenario(const BareBulletScenario &) = delete;
    BareBulletScenario &operator=(const BareBulletScenario &) = delete;

    void Step();

    // What the scene holds, to check that a mirror holds the same situation.
    int bodyCount() const;        // the static ground included
    int constraintCount() const;
    int contactPointCount() const;
    int awakeBodyCount() const;
    float headHeight() const;     // about 1.6 while the ragdoll stands
    long rayHits() const;         // over all steps so far (raycasts)
    long sweepHits() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace arena
