/*
 * Builds the world the interface tests run in and feeds it pointer events. Pointer stamps an event
 * into the script, Step advances the world, and the hook on the input phase polls the script, so
 * an event takes effect only once a frame is stepped. Input, Screen and the recorder's journal are
 * global, so only one fixture may be alive at a time.
 */
#include "UiTestSupport.h"

#include "engine/core/FieldCodec.h"

#include <stdexcept>

namespace uitest {

PP_DEFINE_TYPE(PointerRecorder)

std::vector<std::string>* PointerRecorder::journal = nullptr;

// Records first and throws last, so an event whose handler fails is still in the journal.
void PointerRecorder::Note(const std::string& event, const PointerEventData& e) {
    last = e;
    received[event] = e;
    if (journal) journal->push_back(name() + "." + event);
    if (event == throwOn) throw std::runtime_error("recorder failed on purpose");
}

UiTest::UiTest() {
    Screen::Set(1080, 1920);
    Input::Reset();
    Input::SetSource(&script_);
    PointerRecorder::journal = &journal_;
    world_.AddHook(FramePhase::Input, [this] { Input::Poll(world_.time().realtimeSinceStartup); });
}

// Runs before the members are destroyed, so the global journal pointer is cleared while the vector
// it points to still exists.
UiTest::~UiTest() {
    PointerRecorder::journal = nullptr;
    Input::Reset();
    Screen::Reset();
}

Canvas* UiTest::MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = world_.CreateGameObject(name);
    go->AddComponent<RectTransform>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 1.0f;
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

RectTransform* UiTest::MakeElement(const std::string& name, Transform* parent, Vector2 anchor,
                                   Vector2 position, Vector2 size) {
    GameObject* go = world_.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    // The position is relative to the anchors, so it is set after them.
    rt->SetAnchoredPosition(position);
    return rt;
}

PointerRecorder* UiTest::MakeTarget(const std::string& name, Transform* parent, Vector2 position,
                                    Vector2 size) {
    RectTransform* rt = MakeElement(name, parent, {0.5f, 0.5f}, position, size);
    // The image gives the pointer something to hit; the recorder has no shape of its own.
    rt->gameObject()->AddComponent<Image>();
    return rt->gameObject()->AddComponent<PointerRecorder>();
}

void UiTest::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        world_.Step(FRAME);
}

void UiTest::Pointer(InputEventType type, Vector2 position) {
    // Halfway into the next frame, so the next Poll delivers it.
    script_.Add(
        InputEvent::Pointer(world_.time().realtimeSinceStartup + FRAME * 0.5, type, position));
}

void UiTest::Tap(Vector2 position) {
    Pointer(InputEventType::PointerDown, position);
    Step();
    Pointer(InputEventType::PointerUp, position);
    Step();
}

} // namespace uitest
