#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// Asks for the "Show30s" interstitial every 30 s of enabled time.
class Add30AD : public Component {
public:
    static constexpr float kInterval = 30.0f;  // s

    float addAD = 0.0f;  // s since the last one it asked for; kept while disabled

    void Update() override;

    static void Describe(TypeInfo<Add30AD> &t);
};

}  // namespace arena
