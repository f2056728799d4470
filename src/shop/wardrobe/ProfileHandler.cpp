#include "shop/wardrobe/ProfileHandler.h"

#include "dummy/Character.h"
#include "interaction/MoveObject.h"
#include "interaction/StuffHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/puppet/Puppet.h"
#include "platform/ui/UiElement.h"
#include "shop/ItemElement.h"
#include "shop/Ownership.h"
#include "shop/ShopManager.h"
#include "shop/wardrobe/DummyBones.h"

namespace arena {

void ProfileHandler::Describe(TypeInfo<ProfileHandler> &t) {
    t.Field("BodyClothing", &ProfileHandler::BodyClothing)
        .Field("HipsLegsClothing", &ProfileHandler::HipsLegsClothing)
        .Field("FootsClothing", &ProfileHandler::FootsClothing)
        .Field("HeadClothing", &ProfileHandler::HeadClothing)
        .Field("cameraInitPos", &ProfileHandler::cameraInitPos)
        .Field("cameraPosition", &ProfileHandler::cameraPosition)
        .Field("cameraSpeed", &ProfileHandler::cameraSpeed)
        .Field("dummyPosition", &ProfileHandler::dummyPosition)
        .Field("wardrobeFieldOfView", &ProfileHandler::wardrobeFieldOfView)
        .Field("cameraControls", &ProfileHandler::cameraControls)
        .Field("wardrobeMenu", &ProfileHandler::wardrobeMenu)
        .Message("ChangeClothing", &ProfileHandler::ChangeClothing)
        .Message("ObjectOnTarget", &ProfileHandler::CameraArrived)
        .Method("InitCustomization", &ProfileHandler::InitCustomization)
        .Method("CloseCustomization", &ProfileHandler::CloseCustomization)
        .Method("TakeOffAll", &ProfileHandler::TakeOffAll)
        .Check([](const ProfileHandler &p, ValidateContext &ctx) {
            if (!(p.cameraSpeed > 0.0f)) ctx.Fault("cameraSpeed", "must be above 0");
            if (p.wardrobeFieldOfView != 0.0f && !(p.wardrobeFieldOfView >= 10.0f && p.wardrobeFieldOfView <= 120.0f))
                ctx.Fault("wardrobeFieldOfView", "must be 0 (keep the camera's) or between 10 and 120 degrees");
        });
}

std::string ProfileHandler::StoredKey(clothing_category category) { return std::string(kStoredKeyPrefix) + EnumName(category); }

Ref<SceneObject> &ProfileHandler::Slot(clothing_category category) {
    switch (category) {
        case clothing_category::hips_legs: return HipsLegsClothing;
        case clothing_category::foots: return FootsClothing;
        case clothing_category::head: return HeadClothing;
        case clothing_category::body: break;
    }
    return BodyClothing;
}

SceneObject *ProfileHandler::Worn(clothing_category category) const {
    return const_cast<ProfileHandler *>(this)->Slot(category).Get();
}

void ProfileHandler::Start() {
    if (Camera *camera = Camera::main(scene())) cameraInitPos = camera->transform().position();
    PutOnRemembered();
}

void ProfileHandler::OnDestroy() { RestoreCameraControls(); }

void ProfileHandler::Update() {
    // Whichever way the clothing section opens or closes (its tab, another tab, the close button, the
    // back key), the wardrobe follows it.
    const UiElement *menu = wardrobeMenu.Get();
    const bool shown = menu && menu->shown();
    if (shown == m_menuShown) return;
    m_menuShown = shown;
    if (shown) InitCustomization();
    else CloseCustomization();
}

void ProfileHandler::InitCustomization() {
    Camera *camera = Camera::main(scene());
    if (camera) {
        if (!m_controlsOff) {
            m_switchedOff.clear();
            for (const Ref<Component> &c : cameraControls)
                if (Component *control = c.Get(); control && control->enabled()) {
                    control->SetEnabled(false);
                    m_switchedOff.emplace_back(control);
                }
            m_controlsOff = true;
            m_fieldOfView = camera->fieldOfView;
        }
        if (wardrobeFieldOfView > 0.0f) camera->fieldOfView = wardrobeFieldOfView;
        if (MoveObject *mover = camera->gameObject().GetComponent<MoveObject>()) {
            mover->objMsg = Ref<SceneObject>(&gameObject());
            mover->MoveToTarget(cameraPosition, cameraSpeed);
        }
    }
    if (StuffHandler *router = StuffHandler::instance) router->DestroyStuffObjects();
    if (Character *dummy = DummyBones::CharacterOf(scene()))
        if (Puppet *puppet = dummy->puppetController())
            // Facing its usual heading: turned to the world's axes it would show the camera its back.
            puppet->Teleport(dummyPosition, Quaternion::Euler(0.0f, dummy->targetAngleY, 0.0f), true);
    m_open = true;
}

void ProfileHandler::CloseCustomization() {
    if (!m_open) return;
    m_open = false;
    Camera *camera = Camera::main(scene());
    MoveObject *mover = camera ? camera->gameObject().GetComponent<MoveObject>() : nullptr;
    if (!mover) return RestoreCameraControls();
    mover->objMsg = Ref<SceneObject>(&gameObject());
    mover->MoveToTarget(cameraInitPos, cameraSpeed);
}

void ProfileHandler::CameraArrived(SceneObject *) {
    // Back home: the camera's own controls take over again (on the way in they stay off).
    if (!m_open) RestoreCameraControls();
}

void ProfileHandler::RestoreCameraControls() {
    if (!m_controlsOff) return;
    m_controlsOff = false;
    if (Camera *camera = Camera::main(scene()); camera && m_fieldOfView > 0.0f) camera->fieldOfView = m_fieldOfView;
    for (const Ref<Component> &c : m_switchedOff)
        if (Component *control = c.Get()) control->SetEnabled(true);
    m_switchedOff.clear();
}

SceneObject *ProfileHandler::PutOn(SceneObject *clothingObj) {
    const ClothingObject *piece = clothingObj ? clothingObj->GetComponent<ClothingObject>() : nullptr;
    Character *dummy = DummyBones::CharacterOf(scene());
    if (!piece || !dummy) return nullptr;
    if (dummy->PuppetState() != PuppetBehaviour::State::Normal) return nullptr;
    if (SceneObject *worn = Slot(piece->ClothingCategory).Get())
        if (ClothingObject *old = worn->GetComponent<ClothingObject>()) old->DestroyClothingObjects();
    SceneObject &copy = scene().Instantiate(*clothingObj, dummy->transform().position(), Quaternion::Euler(0.0f, 180.0f, 0.0f));
    Remember(piece->ClothingCategory, clothingObj->name);
    return &copy;
}

void ProfileHandler::TakeOffAll() {
    for (clothing_category category : kClothingSlots) {
        if (SceneObject *worn = Slot(category).Get())
            if (ClothingObject *piece = worn->GetComponent<ClothingObject>()) piece->DestroyClothingObjects();
        Slot(category) = Ref<SceneObject>();
        if (StoredSettings *settings = StoredSettings::Current()) settings->DeleteKey(StoredKey(category));
    }
}

void ProfileHandler::Register(ClothingObject &piece) {
    Ref<SceneObject> &slot = Slot(piece.ClothingCategory);
    if (SceneObject *worn = slot.Get(); worn && worn != &piece.gameObject())
        if (ClothingObject *old = worn->GetComponent<ClothingObject>()) {
            slot = Ref<SceneObject>();
            old->DestroyClothingObjects();
        }
    slot = Ref<SceneObject>(&piece.gameObject());
    MarkWornCells();
}

void ProfileHandler::Unregister(const ClothingObject &piece) {
    Ref<SceneObject> &slot = Slot(piece.ClothingCategory);
    if (slot.Get() == &piece.gameObject()) slot = Ref<SceneObject>();
    MarkWornCells();
}

void ProfileHandler::MarkWornCells() {
    const ShopManager *shop = ShopManager::instance ? ShopManager::instance : scene().FindObjectOfType<ShopManager>();
    const Transform *viewport = shop ? shop->Clothing.menuViewport.Get() : nullptr;
    if (!viewport) return;
    for (ItemElement *cell : viewport->gameObject().GetComponentsInChildren<ItemElement>(true)) {
        Transform *badge = cell->transform().Find("ItemPurchased/Worn");
        const SceneObject *piece = cell->item.obj.prototype();
        if (!badge || !piece) continue;
        bool worn = false;
        for (clothing_category category : kClothingSlots)
            if (const SceneObject *w = Slot(category).Get(); w && !w->destroyPending() && w->name == piece->name + "(Clone)") worn = true;
        badge->gameObject().SetActive(worn);
    }
}

void ProfileHandler::Remember(clothing_category category, const std::string &name) {
    if (StoredSettings *settings = StoredSettings::Current()) settings->SetString(StoredKey(category), name);
}

void ProfileHandler::PutOnRemembered() {
    StoredSettings *settings = StoredSettings::Current();
    const ShopManager *shop = ShopManager::instance ? ShopManager::instance : scene().FindObjectOfType<ShopManager>();
    if (!settings || !shop) return;
    for (clothing_category category : kClothingSlots) {
        const std::string name = settings->GetString(StoredKey(category));
        if (name.empty()) continue;
        const Item *found = nullptr;
        for (const Item &entry : shop->Clothing.items)
            if (entry.obj && entry.obj.prototype()->name == name) found = &entry;
        if (!found || !Ownership::UsableNow(*found)) {
            Log::WarningOnce(DescribeForLog() + "|" + name, DescribeForLog() + ": the stored " + EnumName(category) +
                                                                " piece \"" + name + "\" is not in the wardrobe any more; the dummy goes without it");
            continue;
        }
        ChangeClothing(found->obj.prototype());
    }
}

ARENA_DESCRIBED(ProfileHandler)

}  // namespace arena
