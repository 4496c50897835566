// The render quality a GL backend picks: low only in a window on a software rasteriser unless
// asked, samples never beyond what the context allows.
#include "engine/render/RenderQuality.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(RenderQualityTest, SoftwareRasterisersAreKnownByTheirNames) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Mali-G78", false},
        {"Adreno (TM) 650", false},
        {"", false},
    };
    // The longer strings show that a name is recognised within the text around it, such as a
    // version or a vendor.
    for (const Case& c : cases) EXPECT_EQ(IsSoftwareRasteriser(c.renderer), c.software) << c.renderer;
}

TEST(RenderQualityTest, TheLevelFollowsTheRequestTheTargetAndTheRenderer) {
    struct Case {
        RenderQualityLevel requested;
        bool window;
        const char* renderer;
        int maxSamples;
        // Expected results: samples per pixel, shadow map size, shadow taps, and how many frames
        // apart a moving caster's shadow is redrawn.
        int samples, mapSize, taps, interval;
    };
    // Automatic drops to the low settings only when a window and a software rasteriser come
    // together; the same rasteriser offscreen keeps 4 samples and 16 taps. An explicit request
    // overrides both. High wants 4 samples but takes no more than the maximum: 8 gives 4, 2 gives
    // 2, and 0 still gives 1.
    const Case cases[] = {
        {RenderQualityLevel::Automatic, true, "llvmpipe (LLVM 15.0.6, 256 bits)", 8, 1, 1024, 4, 2},
        {RenderQualityLevel::Automatic, false, "llvmpipe (LLVM 15.0.6, 256 bits)", 8, 4, 1024, 16, 1},
        {RenderQualityLevel::Automatic, true, "Mali-G78", 4, 4, 1024, 16, 1},
        {RenderQualityLevel::High, true, "llvmpipe", 8, 4, 1024, 16, 1},
        {RenderQualityLevel::Low, true, "Mali-G78", 4, 1, 1024, 4, 2},
        {RenderQualityLevel::High, true, "Mali-G78", 2, 2, 1024, 16, 1},
        {RenderQualityLevel::High, true, "Mali-G78", 0, 1, 1024, 16, 1},
    };
    for (const Case& c : cases) {
        const RenderQuality q = ChooseRenderQuality(c.requested, c.window, c.renderer, c.maxSamples);
        // The trace names the row in a failure message, since all rows share the same four checks.
        SCOPED_TRACE(testing::Message() << c.renderer << (c.window ? " window" : " offscreen") << " max "
                                        << c.maxSamples);
        EXPECT_EQ(q.samples, c.samples);
        EXPECT_EQ(q.shadowMapSize, c.mapSize);
        EXPECT_EQ(q.shadowTaps, c.taps);
        EXPECT_EQ(q.shadowInterval, c.interval);
    }
}

TEST(RenderQualityTest, LevelsAreNamedAutoLowAndHigh) {
    EXPECT_EQ(RenderQualityLevelNamed("auto"), RenderQualityLevel::Automatic);
    EXPECT_EQ(RenderQualityLevelNamed("low"), RenderQualityLevel::Low);
    EXPECT_EQ(RenderQualityLevelNamed("high"), RenderQualityLevel::High);
    // An unknown name yields no level rather than falling back to automatic, and case matters:
    // "high" is accepted but "High" is not.
    EXPECT_FALSE(RenderQualityLevelNamed("ultra"));
    EXPECT_FALSE(RenderQualityLevelNamed("High"));
}

} // namespace
