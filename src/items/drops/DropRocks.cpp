#include "items/drops/DropRocks.h"

#include "items/drops/DropWait.h"
#include "impact/DisableTimer.h"
#include "impact/SceneLookups.h"
#include "interaction/MoveOnGround.h"
#include "interaction/StuffObject.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClipField.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"

#include <string>
#include <utility>

namespace arena {

namespace {

constexpr const char *kHoverName = "DropRocks";
constexpr const char *kDroppedName = "DroppedRocks";

/// The rock body of a holder: its first child, or null.
SceneObject *RockBody(Transform &holder) {
    return holder.childCount() > 0 ? &holder.GetChild(0)->gameObject() : nullptr;
}

}  // namespace

// ---- set-up ---------------------------------------------------------------------------------------

void DropRocks::OnCreate() {
    mStuffObject = StuffObject::OfRoot(gameObject());
    loadBar = StuffObject::LoadBar(scene());
    audioSource = FindSharedAudioSource(scene());

    std::vector<Ref<Transform>> first;
    initLocPos.clear();
    for (int i = 0; i < transform().childCount(); ++i) {
        Transform *holder = transform().GetChild(i);
        if (!holder->gameObject().activeSelf()) continue;
        first.emplace_back(holder);
        initLocPos.push_back(holder->localPosition());
    }
    rocks.clear();
    rocks.push_back(first);
    for (int k = 0; k < sets; ++k) {
        std::vector<Ref<Transform>> copies;
        copies.reserve(first.size());
        for (const Ref<Transform> &original : first) {
            SceneObject &copy = scene().Instantiate(original->gameObject(), original->position(), Quaternion::identity);
            copy.transform().SetParent(&transform(), true);
            copies.emplace_back(&copy.transform());
        }
        rocks.push_back(std::move(copies));
    }
    for (int i = 0; i < transform().childCount(); ++i) transform().GetChild(i)->gameObject().SetActive(false);
    poolIdx = 0;
}

// ---- the wait -------------------------------------------------------------------------------------

void DropRocks::Update() { AdvanceDropWait(drop_ready, currWaitTime, waitTime, Time::deltaTime, loadBar.Get()); }

// ---- messages -------------------------------------------------------------------------------------

void DropRocks::OnTouchDownCall(const Finger &) {
    if (!drop_ready) return;
    if (MoveOnGround *mover = moveOnGround.Get()) mover->SetEnabled(true);
    Fluctuate();
}

void DropRocks::OnTouchUpCall(const Finger &) {
    if (drop_ready && isFluctuating) Drop();
}

// ---- hover and drop -------------------------------------------------------------------------------

void DropRocks::ShuffleRocksPos() {
    if (poolIdx < 0 || poolIdx >= static_cast<int>(rocks.size())) return;
    std::vector<Ref<Transform>> &set = rocks[static_cast<size_t>(poolIdx)];
    const int n = static_cast<int>(set.size());
    for (int i = 0; i < n; ++i) std::swap(set[static_cast<size_t>(i)], set[static_cast<size_t>(Random::Range(0, n))]);
}

void DropRocks::Fluctuate() {
    if (poolIdx < 0 || poolIdx >= static_cast<int>(rocks.size())) return;
    ShuffleRocksPos();
    Transform *hover = RootChild(kHoverName);
    if (!hover) hover = &transform();
    std::vector<Ref<Transform>> &set = rocks[static_cast<size_t>(poolIdx)];
    for (Ref<Transform> &ref : set) {
        Transform *holder = ref.Get();
        if (!holder) continue;
        holder->SetParent(hover, true);
        if (DisableTimer *timer = holder->gameObject().GetComponent<DisableTimer>()) timer->SetEnabled(false);
        holder->gameObject().SetActive(true);
        SceneObject *rock = RockBody(*holder);
        if (!rock) continue;
        Animation *anim = rock->GetComponent<Animation>();
        if (anim) anim->SetEnabled(true);
        if (MeshCollider *collider = rock->GetComponent<MeshCollider>()) collider->isTrigger = true;
        if (RigidBody *body = rock->GetComponent<RigidBody>()) {
            body->isKinematic = true;
            body->SetVelocity(Vector3::zero);
        }
        if (anim && !fluctuateAnimations.empty()) {
            const AnimationClipHandle &clip =
                fluctuateAnimations[static_cast<size_t>(Random::Range(0, static_cast<int>(fluctuateAnimations.size())))];
            anim->clip = clip;
            anim->Play(clip);
            // Out of step with the others: each rock starts its wobble somewhere along the clip.
            if (clip) anim->SetTime(Random::Range(0.0f, clip->length()));
        }
    }
    for (size_t i = 0; i < set.size() && i < initLocPos.size(); ++i)
        if (Transform *holder = set[i].Get()) holder->SetLocalPosition(initLocPos[i]);
    isFluctuating = true;
}

void DropRocks::Drop() {
    isFluctuating = false;
    if (MoveOnGround *mover = moveOnGround.Get()) mover->SetEnabled(false);
    drop_ready = false;
    Transform *dropped = RootChild(kDroppedName);
    if (!dropped) {
        Log::WarningOnce(DescribeForLog() + "|dropped", DescribeForLog() + ": the item has no child \"DroppedRocks\"; fallen rocks stay under the item");
        dropped = &transform().root();
    }
    if (poolIdx >= 0 && poolIdx < static_cast<int>(rocks.size()))
        for (Ref<Transform> &ref : rocks[static_cast<size_t>(poolIdx)]) {
            Transform *holder = ref.Get();
            if (!holder) continue;
            holder->SetParent(dropped, true);
            if (SceneObject *rock = RockBody(*holder)) {
                if (Animation *anim = rock->GetComponent<Animation>()) anim->SetEnabled(false);
                if (MeshCollider *collider = rock->GetComponent<MeshCollider>()) collider->isTrigger = false;
                if (RigidBody *body = rock->GetComponent<RigidBody>()) body->isKinematic = false;
            }
            if (DisableTimer *timer = holder->gameObject().GetComponent<DisableTimer>()) timer->SetEnabled(true);
        }
    poolIdx = poolIdx + 1 > sets ? 0 : poolIdx + 1;
    if (AudioSource *source = audioSource.Get(); source && dropSound) source->PlayOneShot(dropSound);
}

Transform *DropRocks::RootChild(const char *name) const {
    const Transform &root = transform().root();
    for (Transform *child : root.children())
        if (child->gameObject().name == name) return child;
    return nullptr;
}

// ---- data -----------------------------------------------------------------------------------------

void DropRocks::Describe(TypeInfo<DropRocks> &t) {
    t.Field("fluctuateAnimations", &DropRocks::fluctuateAnimations)
        .Field("sets", &DropRocks::sets)
        .Field("dropSound", &DropRocks::dropSound)
        .Field("moveOnGround", &DropRocks::moveOnGround)
        .Field("waitTime", &DropRocks::waitTime)
        .Field("rocks", &DropRocks::rocks)
        .Field("initLocPos", &DropRocks::initLocPos)
        .Field("poolIdx", &DropRocks::poolIdx)
        .Field("audioSource", &DropRocks::audioSource)
        .Field("drop_ready", &DropRocks::drop_ready)
        .Field("isFluctuating", &DropRocks::isFluctuating)
        .Field("currWaitTime", &DropRocks::currWaitTime)
        .Field("mStuffObject", &DropRocks::mStuffObject)
        .Field("loadBar", &DropRocks::loadBar)
        .Message("OnTouchDownCall", &DropRocks::OnTouchDownCall)
        .Message("OnTouchUpCall", &DropRocks::OnTouchUpCall)
        .Method("Fluctuate", &DropRocks::Fluctuate)
        .Method("Drop", &DropRocks::Drop)
        .Check([](const DropRocks &d, ValidateContext &ctx) {
            if (!StuffObject::OfRoot(d.gameObject()))
                ctx.Fault("", "a rock drop must be part of an item: its root object needs a StuffObject");
            if (d.fluctuateAnimations.empty()) ctx.Fault("fluctuateAnimations", "the rocks need at least one wobble clip");
            for (size_t i = 0; i < d.fluctuateAnimations.size(); ++i)
                if (!d.fluctuateAnimations[i]) ctx.Fault("fluctuateAnimations[" + std::to_string(i) + "]", "names no clip");
            if (d.sets < 0) ctx.Fault("sets", "counts extra copies of the rock set: 0 or more");
            if (!(d.waitTime > 0.0f)) ctx.Fault("waitTime", "must be above 0 s");
            if (!d.moveOnGround) ctx.Fault("moveOnGround", "names the ground follower of the hovering cluster");
            else if (&d.moveOnGround->gameObject() != &d.gameObject())
                ctx.Fault("moveOnGround", "must move this object (the hovering cluster), not another");
            if (d.gameObject().name != kHoverName)
                ctx.Fault("", "the rock drop's object must be the item's child named \"DropRocks\"");
            bool hasDropped = false;
            for (const Transform *child : d.transform().root().children()) hasDropped |= child->gameObject().name == kDroppedName;
            if (!hasDropped) ctx.Fault("", "the item needs a child named \"DroppedRocks\" for the fallen rocks");
            int holders = 0;
            for (int i = 0; i < d.transform().childCount(); ++i) {
                Transform *holder = d.transform().GetChild(i);
                const SceneObject &h = holder->gameObject();
                if (!h.activeSelf()) continue;
                ++holders;
                if (!h.GetComponent<DisableTimer>()) ctx.Fault("", "rock holder " + h.path() + " needs a DisableTimer");
                const SceneObject *rock = holder->childCount() > 0 ? &holder->GetChild(0)->gameObject() : nullptr;
                if (!rock) {
                    ctx.Fault("", "rock holder " + h.path() + " has no rock body (its first child)");
                    continue;
                }
                if (!rock->GetComponent<RigidBody>()) ctx.Fault("", "rock " + rock->path() + " needs a RigidBody");
                if (!rock->GetComponent<MeshCollider>()) ctx.Fault("", "rock " + rock->path() + " needs a MeshCollider");
                if (!rock->GetComponent<Animation>()) ctx.Fault("", "rock " + rock->path() + " needs an Animation to wobble");
            }
            if (holders == 0) ctx.Fault("", "the rock drop has no rock holders (active direct children)");
        });
}

ARENA_DESCRIBED(DropRocks)

}  // namespace arena
