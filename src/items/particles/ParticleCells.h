#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace arena {

class DisableTimer;
class Transform;

/// One cell of a target: a child of the target's `rootCells` that lights where particles strike.
struct ParticleCell {
    Ref<Transform> cellTransform;
    Vector3 initLocPos;               // its local position at start
    Ref<DisableTimer> disableTimer;   // put on the cell at start; puts it out when it runs down

    static void Describe(TypeInfo<ParticleCell> &t);
};

/// A target made of cells: at start every child of `rootCells` becomes a dark cell with a timer of its
/// own; ParticlesShooter lights the nearest one where a particle strikes, and it goes out again once its
/// timer runs down without a new hit.
class ParticleCells : public Component {
public:
    Ref<Transform> rootCells;
    std::vector<ParticleCell> cells;

    /// The cell nearest to `pos` (world space) by its start position; reorders `cells`, nearest first.
    /// Null when there are no cells.
    ParticleCell *GetClosestCell(const Vector3 &pos);

    void Start() override;

    static void Describe(TypeInfo<ParticleCells> &t);

private:
    bool m_started = false;
};

}  // namespace arena
