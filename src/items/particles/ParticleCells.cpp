#include "items/particles/ParticleCells.h"

#include "impact/DisableTimer.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"

#include <algorithm>

namespace arena {

void ParticleCell::Describe(TypeInfo<ParticleCell> &t) {
    t.Field("cellTransform", &ParticleCell::cellTransform)
        .Field("initLocPos", &ParticleCell::initLocPos)
        .Field("disableTimer", &ParticleCell::disableTimer);
}

void ParticleCells::Start() {
    if (m_started) return;
    m_started = true;
    Transform *root = rootCells.Get();
    if (!root) return;
    cells.clear();
    cells.reserve(static_cast<size_t>(root->childCount()));
    for (int i = 0; i < root->childCount(); ++i) {
        Transform &child = *root->GetChild(i);
        ParticleCell cell;
        cell.cellTransform = child;
        cell.initLocPos = child.localPosition();
        cell.disableTimer = child.gameObject().AddComponent<DisableTimer>();
        child.gameObject().SetActive(false);
        cells.push_back(cell);
    }
}

ParticleCell *ParticleCells::GetClosestCell(const Vector3 &pos) {
    // A hit may come before this target's first frame.
    Start();
    Transform *root = rootCells.Get();
    if (!root || cells.empty()) return nullptr;
    const Vector3 local = root->InverseTransformPoint(pos);
    std::sort(cells.begin(), cells.end(), [&](const ParticleCell &a, const ParticleCell &b) {
        return (a.initLocPos - local).sqrMagnitude() < (b.initLocPos - local).sqrMagnitude();
    });
    return &cells.front();
}

void ParticleCells::Describe(TypeInfo<ParticleCells> &t) {
    t.Field("rootCells", &ParticleCells::rootCells)
        .Field("cells", &ParticleCells::cells)
        .Check([](const ParticleCells &c, ValidateContext &ctx) {
            const Transform *root = c.rootCells.Get();
            if (!root)
                ctx.Fault("rootCells", "name the transform whose children are the cells");
            else if (root->childCount() == 0)
                ctx.Fault("rootCells", "\"" + root->gameObject().name +
                                           "\" has no children: a target needs at least one cell to light");
        });
}

ARENA_DESCRIBED(ParticleCell)
ARENA_DESCRIBED(ParticleCells)

}  // namespace arena
