// One offscreen GL ES 3 renderer for a whole test program (starting Mesa takes a while), and
// pixel helpers for probing what it drew.
#pragma once

#include "engine/platform/FrameLoop.h"
#include "engine/platform/Video.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rendertest {

using namespace engine;

class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (video_) return;
        VideoOptions options;
        options.offscreen = true;
        options.width = 1080;
        options.height = 1920;
        std::string error;
        video_ = Video::Open(options, error);
        ASSERT_TRUE(video_) << error;
    }
    static Video& video() { return *video_; }

    // The last frame's pixels.
    static Texture2D Frame(World& world);

private:
    static inline std::unique_ptr<Video> video_;
};

// The mean colour of the (2n+1)^2 pixels around (x, y).
Color Mean(const Texture2D& pixels, int x, int y, int n = 2);
::testing::AssertionResult ColorNear(const Color& actual, const Color& expected, float tolerance);
// Same hue and saturation as `albedo` under a near-white light: the channels' ratios to the
// strongest one match.
::testing::AssertionResult LooksLike(const Color& actual, const Color& albedo, float tolerance = 0.1f);

} // namespace rendertest
