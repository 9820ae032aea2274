// Textures and the texture cache on the headless GL context: uploads, sync and async loading,
// and cache eviction.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureCoverage.h"
#include "support/HeadlessGL.h"
#include "support/ImageCompare.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

using eng::test::LogCapture;

// Serves both as the search path the fixture installs and as the prefix of the full paths the
// tests expect, so "grey8.png" must resolve to exactly this text plus "/grey8.png".
const std::string kImageDir = std::string(SALON_TEST_DATA_DIR) + "/images";

// Reads a texture's pixels back by attaching it to a framebuffer. Row 0 of the result is the
// texture's first uploaded row.
std::vector<Color4B> readTexture(const Texture2D& texture) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    GLint previous = 0;
    // The binding is remembered because the headless view may be drawing into a framebuffer of its
    // own; assuming 0 at the end could leave later drawing aimed at the wrong target.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.getName(),
                           0);
    std::vector<Color4B> pixels(texture.getPixelsWide() * texture.getPixelsHigh());
    // An incomplete framebuffer is reported with ADD_FAILURE, which does not return, so the
    // cleanup below still runs and the caller gets a vector of the expected length.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // Rows are packed without padding to match the tightly sized vector. The setting is not
        // put back afterwards.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, texture.getPixelsWide(), texture.getPixelsHigh(), GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
    } else {
        ADD_FAILURE() << "texture cannot be attached to a framebuffer";
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

// Each test gets its own cache and scheduler and a search path to the test images; the
// director's services stay untouched.
class TextureTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, but GoogleTest still calls TearDown, where
    // m_cache is then null.
    void SetUp() override {
        if (!test::headlessView())
            GTEST_SKIP() << "no headless GL context";
        m_savedSearchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({kImageDir});
        // The cache posts its finished loads to the fixture's scheduler, so callbacks wait until a
        // test updates that scheduler or calls waitForAsyncLoads.
        m_cache = std::make_unique<TextureCache>(&m_scheduler);
    }
    void TearDown() override {
        // The cache goes first, while the scheduler it was given a pointer to is still alive.
        m_cache.reset();
        FileUtils::getInstance()->setSearchPaths(m_savedSearchPaths);
    }

    // Declared before m_cache, so that even without TearDown's reset it would be destroyed after
    // the cache that points to it.
    Scheduler m_scheduler;
    std::unique_ptr<TextureCache> m_cache;
    std::vector<std::string> m_savedSearchPaths;
};

// What one callback received, with the thread it ran on, so that the checks can be made after all
// loads are done instead of inside the callback.
struct AsyncResult {
    std::string path;
    Texture2D* texture;
    std::thread::id thread;
};

}  // namespace

TEST_F(TextureTest, SyncLoadIsCachedUnderTheFullPath) {
    Texture2D* byName = m_cache->addImage("grey8.png");
    ASSERT_NE(byName, nullptr);
    // The short name and the full path must lead to one entry. If the cache used the text as given
    // for its key, this would load a second texture and the count below would be 2.
    EXPECT_EQ(m_cache->addImage(kImageDir + "/grey8.png"), byName);
    EXPECT_EQ(m_cache->addImage("grey8.png"), byName);
    EXPECT_EQ(m_cache->getTextureCount(), 1u);
    EXPECT_EQ(m_cache->getTextureForKey("grey8.png"), byName);
    EXPECT_EQ(byName->getPath(), kImageDir + "/grey8.png");
    EXPECT_EQ(byName->getContentSizeInPixels(), Size(4, 2));
    EXPECT_TRUE(byName->hasPremultipliedAlpha());

    Director* director = Director::getInstance();
    // The scale factor belongs to the shared director, so it is saved and put back. The check in
    // between is an EXPECT, which lets the restoring line run even when it fails.
    const float savedScale = director->getContentScaleFactor();
    director->setContentScaleFactor(2.f);
    // The content size is the pixel size divided by the scale factor at the time of the call: 4 x
    // 2 pixels at factor 2 give 2 x 1, although the texture was loaded at another factor.
    EXPECT_EQ(byName->getContentSize(), Size(2, 1));
    director->setContentScaleFactor(savedScale);
}

TEST_F(TextureTest, SyncLoadFailuresReturnNullAndLog) {
    const std::string corruptPath = test::testOutputPath("texture_test/corrupt.png");
    // The data begins like a PNG file but ends after 11 bytes, so the file is found and the
    // failure has to come from decoding. The missing file covers the other way to fail.
    const uint8_t notAnImage[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0};
    ASSERT_TRUE(FileUtils::writeFileAtomically(corruptPath, notAnImage, sizeof notAnImage));

    for (const std::string& path : {std::string("missing.png"), corruptPath}) {
        // A new capture for each path keeps the first path's message from satisfying the check for
        // the second.
        LogCapture logs;
        EXPECT_EQ(m_cache->addImage(path), nullptr) << path;
        EXPECT_TRUE(logs.contains("TextureCache: cannot load " + path)) << path;
    }
    // A failed load must leave no entry behind, not even a null one.
    EXPECT_EQ(m_cache->getTextureCount(), 0u);
}

TEST_F(TextureTest, AsyncCallbacksRunOnTheMainThreadInRequestOrder) {
    std::vector<AsyncResult> results;
    // The inner lambda copies `path` because it runs later: the string made for a call such as
    // record("cached") is gone by the time the scheduler delivers the callback. `results` is held
    // by reference and outlives the loads.
    auto record = [&](const std::string& path) {
        return [&results, path](Texture2D* texture) {
            results.push_back({path, texture, std::this_thread::get_id()});
        };
    };
    // A file, a missing one, the first again while still queued, and a second file.
    const std::vector<std::string> requests = {"grey8.png", "missing.png", "grey8.png",
                                               "palette2.png"};
    for (const std::string& path : requests)
        m_cache->addImageAsync(path, record(path));
    // Nothing may be delivered from inside addImageAsync, whether the file exists or not. Callers
    // can therefore finish their own setup before a callback arrives.
    EXPECT_TRUE(results.empty());
    // The repeated "grey8.png" counts as a request of its own, which makes 4 pending loads for 3
    // different paths.
    EXPECT_EQ(m_cache->pendingAsyncLoads(), requests.size());

    // Waiting also delivers the callbacks, on the calling thread, so `results` is complete when
    // this returns without a scheduler update by the test.
    m_cache->waitForAsyncLoads();
    // An ASSERT, because the loop and the checks below index `results` by request.
    ASSERT_EQ(results.size(), requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(results[i].path, requests[i]);
        EXPECT_EQ(results[i].thread, std::this_thread::get_id()) << requests[i];
    }
    EXPECT_NE(results[0].texture, nullptr);
    EXPECT_EQ(results[1].texture, nullptr);
    // The second request for a path shares the first one's texture, even though nothing was cached
    // yet when it was queued.
    EXPECT_EQ(results[2].texture, results[0].texture);
    ASSERT_NE(results[3].texture, nullptr);
    EXPECT_EQ(results[3].texture->getPixelsWide(), 4);
    EXPECT_EQ(m_cache->getTextureForKey("palette2.png"), results[3].texture);
    // Four requests leave two entries: the repeated path adds none and neither does the missing
    // file.
    EXPECT_EQ(m_cache->getTextureCount(), 2u);
    EXPECT_EQ(m_cache->pendingAsyncLoads(), 0u);

    // A cached path still waits for the main thread's next update.
    m_cache->addImageAsync("grey8.png", record("cached"));
    // The count is still 4 here although the texture is at hand; the update on the next line
    // delivers the fifth result. A cached path thus keeps the same timing as one that must be
    // loaded.
    EXPECT_EQ(results.size(), requests.size());
    m_scheduler.update(0.f);
    ASSERT_EQ(results.size(), requests.size() + 1);
    EXPECT_EQ(results.back().texture, results[0].texture);
}

TEST_F(TextureTest, AsyncLoadWithoutCallbackStillCaches) {
    // The {} is an empty callback. The load must skip calling it and still upload and cache the
    // texture.
    m_cache->addImageAsync("grey_alpha.png", {});
    m_cache->waitForAsyncLoads();
    EXPECT_NE(m_cache->getTextureForKey("grey_alpha.png"), nullptr);
    EXPECT_EQ(m_cache->pendingAsyncLoads(), 0u);
}

TEST_F(TextureTest, DestroyingTheCacheDropsUnfinishedLoads) {
    int callbacks = 0;
    for (const char* path : {"grey8.png", "palette2.png", "rgb16.png"}) {
        m_cache->addImageAsync(path, [&](Texture2D*) { ++callbacks; });
    }
    // The cache is destroyed before anything has run the scheduler, so no callback can have been
    // delivered yet. Functions already posted to the scheduler outlive the cache and must not
    // touch it when they run next.
    m_cache.reset();
    m_scheduler.runPendingFunctions();  // work posted by the loader must find nothing to do
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TextureTest, StoppingTheLoaderFinishesQueuedLoadsAndALaterLoadStartsItAgain) {
    std::vector<Texture2D*> loaded;
    auto record = [&](Texture2D* texture) { loaded.push_back(texture); };
    m_cache->addImageAsync("grey8.png", record);
    m_cache->addImageAsync("palette2.png", record);
    // Stopping lets the two queued loads finish instead of dropping them, unlike destroying the
    // cache. Their callbacks must have arrived by the time the wait below returns.
    m_cache->stopLoader();
    m_cache->waitForAsyncLoads();  // returns although no loader runs now
    ASSERT_EQ(loaded.size(), 2u);

    // A request after the stop has to bring the loader back by itself; the test makes no call to
    // start it.
    m_cache->addImageAsync("rgb16.png", record);
    m_cache->waitForAsyncLoads();
    ASSERT_EQ(loaded.size(), 3u);
    for (Texture2D* texture : loaded)
        EXPECT_NE(texture, nullptr);
}

TEST_F(TextureTest, RemoveUnusedTexturesKeepsRetainedOnes) {
    Texture2D* kept = m_cache->addImage("grey8.png");
    Texture2D* dropped = m_cache->addImage("palette2.png");
    ASSERT_TRUE(kept && dropped);
    // Stands for a user of the texture outside the cache. `dropped` gets no such reference, so
    // after the drain the cache is its last owner.
    kept->retain();
    // Newly loaded textures can still be held by the autorelease pool. Without the drain `dropped`
    // would look used, and the reference count checked below could be higher than 2.
    AutoreleasePool::getInstance()->drain();  // the frame end: only the cache's and ours remain

    m_cache->removeUnusedTextures();
    EXPECT_EQ(m_cache->getTextureCount(), 1u);
    EXPECT_EQ(m_cache->getTextureForKey("grey8.png"), kept);
    // Looked up by key rather than through `dropped`, which may point to a freed object now.
    EXPECT_EQ(m_cache->getTextureForKey("palette2.png"), nullptr);
    // One reference is the cache's and one is the test's, so this must be checked before the
    // release below gives the test's back.
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    kept->release();
}

TEST_F(TextureTest, ImageUploadIsPremultipliedWithTheTopRowFirst) {
    const uint8_t rgba[] = {200, 100, 50,  128, 10, 20, 30,  255,  // top row
                            0,   0,   255, 255, 40, 80, 120, 0};   // bottom row
    Image image;
    ASSERT_TRUE(image.initWithRawData(2, 2, rgba));
    Texture2D* texture = Texture2D::createWithImage(image);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());

    // Each colour is scaled by alpha / 255: 200, 100, 50 at alpha 128 become 100, 50, 25. Alpha
    // 255 changes nothing, and alpha 0 turns 40, 80, 120 into zeros. The order of the pixels is
    // that of the input, so the upload does not flip rows.
    const std::vector<Color4B> expected = {
        {100, 50, 25, 128}, {10, 20, 30, 255}, {0, 0, 255, 255}, {0, 0, 0, 0}};
    EXPECT_EQ(readTexture(*texture), expected);
}

TEST_F(TextureTest, DataUploadKeepsBytesAsGiven) {
    const uint8_t rgba[] = {200, 100, 50, 128, 1, 2, 3, 4, 5, 6, 7, 8};  // odd row length
    // The last argument only declares whether the colours are premultiplied; the bytes are not
    // converted. The first pixel must come back as 200, 100, 50, 128, where the image path would
    // give 100, 50, 25, 128.
    Texture2D* texture = Texture2D::createWithData(rgba, 3, 1, false);
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    const std::vector<Color4B> expected = {{200, 100, 50, 128}, {1, 2, 3, 4}, {5, 6, 7, 8}};
    EXPECT_EQ(readTexture(*texture), expected);

    // Null data is accepted with a valid size and gives a texture without defined content. GL
    // never hands out 0 as a texture name, so a name other than 0 shows that one was created.
    Texture2D* empty = Texture2D::createWithData(nullptr, 8, 8, true);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(empty->getName(), 0u);
}

TEST_F(TextureTest, InvalidUploadsFailWithALogLine) {
    LogCapture logs;
    // Null data alone is valid, as the 8 x 8 case in the test above shows, so it is the zero width
    // that must be refused.
    EXPECT_EQ(Texture2D::createWithData(nullptr, 0, 4, true), nullptr);
    EXPECT_EQ(Texture2D::createWithImage(Image()), nullptr);
    EXPECT_TRUE(logs.contains("Texture2D"));
}

TEST_F(TextureTest, VisibleRectHoldsEveryPixelThatIsNotClear) {
    // 6 x 4 pictures; each case sets a few pixels (x, y from the top) to its colour.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> pixels;
        Color4B color;
        // In pixels with the origin at the top left. An empty Rect means that nothing is visible.
        Rect expected;
    };
    // The faint pixels (1, 0) and (4, 1) span columns 1 to 4 and rows 0 to 1, hence Rect(1, 0, 4,
    // 2). Their alpha of 1 with no colour at all is enough to count as visible.
    const Case cases[] = {
        {"all clear", {}, {0, 0, 0, 0}, Rect()},
        {"one pixel", {{3, 2}}, {10, 20, 30, 255}, Rect(3, 2, 1, 1)},
        {"faint pixels", {{1, 0}, {4, 1}}, {0, 0, 0, 1}, Rect(1, 0, 4, 2)},
        {"colour under zero alpha is clear once premultiplied", {{2, 2}}, {255, 0, 0, 0}, Rect()},
        {"opposite corners", {{0, 0}, {5, 3}}, {9, 9, 9, 9}, Rect(0, 0, 6, 4)},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba(6 * 4 * 4, 0);
        for (const auto& [x, y] : c.pixels) {
            // Rows lie top first with 4 bytes a pixel, so pixel (3, 2) starts at byte (2 * 6 + 3)
            // * 4 = 60.
            uint8_t* p = &rgba[static_cast<size_t>((y * 6 + x) * 4)];
            p[0] = c.color.r, p[1] = c.color.g, p[2] = c.color.b, p[3] = c.color.a;
        }
        Image image;
        ASSERT_TRUE(image.initWithRawData(6, 4, rgba.data()));
        // The image path premultiplies before the visible pixels are looked for, which is why red
        // under zero alpha ends up clear.
        Texture2D* texture = Texture2D::createWithImage(image);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getVisibleRectInPixels(), c.expected) << c.name;
    }
}

TEST_F(TextureTest, VisibleRectIsTheWholeTextureWhenSamplingReachesFurther) {
    std::vector<uint8_t> rgba(16 * 8 * 4, 0);
    // Sets the alpha byte of pixel (5, 3), at (3 * 16 + 5) * 4 + 3 = 215, and leaves the rest of
    // the picture clear.
    rgba[(3 * 16 + 5) * 4 + 3] = 255;
    const Rect whole(0, 0, 16, 8);
    Texture2D* target = Texture2D::createWithData(nullptr, 16, 8, true);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getVisibleRectInPixels(), whole) << "unknown content";

    Texture2D* mipmapped = Texture2D::createWithData(rgba.data(), 16, 8, true);
    ASSERT_NE(mipmapped, nullptr);
    // Checked before the mipmaps exist, so that the change to the whole texture below can be put
    // down to them alone. Smaller levels blend neighbouring pixels, which spreads the visible one
    // beyond its own place.
    EXPECT_EQ(mipmapped->getVisibleRectInPixels(), Rect(5, 3, 1, 1));
    ASSERT_TRUE(mipmapped->generateMipmap());
    EXPECT_EQ(mipmapped->getVisibleRectInPixels(), whole) << "mipmaps";

    Texture2D* repeated = Texture2D::createWithData(rgba.data(), 16, 8, true);
    ASSERT_NE(repeated, nullptr);
    // Repeating along one axis is enough: a sample near one side can then read from the opposite
    // side, so the tight rectangle no longer bounds what is read.
    repeated->setTexParameters({GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE});
    EXPECT_EQ(repeated->getVisibleRectInPixels(), whole) << "repeated";
}

// The patches `coverage` gives for a picture (`width` x `height` pixels `rgba`) over `region`:
// inside it, disjoint, holding every pixel a visible pixel lies within reach of, and opaque only
// where every pixel within reach is.
void expectPatchesCoverSampling(const TextureCoverage& coverage, const std::vector<uint8_t>& rgba,
                                int width, int height, const Rect& region, const char* name) {
    std::vector<TextureCoverage::Patch> patches;
    coverage.getPatches(region, patches);
    const int reach = TextureCoverage::kSampleReach;
    auto alphaAt = [&](int x, int y) { return rgba[static_cast<size_t>((y * width + x) * 4) + 3]; };
    // Whether `test` holds for some pixel in the square of `reach` pixels around (x, y). The
    // square is cut at the picture's borders, so positions outside the picture count neither as
    // visible nor as transparent.
    auto nearby = [&](int x, int y, auto test) {
        for (int ny = std::max(0, y - reach); ny <= std::min(height - 1, y + reach); ++ny) {
            for (int nx = std::max(0, x - reach); nx <= std::min(width - 1, x + reach); ++nx) {
                if (test(nx, ny))
                    return true;
            }
        }
        return false;
    };
    for (size_t i = 0; i < patches.size(); ++i) {
        // A rectangle equals its intersection with the region exactly when it lies inside it.
        EXPECT_EQ(patches[i].texels.intersection(region), patches[i].texels) << name;
        for (size_t j = i + 1; j < patches.size(); ++j) {
            const Rect overlap = patches[i].texels.intersection(patches[j].texels);
            // Compared by area, so patches may share an edge but no pixel. An overlap would have
            // its pixels drawn twice, which shows wherever they are translucent.
            EXPECT_EQ(overlap.size.width * overlap.size.height, 0.f)
                << name << " " << i << "/" << j;
        }
    }
    for (int y = static_cast<int>(region.minY()); y < static_cast<int>(region.maxY()); ++y) {
        for (int x = static_cast<int>(region.minX()); x < static_cast<int>(region.maxX()); ++x) {
            // The pixel's centre is tested, since its corner could lie on the shared edge of two
            // patches. As the patches are disjoint, the first match is the one that holds it.
            const auto holder = std::find_if(patches.begin(), patches.end(), [&](const auto& p) {
                return p.texels.containsPoint(Vec2(x + 0.5f, y + 0.5f));
            });
            // Any channel other than zero counts, not just alpha: premultiplied colour with zero
            // alpha still adds light when it is blended.
            const bool reachesVisible = nearby(x, y, [&](int nx, int ny) {
                const uint8_t* p = &rgba[static_cast<size_t>((ny * width + nx) * 4)];
                return (p[0] | p[1] | p[2] | p[3]) != 0;
            });
            // Checked in one direction only: a patch may also hold pixels that reach nothing
            // visible, which leaves the coverage free to work in coarse cells.
            if (reachesVisible) {
                ASSERT_NE(holder, patches.end()) << name << " pixel " << x << "," << y;
            }
            // Opaque patches are held to the stricter rule, because one translucent pixel within
            // reach can make a filtered sample translucent.
            if (holder != patches.end() && holder->opaque) {
                ASSERT_FALSE(nearby(x, y, [&](int nx, int ny) { return alphaAt(nx, ny) != 255; }))
                    << name << " pixel " << x << "," << y;
            }
        }
    }
}

// The opaque rectangles `coverage` gives over `region`: inside it, disjoint, and only where
// every pixel within reach is opaque.
void expectOpaqueRectsOnlyOpaque(const TextureCoverage& coverage, const std::vector<uint8_t>& rgba,
                                 int width, int height, const Rect& region, const char* name) {
    std::vector<Rect> rects;
    coverage.getOpaqueRects(region, rects);
    const int reach = TextureCoverage::kSampleReach;
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].intersection(region), rects[i]) << name;
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_EQ(rects[i].intersection(rects[j]).area(), 0.f) << name << " " << i << "/" << j;
        // The rectangle is grown by the reach on each side and cut at the picture. Its far edges
        // are exclusive, so the last column examined is maxX + reach - 1.
        const int left = std::max(0, static_cast<int>(rects[i].minX()) - reach);
        const int right = std::min(width, static_cast<int>(rects[i].maxX()) + reach);
        const int top = std::max(0, static_cast<int>(rects[i].minY()) - reach);
        const int bottom = std::min(height, static_cast<int>(rects[i].maxY()) + reach);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                ASSERT_EQ(rgba[static_cast<size_t>((y * width + x) * 4) + 3], 255)
                    << name << " rect " << i << " reaches pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(TextureTest, PatchesHoldEveryPixelASampleCanReadAndMarkOnlyOpaqueOnes) {
    // 160 x 200 pictures: each case says what pixel (x, y) from the top holds.
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing. They can still name the colours since those have static storage.
        Color4B (*pixel)(int x, int y);
        // Bounds on the number of patches over the whole picture. The sampling checks alone would
        // also pass for one patch per pixel, or for a single patch over everything.
        size_t fewestPatches, mostPatches;
        bool anyOpaque;
    };
    static constexpr Color4B kClear{0, 0, 0, 0}, kOpaque{90, 40, 200, 255}, kFaint{3, 0, 0, 30};
    // The specks sit at x 7, 57, 107, 157 and y 11, 101, 191, which makes 12 and explains that
    // case's upper bound. The lone opaque pixel has faint neighbours within reach, so its picture
    // gives one patch that is not opaque.
    const Case cases[] = {
        {"all clear", [](int, int) { return kClear; }, 0, 0, false},
        {"all opaque", [](int, int) { return kOpaque; }, 1, 1, true},
        {"opaque block off the cell grid",
         [](int x, int y) { return x >= 37 && x < 117 && y >= 21 && y < 170 ? kOpaque : kClear; },
         3, 12, true},
        {"opaque round a clear hole",
         [](int x, int y) { return x >= 40 && x < 120 && y >= 60 && y < 136 ? kClear : kOpaque; },
         4, 20, true},
        {"faint specks far apart",
         [](int x, int y) { return x % 50 == 7 && y % 90 == 11 ? kFaint : kClear; }, 3, 12, false},
        {"one opaque pixel in a faint wash",
         [](int x, int y) { return x == 70 && y == 70 ? kOpaque : kFaint; }, 1, 1, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 160; ++x) {
                const Color4B p = c.pixel(x, y);
                rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
            }
        }
        const TextureCoverage coverage(rgba.data(), 160, 200);
        // The second region starts and ends at odd places, so patches must be cut to it rather
        // than handed out as whole cells.
        for (const Rect& region : {Rect(0, 0, 160, 200), Rect(13, 7, 101, 150)}) {
            expectPatchesCoverSampling(coverage, rgba, 160, 200, region, c.name);
            expectOpaqueRectsOnlyOpaque(coverage, rgba, 160, 200, region, c.name);
        }
        std::vector<TextureCoverage::Patch> patches;
        coverage.getPatches(Rect(0, 0, 160, 200), patches);
        EXPECT_GE(patches.size(), c.fewestPatches) << c.name;
        EXPECT_LE(patches.size(), c.mostPatches) << c.name;
        EXPECT_EQ(
            std::any_of(patches.begin(), patches.end(), [](const auto& p) { return p.opaque; }),
            c.anyOpaque)
            << c.name;
        std::vector<Rect> opaque;
        coverage.getOpaqueRects(Rect(0, 0, 160, 200), opaque);
        // Both queries must agree on whether anything opaque exists, as they describe the same
        // picture.
        EXPECT_EQ(!opaque.empty(), c.anyOpaque) << c.name;
    }

    std::vector<TextureCoverage::Patch> patches;
    // Built from a size alone, the coverage knows nothing of the pixels. It must then give the
    // whole region as one patch that is not opaque, so that nothing is left out and nothing is
    // taken for solid.
    TextureCoverage(160, 200).getPatches(Rect(5, 6, 7, 8), patches);
    ASSERT_EQ(patches.size(), 1u) << "unknown content";
    EXPECT_EQ(patches[0].texels, Rect(5, 6, 7, 8));
    EXPECT_FALSE(patches[0].opaque);
    std::vector<Rect> opaque;
    TextureCoverage(160, 200).getOpaqueRects(Rect(5, 6, 7, 8), opaque);
    EXPECT_TRUE(opaque.empty()) << "unknown content";
}

// A canvas's coverage starts clear or read back, then takes in drawing box by box: whatever
// the drawing put inside its box, the patches still hold every pixel a sample can read.
TEST_F(TextureTest, DrawnBoxesKeepPatchesTrueToWhateverWasDrawnInThem) {
    struct Case {
        const char* name;
        bool startsOpaque;
        Rect drawn;
        // The colour that really lands in the box. The coverage is never told it, so it must be
        // right for any of them.
        Color4B painted;
    };
    static constexpr Color4B kClear{0, 0, 0, 0}, kOpaque{90, 40, 200, 255}, kFaint{3, 0, 0, 30};
    // The holes and washes come in pairs on both sides of a cell edge, at columns 14 and 17 and
    // rows 62 and 65. A sample reads across such an edge, so a drawing in one cell must also end
    // the opaqueness of a neighbour within reach.
    const Case cases[] = {
        {"nothing drawn on a clear canvas", false, Rect(), kOpaque},
        {"a faint speck on a clear canvas", false, Rect(20, 70, 1, 1), kFaint},
        {"an opaque block across cell edges", false, Rect(14, 60, 40, 10), kOpaque},
        {"a box reaching off the canvas", false, Rect(150, 190, 30, 30), kOpaque},
        {"a clear hole before a column edge in opaque", true, Rect(14, 10, 1, 1), kClear},
        {"a clear hole past a column edge in opaque", true, Rect(17, 10, 1, 1), kClear},
        {"a faint wash before a row edge in opaque", true, Rect(40, 62, 2, 1), kFaint},
        {"a faint wash past a row edge in opaque", true, Rect(40, 65, 2, 2), kFaint},
        {"a box wholly off the canvas", true, Rect(170, 0, 10, 10), kClear},
    };
    const Rect canvas(0, 0, 160, 200);
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 160 * 200; ++i) {
            const Color4B p = c.startsOpaque ? kOpaque : kClear;
            rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
        }
        // clear() gives a coverage known to hold nothing visible. The constructor taking only a
        // size means unknown content instead, and would give a patch even where nothing was drawn.
        TextureCoverage coverage = c.startsOpaque ? TextureCoverage(rgba.data(), 160, 200)
                                                  : TextureCoverage::clear(160, 200);
        coverage.markDrawn(c.drawn);
        // The reference picture takes only the part on the canvas: the box at (150, 190) of 30 x
        // 30 paints 10 x 10 pixels, and the one at x 170 paints none. The coverage got the uncut
        // box and has to do the same.
        const Rect painted = c.drawn.intersection(canvas);
        for (int y = static_cast<int>(painted.minY()); y < static_cast<int>(painted.maxY()); ++y) {
            for (int x = static_cast<int>(painted.minX()); x < static_cast<int>(painted.maxX());
                 ++x) {
                uint8_t* p = &rgba[static_cast<size_t>((y * 160 + x) * 4)];
                p[0] = c.painted.r, p[1] = c.painted.g, p[2] = c.painted.b, p[3] = c.painted.a;
            }
        }
        for (const Rect& region : {canvas, Rect(13, 7, 101, 150)})
            expectPatchesCoverSampling(coverage, rgba, 160, 200, region, c.name);
        std::vector<TextureCoverage::Patch> patches;
        coverage.getPatches(canvas, patches);
        if (c.startsOpaque) {
            // Without this, a coverage that gave up all opaqueness at the first drawing would pass
            // the sampling checks.
            EXPECT_TRUE(
                std::any_of(patches.begin(), patches.end(), [](const auto& p) { return p.opaque; }))
                << c.name << ": the cells out of the drawing's reach stay opaque";
        } else {
            // On a clear canvas the visible rectangle must match the drawn box to the pixel,
            // without rounding out to cells, and stay empty when nothing was drawn.
            EXPECT_EQ(coverage.getVisibleRect(), painted) << c.name;
        }
    }
}

TEST_F(TextureTest, MipmapsNeedPowerOfTwoSizes) {
    Texture2D* powerOfTwo = Texture2D::createWithData(nullptr, 16, 8, true);
    // One side that is not a power of two, 12, is enough for the refusal although 8 is one.
    Texture2D* odd = Texture2D::createWithData(nullptr, 12, 8, true);
    ASSERT_TRUE(powerOfTwo && odd);
    EXPECT_TRUE(powerOfTwo->generateMipmap());

    LogCapture logs;
    EXPECT_FALSE(odd->generateMipmap());
    EXPECT_TRUE(logs.contains("not a power of two"));
    // The refusal must come without a GL error left pending, which a later glGetError would report
    // as if it came from its own call.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
