#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"
#include "shop/wardrobe/ClothingObject.h"

#include <string>
#include <vector>

namespace arena {

class SceneObject;
class UiElement;

/// The wardrobe, one per scene. Opening it brings the camera close to the dummy, clears the arena of
/// items and stands the dummy at its place; closing it takes the camera back. Choosing a piece of
/// clothing puts a copy of it on the dummy in place of the piece worn in its slot. The worn pieces are
/// remembered in the stored settings (one key per slot, holding the piece's name) and put on again at
/// the next start.
class ProfileHandler : public Component {
public:
    Ref<SceneObject> BodyClothing;
    Ref<SceneObject> HipsLegsClothing;
    Ref<SceneObject> FootsClothing;
    Ref<SceneObject> HeadClothing;
    Vector3 cameraInitPos;  // the main camera's position when the wardrobe started

    // Designer values.
    Vector3 cameraPosition{1.15f, 1.2f, -2.7f};  // where the camera stands while dressing
    float cameraSpeed = 10.0f;                   // m/s, both ways
    Vector3 dummyPosition;                       // where the dummy is stood while dressing
    float wardrobeFieldOfView = 0.0f;            // degrees while dressing; 0 keeps the camera's
    std::vector<Ref<Component>> cameraControls;  // switched off while dressing (the follow, the fit)
    Ref<UiElement> wardrobeMenu;                 // when set, showing it opens the wardrobe, hiding it closes it

    static constexpr const char *kStoredKeyPrefix = "Wardrobe.";

    void InitCustomization();
    void CloseCustomization();
    /// Puts a copy of `clothingObj` (a piece's template) on the dummy; nothing while the dummy is down
    /// or getting up.
    void ChangeClothing(SceneObject *clothingObj) { PutOn(clothingObj); }
    /// The same, returning the copy (null when nothing was put on).
    SceneObject *PutOn(SceneObject *clothingObj);
    /// Takes off every worn piece (and forgets them).
    void TakeOffAll();
    bool isOpen() const { return m_open; }

    /// The worn piece of a slot, or null.
    SceneObject *Worn(clothing_category category) const;
    /// A starting piece takes its slot; a different piece worn there is taken off.
    void Register(ClothingObject &piece);
    void Unregister(const ClothingObject &piece);
    /// The stored key of a slot ("Wardrobe.body").
    static std::string StoredKey(clothing_category category);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<ProfileHandler> &t);

private:
    Ref<SceneObject> &Slot(clothing_category category);
    void CameraArrived(SceneObject *mover);
    void RestoreCameraControls();
    void PutOnRemembered();
    void Remember(clothing_category category, const std::string &name);
    /// Shows "worn" on the clothing section's cells of the pieces the dummy wears.
    void MarkWornCells();

    bool m_open = false;
    bool m_menuShown = false;
    bool m_controlsOff = false;
    std::vector<Ref<Component>> m_switchedOff;
    float m_fieldOfView = 0.0f;  // the camera's before dressing
};

}  // namespace arena
