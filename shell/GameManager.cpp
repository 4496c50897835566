// The surviving game manager: progress, scene mapping, coins and the start of the game.
#include "shell/GameManager.h"

#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/FrameGate.h"
#include "engine/prefs/Prefs.h"
#include "tobrinsdk/Tobrin.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace {

// The stored entry under `key` as the player would read it, for a warning.
std::string StoredText(const std::string& key) {
    switch (*engine::Prefs::KindOf(key)) {
    case engine::PrefKind::Int: return std::to_string(engine::Prefs::GetInt(key));
    case engine::PrefKind::Float: return fmt::format("{} (a float)", engine::Prefs::GetFloat(key));
    case engine::PrefKind::String: return fmt::format("\"{}\" (a text)", engine::Prefs::GetString(key));
    }
    return "?";
}

// The stored whole number under `key` when it is at least `minimum`; otherwise `fallback`,
// with a warning: an unusable entry is corrupt, and the game goes on from the initial value.
int StoredAtLeast(const std::string& key, int minimum, int fallback, const char* what) {
    if (!engine::Prefs::HasKey(key)) return fallback;
    if (engine::Prefs::KindOf(key) == engine::PrefKind::Int && engine::Prefs::GetInt(key) >= minimum)
        return engine::Prefs::GetInt(key);
    engine::Log::Warning("The stored \"{0}\" is {1}, not {2}; using {3}", key, StoredText(key), what, fallback);
    return fallback;
}

// How long the splash waits at most for the first level's preload: a loader stuck on a bad
// disk must not keep the game from starting (the load then does the rest itself).
constexpr double FIRST_LEVEL_WAIT_SECONDS = 3.0;

bool FirstLevelPrepared() {
    return engine::Assets::PreloadsPending() == 0;
}

std::string LateWarning() {
    return fmt::format("The first level was not prepared within {0} s; loading it anyway", FIRST_LEVEL_WAIT_SECONDS);
}

// Hands the stored settings to the writer now: what the level end changed must be on disk
// before the outside services are told of it, and the services' outbox writes through the
// same writer, in order, after it.
void FlushNow() {
    engine::Prefs::FlushInBackground();
}

} // namespace

PP_DEFINE_TYPE(GameManager)

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    t.Field<&GameManager::targetFPS>("targetFPS")
        .Field<&GameManager::customLevel>("customLevel")
        .Field<&GameManager::currentLevel>("currentLevel")
        .Field<&GameManager::numberOfLevel>("numberOfLevel")
        .Field<&GameManager::nonLevelScenes>("nonLevelScenes")
        .Field<&GameManager::LEVEL>("LEVEL")
        .Field<&GameManager::COIN_PrefKey>("COIN_PrefKey")
        .Field<&GameManager::startingCoin>("startingCoin")
        .Field<&GameManager::coinAmount>("coinAmount");
}

void GameManager::Awake() {
    if (Instance && Instance.get() != this) {
        // Entering the boot scene again: the first manager keeps its state.
        engine::DestroyImmediate(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    coinAmount = StoredAtLeast(COIN_PrefKey, 0, std::max(startingCoin, 0), "a coin balance");
    if (!customLevel) currentLevel = GetCurrentLevel();
    engine::Application::SetTargetFrameRate(targetFPS);
    // The first level's textures and meshes are prepared while the splash is up.
    engine::Assets::PreloadBuildScene(SceneToLoad());
    // Headless, the boot takes only a few fast frames: the loop holds once, between two of them,
    // until the preload is done. Always at this frame, so that the frames run do not depend on
    // how fast the loader thread was.
    engine::FrameGate& gate = engine::World::Current().GetService<engine::FrameGate>();
    if (!gate.realTime()) gate.HoldUntil(FirstLevelPrepared, FIRST_LEVEL_WAIT_SECONDS, LateWarning());
}

void GameManager::Start() {
    StartRoutine(StartGame());
}

engine::Routine GameManager::StartGame() {
    while (!SdkReady())
        co_await engine::NextFrame();
    // In a window the splash stays up while the loader thread prepares the first level, so
    // that its load frame finds the textures decoded and the scene parsed. (A headless run
    // held its loop for it at the start instead.)
    if (engine::World::Current().GetService<engine::FrameGate>().realTime()) {
        const double start = engine::Time::realtimeSinceStartupAsDouble();
        while (!FirstLevelPrepared()) {
            if (engine::Time::realtimeSinceStartupAsDouble() - start >= FIRST_LEVEL_WAIT_SECONDS) {
                engine::Log::Warning(LateWarning());
                break;
            }
            co_await engine::NextFrame();
        }
    }
    engine::Log::Info("Game Started");
    engine::SceneManager::LoadScene(SceneToLoad());
    if (reportGameStart) reportGameStart();
}

bool GameManager::SdkReady() {
    return sdkReady ? sdkReady() : TobrinSDK::Tobrin::IsReady();
}

int GameManager::SceneToLoad() const { return SceneForLevel(currentLevel); }

int GameManager::NextSceneToLoad() const { return SceneForLevel(std::int64_t(currentLevel) + 1); }

int GameManager::SceneForLevel(std::int64_t level) const {
    int levels = numberOfLevel;
    if (levels < 1) {
        // Bad content; a remainder by zero would end the program.
        engine::Log::Error("GameManager: numberOfLevel must be at least 1, not {0}", levels);
        levels = 1;
    }
    // C++'s remainder takes the dividend's sign, as the mapping wants.
    return int((level - 1) % levels) + nonLevelScenes;
}

int GameManager::GetCurrentLevel() const {
    return StoredAtLeast(LEVEL, 1, 1, "a level number");
}

void GameManager::IncreaseLevel() {
    // The count stops at the largest number it can hold.
    if (currentLevel < std::numeric_limits<std::int32_t>::max()) currentLevel += 1;
    engine::Prefs::SetInt(LEVEL, currentLevel);
    FlushNow();
}

void GameManager::AddCoin(int addition) {
    if (showCoinAddition) showCoinAddition(coinAmount, addition);
    const long long sum = static_cast<long long>(coinAmount) + addition;
    coinAmount = static_cast<std::int32_t>(std::clamp<long long>(sum, 0, std::numeric_limits<std::int32_t>::max()));
    engine::Prefs::SetInt(COIN_PrefKey, coinAmount);
    FlushNow();
}

void GameManager::ResetForTests() {
    Instance = nullptr;
    sdkReady = nullptr;
    reportGameStart = nullptr;
    showCoinAddition = nullptr;
}
