#include "platform/physics/SixDofJointConstraint.h"

namespace arena {

bool SixDofJointConstraint::holdsNothing() const {
    for (int i = 0; i < 3; ++i) {
        if (!(m_linearLimits.m_lowerLimit[i] > m_linearLimits.m_upperLimit[i]) || m_linearLimits.m_enableMotor[i] ||
            m_linearLimits.m_enableSpring[i])
            return false;
        const btRotationalLimitMotor2 &m = m_angularLimits[i];
        if (!(m.m_loLimit > m.m_hiLimit) || m.m_enableMotor || m.m_enableSpring) return false;
    }
    return true;
}

void SixDofJointConstraint::getInfo1(btConstraintInfo1 *info) {
    if (holdsNothing()) {
        // What Bullet would find after working out the frames: no row (and the solver asks nothing more).
        info->m_numConstraintRows = 0;
        info->nub = 0;
        return;
    }
    btGeneric6DofSpring2Constraint::getInfo1(info);
}

}  // namespace arena
