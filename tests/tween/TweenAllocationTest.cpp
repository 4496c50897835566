// Advancing tweens and delayed calls allocates nothing once their records exist: counted by
// replacing the global allocation functions of this test program.
#include "TweenTestSupport.h"

#include <cstdlib>
#include <new>

namespace {
int g_allocations = 0;
bool g_counting = false;
} // namespace

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace tweentest;

namespace {

TEST_F(TweenTest, AdvancingAllocatesNothingPerFrame) {
    Probe* probe = object->AddComponent<Probe>();
    Tween::Move(transform, {8.0f, 0.0f, 0.0f}, 1.0f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::OutBounce);
    Tween::Rotate(transform, Vector3(0.0f, 90.0f, 0.0f), 1.0f).SetLoops(-1);
    Tween::To<Color>(
        probe, [probe] { return probe->tint; }, [probe](const Color& c) { probe->tint = c; },
        Color::White(), 0.5f)
        .SetLoops(-1, LoopType::Yoyo)
        .OnUpdate([] {});
    Tween::RepeatingCall(object, 0.25f, 0.25f, [] {});
    Frames(2); // the records join the frame's list

    g_allocations = 0;
    g_counting = true;
    Frames(100);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
}

} // namespace
