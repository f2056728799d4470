// Textures whose pixels are drawn on first use: the same pixels as drawn at once, drawn once, and copies
// that carry the pixels rather than the promise.
#include "platform/geometry/Texture2D.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace arena {
namespace {

// A gradient with a different value in every channel, drawn a pixel at a time as the built-in shapes are.
TextureHandle Gradient(int w, int h) {
    auto tex = std::make_shared<Texture2D>(w, h, Color::clear);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tex->SetPixel(x, y, Color(x / float(w), y / float(h), (x + y) / float(w + h), 0.5f + 0.5f * (x % 2)));
    return tex;
}

TEST(DeferredTexture, DrawsOnFirstLookWithThePixelsAndVersionOfAnEagerDrawing) {
    int calls = 0;
    TextureHandle late = Texture2D::Deferred(7, 5, [&] {
        ++calls;
        return Gradient(7, 5);
    });
    EXPECT_EQ(late->width(), 7);
    EXPECT_EQ(late->height(), 5);
    EXPECT_TRUE(late->deferred());
    EXPECT_EQ(calls, 0);

    const TextureHandle early = Gradient(7, 5);
    EXPECT_EQ(late->GetPixel(3, 2).r, early->GetPixel(3, 2).r);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(late->deferred());
    EXPECT_EQ(late->pixels(), early->pixels());
    EXPECT_EQ(late->version(), early->version());  // an upload cache sees the same texture either way
    late->SetPixel(0, 0, Color::white);
    EXPECT_EQ(calls, 1);
}

TEST(DeferredTexture, EveryWayInDrawsItFirst) {
    const std::vector<std::uint8_t> expected = Gradient(4, 4)->pixels();
    using Look = void (*)(Texture2D &);
    const Look looks[] = {
        [](Texture2D &t) { (void)t.GetPixel(1, 1); },
        [](Texture2D &t) { (void)t.GetPixelBilinear(0.5f, 0.5f); },
        [](Texture2D &t) { (void)static_cast<const Texture2D &>(t).pixels(); },
        [](Texture2D &t) { (void)t.pixels(); },
        [](Texture2D &t) { (void)t.version(); },
        [](Texture2D &t) { t.MarkChanged(); },
        [](Texture2D &t) { Texture2D copy(t); },
        [](Texture2D &t) { Texture2D copy; copy = t; },
    };
    int i = 0;
    for (Look look : looks) {
        TextureHandle tex = Texture2D::Deferred(4, 4, [] { return Gradient(4, 4); });
        look(*tex);
        EXPECT_FALSE(tex->deferred()) << "way " << i;
        EXPECT_EQ(tex->pixels(), expected) << "way " << i;
        ++i;
    }
    // A pixel set first lands on the drawing, not under it.
    TextureHandle tex = Texture2D::Deferred(4, 4, [] { return Gradient(4, 4); });
    tex->SetPixel(2, 2, Color::white);
    EXPECT_EQ(tex->GetPixel(2, 2).r, 1.0f);
    EXPECT_EQ(tex->GetPixel(1, 1).r, Gradient(4, 4)->GetPixel(1, 1).r);
}

TEST(DeferredTexture, CopiesHoldPixelsAndMovesKeepThePromise) {
    std::atomic<int> calls = 0;
    auto make = [&] {
        ++calls;
        return Gradient(6, 3);
    };
    TextureHandle a = Texture2D::Deferred(6, 3, make);
    Texture2D moved(std::move(*a));
    EXPECT_EQ(calls, 0);  // moving hands the promise on without drawing
    EXPECT_TRUE(moved.deferred());
    Texture2D copy(moved);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(copy.deferred());
    EXPECT_EQ(copy.pixels(), Gradient(6, 3)->pixels());
    EXPECT_EQ(moved.pixels(), copy.pixels());
    EXPECT_EQ(calls, 1);

    // Assigning over a texture still to be drawn drops its drawing.
    TextureHandle b = Texture2D::Deferred(6, 3, make);
    *b = Texture2D(2, 2, Color::white);
    EXPECT_FALSE(b->deferred());
    EXPECT_EQ(b->width(), 2);
    EXPECT_EQ(b->GetPixel(0, 0).r, 1.0f);
    EXPECT_EQ(calls, 1);
}

TEST(DeferredTexture, ManyThreadsLookingAtOnceDrawItOnce) {
    std::atomic<int> calls = 0;
    TextureHandle tex = Texture2D::Deferred(64, 64, [&] {
        ++calls;
        return Gradient(64, 64);
    });
    const std::vector<std::uint8_t> expected = Gradient(64, 64)->pixels();
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            if (tex->pixels() != expected) ++wrong;
        });
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(wrong, 0);
}

TEST(DeferredTexture, ADrawingOfAnotherSizeOrNoneLeavesItClear) {
    struct Case {
        const char *what;
        TextureHandle (*make)();
    };
    const Case cases[] = {
        {"another size", [] { return Gradient(3, 3); }},
        {"nothing", []() -> TextureHandle { return nullptr; }},
    };
    for (const Case &c : cases) {
        TextureHandle tex = Texture2D::Deferred(5, 4, c.make);
        ASSERT_EQ(tex->pixels().size(), 5u * 4u * 4u) << c.what;
        EXPECT_EQ(tex->GetPixel(2, 2).a, 0.0f) << c.what;
        EXPECT_EQ(tex->GetPixel(2, 2).r, 0.0f) << c.what;
    }
}

TEST(Texture2D, AFilledTextureHoldsTheFillInEveryPixel) {
    const Color fill(0.2f, 0.4f, 0.6f, 0.8f);
    const int sizes[][2] = {{0, 0}, {1, 1}, {3, 5}, {7, 1}, {64, 64}, {33, 17}};
    for (const auto &[w, h] : sizes) {
        const Texture2D t(w, h, fill);
        ASSERT_EQ(t.pixels().size(), static_cast<size_t>(w) * h * 4) << w << "x" << h;
        for (size_t i = 0; i < t.pixels().size(); i += 4) {
            ASSERT_EQ(t.pixels()[i], 51) << w << "x" << h << " byte " << i;
            ASSERT_EQ(t.pixels()[i + 1], 102) << w << "x" << h << " byte " << i;
            ASSERT_EQ(t.pixels()[i + 2], 153) << w << "x" << h << " byte " << i;
            ASSERT_EQ(t.pixels()[i + 3], 204) << w << "x" << h << " byte " << i;
        }
    }
}

}  // namespace
}  // namespace arena
