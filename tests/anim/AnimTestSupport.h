// Shared pieces of the animation tests: a fixture with its own content folder and world, and
// a component that receives animated colours.
#pragma once

#include "engine/core/AnimatedColorTarget.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace animtest {

using namespace engine;

// Keeps the colours a clip sets, per property name.
class ColorProbe : public Component, public AnimatedColorTarget {
    PP_COMPONENT(ColorProbe, Component)

    struct Entry {
        std::string property;
        Color color;
    };
    std::vector<Entry> colors;
    int sets = 0;

    Color GetAnimatedColor(std::string_view property) const override;
    void SetAnimatedColor(std::string_view property, const Color& color) override;
};

// A fresh world and an empty content folder per test, with the module registered.
class AnimContentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file under the content folder, making its folders.
    void Write(const std::string& path, const std::string& text);
    // Loads an asset through Assets; fails the test on an error.
    template <class T> std::shared_ptr<T> Load(const std::string& path);

    World world;
    std::filesystem::path root;
};

std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path);

template <class T> std::shared_ptr<T> AnimContentTest::Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadAsset(typeid(T), path));
}

} // namespace animtest
