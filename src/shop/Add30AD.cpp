#include "shop/Add30AD.h"

#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "shop/OpenAD.h"

namespace arena {

void Add30AD::Update() {
    addAD += Time::deltaTime;
    if (addAD > kInterval) {
        OpenAD::Instance().BrelAD("Show30s", true);
        addAD = 0.0f;
    }
}

void Add30AD::Describe(TypeInfo<Add30AD> &t) { t.Field("addAD", &Add30AD::addAD); }

}  // namespace arena
