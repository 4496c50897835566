// Shared pieces of the interface tests: a world with a scripted pointer polled at the start
// of every frame, builders for canvases and elements, and a component that records the
// pointer events it receives.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace glm {
inline void PrintTo(const vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
} // namespace glm

namespace uitest {

using namespace engine;

// Appends "<object>.<Event>" for every pointer event; `throwOn` names an event to fail in.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerClickHandler {
    PP_COMPONENT(PointerRecorder, Component)

    static std::vector<std::string>* journal;
    std::string throwOn;
    PointerEventData last;                            // of the last event
    std::map<std::string, PointerEventData> received; // of the last event of each kind

    void OnPointerDown(const PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("Up", e); }
    void OnPointerEnter(const PointerEventData& e) override { Note("Enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Note("Exit", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("Click", e); }

private:
    void Note(const std::string& event, const PointerEventData& e);
};

class UiTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    UiTest();
    ~UiTest() override;

    // A canvas scaled from 1080x1920, matched to the height (an object with a rect transform,
    // a scaler and the canvas).
    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
    // An element with a rect transform whose anchors meet at `anchor`.
    RectTransform* MakeElement(const std::string& name, Transform* parent, Vector2 anchor,
                               Vector2 position, Vector2 size);
    // An element with an image (a raycast target) and a pointer recorder.
    PointerRecorder* MakeTarget(const std::string& name, Transform* parent, Vector2 position,
                                Vector2 size);

    // Frames of the world; frame k polls the input script at k / 60 s.
    void Step(int frames = 1);
    // Queues a pointer event for the next frame.
    void Pointer(InputEventType type, Vector2 position);
    void Tap(Vector2 position); // down in one frame, up in the next (two frames)

    World world_;
    ScriptedInput script_;
    std::vector<std::string> journal_;
};

} // namespace uitest
