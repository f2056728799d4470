#include "support/StandingJoints.h"

namespace arena::test {

DummyMesh::Joints StandingJoints() {
    DummyMesh::Joints j;
    j.hips = {0, 0.97f, 0};
    j.spine = {0, 1.07f, 0};
    j.chest = {0, 1.28f, 0};
    j.head = {0, 1.53f, 0};
    for (int s = 0; s < 2; ++s) {
        const float side = s == 0 ? -1.0f : 1.0f;
        j.shoulder[s] = {0.22f * side, 1.47f, 0};
        j.elbow[s] = {0.22f * side, 1.19f, 0};
        j.wrist[s] = {0.22f * side, 0.94f, 0};
        j.hip[s] = {0.10f * side, 0.92f, 0};
        j.knee[s] = {0.10f * side, 0.49f, 0};
        j.ankle[s] = {0.10f * side, 0.08f, 0};
    }
    return j;
}

}  // namespace arena::test
