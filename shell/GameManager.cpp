// The surviving game manager: progress, scene mapping, coins and the start of the game.
#include "shell/GameManager.h"

#include "engine/core/Application.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "tobrinsdk/Tobrin.h"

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
    coinAmount = engine::Prefs::GetInt(COIN_PrefKey, startingCoin);
    if (!customLevel) currentLevel = GetCurrentLevel();
    engine::Application::SetTargetFrameRate(targetFPS);
}

void GameManager::Start() {
    StartRoutine(StartGame());
}

engine::Routine GameManager::StartGame() {
    while (!SdkReady())
        co_await engine::NextFrame();
    engine::Log::Info("Game Started");
    engine::SceneManager::LoadScene(SceneToLoad());
    if (reportGameStart) reportGameStart();
}

bool GameManager::SdkReady() {
    return sdkReady ? sdkReady() : TobrinSDK::Tobrin::IsReady();
}

int GameManager::SceneToLoad() const {
    int levels = numberOfLevel;
    if (levels < 1) {
        // Bad content; a remainder by zero would end the program.
        engine::Log::Error("GameManager: numberOfLevel must be at least 1, not {0}", levels);
        levels = 1;
    }
    // C++'s remainder takes the dividend's sign, as the mapping wants.
    return (currentLevel - 1) % levels + nonLevelScenes;
}

int GameManager::GetCurrentLevel() const {
    return engine::Prefs::HasKey(LEVEL) ? engine::Prefs::GetInt(LEVEL) : 1;
}

void GameManager::IncreaseLevel() {
    currentLevel += 1;
    engine::Prefs::SetInt(LEVEL, currentLevel);
}

void GameManager::AddCoin(int addition) {
    if (showCoinAddition) showCoinAddition(coinAmount, addition);
    coinAmount += addition;
    engine::Prefs::SetInt(COIN_PrefKey, coinAmount);
}

void GameManager::ResetForTests() {
    Instance = nullptr;
    sdkReady = nullptr;
    reportGameStart = nullptr;
    showCoinAddition = nullptr;
}
