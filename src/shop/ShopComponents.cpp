#include "shop/ShopComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "shop/Add30AD.h"
#include "shop/AdsForGetFree.h"
#include "shop/ButtonOpenAD.h"
#include "shop/ItemElement.h"
#include "shop/JumpSceneOpenAD.h"
#include "shop/ShopManager.h"
#include "shop/wardrobe/ClothingExtraBones.h"
#include "shop/wardrobe/ClothingObject.h"
#include "shop/wardrobe/ProfileHandler.h"
#include "shop/wardrobe/SkinnedMeshClothing.h"
#include "shop/wardrobe/GarmentSkin.h"

namespace arena {

void RegisterShopComponents() {
    ComponentRegistry::Register<ShopManager>();
    ComponentRegistry::Register<ItemElement>();
    ComponentRegistry::Register<AdsForGetFree>();
    ComponentRegistry::Register<ButtonOpenAD>();
    ComponentRegistry::Register<Add30AD>();
    ComponentRegistry::Register<JumpSceneOpenAD>();
    ComponentRegistry::Register<ProfileHandler>();
    ComponentRegistry::Register<ClothingObject>();
    ComponentRegistry::Register<SkinnedMeshClothing>();
    ComponentRegistry::Register<ClothingExtraBones>();
    ComponentRegistry::Register<GarmentSkin>();
}

}  // namespace arena
