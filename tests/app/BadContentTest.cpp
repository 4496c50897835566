// Content the game cannot use, one fault per case in a copy of the repository's content: the
// content check names it and exits 1, and the game run exits 1 with the same message instead
// of aborting or waiting for ever.
#include "PeelplateRun.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

using apptest::Outcome;
using apptest::Peelplate;
using apptest::ReadText;

// Replaces the first `from` in the file by `to`; fails the test when it is not there.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadText(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Removes every component of `type` from a scene file.
void RemoveComponent(const fs::path& file, const std::string& type) {
    nlohmann::json scene = nlohmann::json::parse(ReadText(file));
    for (auto& object : scene["objects"])
        if (object.contains("components"))
            object["components"].erase(std::remove_if(object["components"].begin(), object["components"].end(),
                                                      [&](const nlohmann::json& c) { return c["type"] == type; }),
                                       object["components"].end());
    std::ofstream(file, std::ios::trunc) << scene.dump(1);
}

void Put32(std::string& bytes, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(char((v >> shift) & 0xff));
}

// A small PNG whose header declares 63774x864 pixels (385 MB once decoded).
std::string OversizedPng() {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    Put32(bytes, 13);
    bytes += "IHDR";
    Put32(bytes, 63774);
    Put32(bytes, 864);
    bytes += std::string("\x08\x06\x00\x00\x00", 5);
    Put32(bytes, 0); // checksum
    bytes += std::string(13 * 1024, '\0');
    return bytes;
}

struct BadContentCase {
    const char* name;
    std::function<void(const fs::path& content)> spoil;
    const char* message; // in the content check's output and in the game's
};

const BadContentCase CASES[] = {
    {"NumberBeyondDoubleRange",
     [](const fs::path& c) { Replace(c / "scenes/boot.json", "\"fieldOfView\": 40", "\"fieldOfView\": 1e400"); },
     "scenes/boot.json: not valid JSON"},
    {"NanWhereANumberMustBe",
     [](const fs::path& c) { Replace(c / "scenes/boot.json", "\"fieldOfView\": 40", "\"fieldOfView\": \"nan\""); },
     R"(scenes/boot.json: object "camera", component Camera, field "fieldOfView": expected a number, got "nan")"},
    {"FloatBeyondFloatRange",
     [](const fs::path& c) { Replace(c / "scenes/boot.json", "\"fieldOfView\": 40", "\"fieldOfView\": 1e39"); },
     R"(field "fieldOfView": number beyond the range of the field)"},
    {"UnknownEnumerationValue",
     [](const fs::path& c) { Replace(c / "scenes/boot.json", "\"clearFlags\": 2", "\"clearFlags\": 7"); },
     R"(field "clearFlags": 7 is not a value of CameraClearFlags)"},
    {"MissingLevelDriver", [](const fs::path& c) { RemoveComponent(c / "scenes/level1.json", "LevelManager"); },
     "scenes/level1.json: the level scene has no LevelManager (the level driver)"},
    {"MissingGameManager", [](const fs::path& c) { RemoveComponent(c / "scenes/boot.json", "GameManager"); },
     "scenes/boot.json: the boot scene has no GameManager"},
    {"MissingSdkResource", [](const fs::path& c) { fs::remove(c / "resources/TobrinSDK.json"); },
     R"(missing template "resources/TobrinSDK.json")"},
    {"BrokenConfiguration",
     [](const fs::path& c) { std::ofstream(c / "config/app.json", std::ios::trunc) << "{\"identifier\": "; },
     "config/app.json: [json.exception.parse_error"},
    {"ConfigurationFieldOfTheWrongKind",
     [](const fs::path& c) { Replace(c / "config/app.json", "\"productName\": \"Peel & Plate\"", "\"productName\": 7"); },
     R"(config/app.json: field "productName": expected a non-empty text, got 7)"},
    {"OversizedImage",
     [](const fs::path& c) {
         fs::remove(c / "textures/countertop.png");
         std::ofstream(c / "textures/countertop.png", std::ios::binary) << OversizedPng();
     },
     "countertop.png: 63774x864 pixels; images may be at most 4096 pixels a side"},
};

class BadContentTest : public ::testing::TestWithParam<BadContentCase> {
protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("pp-bad-content-" + std::to_string(getpid()) + "-" + GetParam().name);
        fs::remove_all(scratch);
        fs::create_directories(scratch / "data");
        fs::copy(PP_REPOSITORY_CONTENT_DIR, scratch / "content", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(scratch); }

    std::string Folders() const {
        return "--content " + (scratch / "content").string() + " --data " + (scratch / "data").string();
    }

    fs::path scratch;
};

TEST_P(BadContentTest, TheCheckNamesItAndTheGameStopsWithTheSameMessage) {
    GetParam().spoil(scratch / "content");
    if (HasFailure()) return;

    const Outcome check = Peelplate("--check-content " + Folders());
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_THAT(check.output, HasSubstr(GetParam().message));

    // Enough frames for the first level to load (a second or so); a game that waits would
    // run them all and exit 0.
    const Outcome game = Peelplate("--headless --frames 900 --seed 1 " + Folders());
    EXPECT_EQ(game.exitCode, 1) << game.output;
    EXPECT_THAT(game.output, HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadContentTest, ::testing::ValuesIn(CASES),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
