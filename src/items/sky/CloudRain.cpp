#include "items/sky/CloudRain.h"

#include "interaction/StuffHandler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/math/Mathf.h"

#include <algorithm>

namespace arena {

void CloudRain::OnCreate() {
    if (SceneObject *model = scene().FindWithTag("PuppetModel")) puppetModel = model->transform();
}

void CloudRain::Start() {
    StuffHandler *router = StuffHandler::instance ? StuffHandler::instance : scene().FindObjectOfType<StuffHandler>();
    if (!router) return;
    // Let go of the cloud first, so that selecting the default item does not sweep it away.
    if (router->currentNewObject.Get() == &transform().root().gameObject()) router->currentNewObject = nullptr;
    router->ChangeStuffObject(router->defaultStuffObject);
}

void CloudRain::Update() {
    const Transform *model = puppetModel.Get();
    if (!model) return;
    const float share = std::min(1.0f, std::max(0.0f, Time::deltaTime * followSpeed));
    transform().SetPosition(Vector3::Lerp(transform().position(), model->position(), share));
}

void CloudRain::Describe(TypeInfo<CloudRain> &t) {
    t.Field("followSpeed", &CloudRain::followSpeed)
        .Field("puppetModel", &CloudRain::puppetModel)
        .Check([](const CloudRain &c, ValidateContext &ctx) {
            if (c.followSpeed < 0.0f) ctx.Fault("followSpeed", "must not be negative: the cloud would flee the dummy");
        });
}

ARENA_DESCRIBED(CloudRain)

}  // namespace arena
