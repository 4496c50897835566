// MySDKManager: the level events of the game, each written to the log (the level with at
// least two digits) and reported to the publisher's analytics SDK with attempt 0 and no
// score; and the game start report.
#pragma once

class MySDKManager {
public:
    MySDKManager() = delete;

    static constexpr const char* levelKey = "level";   // no step reads it
    static constexpr const char* worldKey = "world01"; // no step reads it

    // Reports the game start and hides the SDK's debugging overlay. Called once, right after
    // the game manager has asked for the first level scene.
    static void InitializeOnStart();
    static void LogLevelStarted(int level);
    static void LogLevelComplete(int level);
    static void LogLevelFailed(int level);
    static void LogLevelRestart(int level);
};
