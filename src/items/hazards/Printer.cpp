#include "items/hazards/Printer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace arena {

void Printer::OnCollision(const Collision &) {
    isCollided = true;
    if (SceneObject *model = graphicPrinter.Get()) model->SetActive(false);
    if (SceneObject *pieces = physicPrinter.Get()) pieces->SetActive(true);
    if (ParticleSystem *paper = paperParticles.Get()) paper->Stop();
}

void Printer::Update() {
    if (!isCollided || m_done) return;
    collisionTimer -= Time::deltaTime;
    if (collisionTimer > 0.0f) return;
    m_done = true;
    if (RigidBody *body = GetComponent<RigidBody>()) body->isKinematic = true;
    for (Collider *c : gameObject().GetComponents<Collider>()) c->SetEnabled(false);
}

void Printer::Describe(TypeInfo<Printer> &t) {
    t.Field("paperParticles", &Printer::paperParticles)
        .Field("graphicPrinter", &Printer::graphicPrinter)
        .Field("physicPrinter", &Printer::physicPrinter)
        .Field("collisionTimer", &Printer::collisionTimer)
        .Field("isCollided", &Printer::isCollided)
        .Check([](const Printer &self, ValidateContext &ctx) {
            if (!self.physicPrinter) ctx.Fault("physicPrinter", "names no pieces to show when it breaks");
        });
}

ARENA_DESCRIBED(Printer)

}  // namespace arena
