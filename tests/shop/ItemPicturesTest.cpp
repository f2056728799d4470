// Every catalogue entry of the real arena gets a picture of its own, and a second start reads the
// pictures the first one kept instead of drawing them again.
#include "shop/ItemPictures.h"

#include "shop/ShopManager.h"
#include "support/ArenaGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace arena {
namespace {

std::map<std::string, std::filesystem::file_time_type> PictureFiles(const std::filesystem::path &folder) {
    std::map<std::string, std::filesystem::file_time_type> files;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = entry.last_write_time();
    return files;
}

TEST(ItemPictures, EveryEntryHasAPictureOfItsOwnKeptForTheNextStart) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    a.RunFrames(2);
    ShopManager *shop = ShopManager::instance;
    ASSERT_NE(shop, nullptr);

    std::set<std::string> distinct;  // pixels as bytes
    int entries = 0;
    for (ItemMenu *section : {&shop->Stuff, &shop->MagicSpell, &shop->Clothing})
        for (const Item &entry : section->items) {
            ++entries;
            ASSERT_TRUE(entry.picture) << entry.itemName << " has no picture";
            const Texture2D &t = *entry.picture.texture;
            EXPECT_EQ(t.width(), ItemPictures::kSize) << entry.itemName;
            int opaque = 0;
            for (size_t i = 3; i < t.pixels().size(); i += 4) opaque += t.pixels()[i] > 128;
            EXPECT_GT(opaque, t.width() * t.height() / 20) << entry.itemName << " is nearly empty";
            EXPECT_LT(opaque, t.width() * t.height() * 9 / 10) << entry.itemName << " fills its whole square";
            distinct.insert(std::string(t.pixels().begin(), t.pixels().end()));
        }
    EXPECT_EQ(static_cast<int>(distinct.size()), entries) << "two entries share a picture";

    const std::filesystem::path folder = ItemPictures::CacheFolder();
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    const auto before = PictureFiles(folder);
    EXPECT_EQ(static_cast<int>(before.size()), entries);

    a.Restart();
    a.RunFrames(2);
    shop = ShopManager::instance;
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(PictureFiles(folder), before) << "the second start drew pictures again";
    for (ItemMenu *section : {&shop->Stuff, &shop->Clothing})
        for (const Item &entry : section->items) EXPECT_TRUE(entry.picture) << entry.itemName;
}

// The catalogue is not on the first screen: its pictures wait until something looks at them, and are
// then the very pictures drawn at once.
TEST(ItemPictures, DrawnOnFirstLookAsTheyWouldBeDrawnAtOnce) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    a.RunFrames(2);
    ShopManager *shop = ShopManager::instance;
    ASSERT_NE(shop, nullptr);
    int entries = 0;
    for (ItemMenu *section : {&shop->Stuff, &shop->MagicSpell, &shop->Clothing})
        for (const Item &entry : section->items) {
            ++entries;
            ASSERT_TRUE(entry.picture) << entry.itemName;
            EXPECT_TRUE(entry.picture.texture->deferred()) << entry.itemName << " was drawn at the start";
            const Sprite now = ItemPictures::For(entry, nullptr);
            ASSERT_TRUE(now) << entry.itemName;
            EXPECT_EQ(entry.picture.texture->pixels(), now.texture->pixels()) << entry.itemName;
            EXPECT_EQ(entry.picture.name, now.name);
            EXPECT_EQ(entry.picture.rect, now.rect);
        }
    EXPECT_GT(entries, 20);
}

}  // namespace
}  // namespace arena
