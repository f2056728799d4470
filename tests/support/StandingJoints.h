#pragma once

#include "platform/puppet/DummyMesh.h"

namespace arena::test {

/// The dummy's joints at its bind pose, where its skeleton template places the bones (model space, m).
DummyMesh::Joints StandingJoints();

}  // namespace arena::test
