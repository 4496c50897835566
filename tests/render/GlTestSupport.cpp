/*
 * Reads back the last drawn frame and judges its colours with tolerances. Tests take a frame,
 * average a small patch of it so that one stray pixel counts for little, and pass the mean to a
 * comparison whose failure message prints the colours. One comparison is absolute per channel; the
 * other first scales both colours by their strongest channel and then reuses the absolute one.
 */
#include "GlTestSupport.h"

#include "engine/render/RenderSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace rendertest {

Texture2D GlTest::Frame(World& world) {
    Texture2D pixels(1, 1);
    EXPECT_TRUE(world.GetService<RenderSystem>().ReadPixels(pixels));
    return pixels;
}

Color Mean(const Texture2D& pixels, int x, int y, int n) {
    Color sum(0, 0, 0, 0);
    for (int dy = -n; dy <= n; ++dy)
        for (int dx = -n; dx <= n; ++dx) sum = sum + pixels.GetPixel(x + dx, y + dy);
    return sum * (1.0f / float((2 * n + 1) * (2 * n + 1)));
}

namespace {
std::string Text(const Color& c) { return fmt::format("({:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b); }
} // namespace

::testing::AssertionResult ColorNear(const Color& a, const Color& e, float tolerance) {
    // Alpha is left out of the comparison, so tests that care about it check it themselves.
    const bool near = std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
                      std::abs(a.b - e.b) <= tolerance;
    if (near) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Text(a) << " is not " << Text(e);
}

::testing::AssertionResult LooksLike(const Color& a, const Color& albedo, float tolerance) {
    // Dividing by the strongest channel removes brightness: (0.4, 0.2, 0.1) and (0.8, 0.4, 0.2)
    // both become (1, 0.5, 0.25). `albedo` needs a channel above zero.
    const float am = std::max({a.r, a.g, a.b}), em = std::max({albedo.r, albedo.g, albedo.b});
    if (am < 0.1f) return ::testing::AssertionFailure() << Text(a) << " is too dark to tell";
    const Color ratio(a.r / am, a.g / am, a.b / am), expected(albedo.r / em, albedo.g / em, albedo.b / em);
    if (ColorNear(ratio, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Text(a) << " does not look like " << Text(albedo) << " (ratios "
                                         << Text(ratio) << " vs " << Text(expected) << ")";
}

} // namespace rendertest
