// The executable end to end: the headless boot, the content check on the repository's content
// and on a broken copy of it, the stored-settings and outbox printouts, the identifier
// override reaching the services, and in the peel sandbox the fruit choice, the run summary
// and the autoplay bot's first seconds. The full five-level run is scripts/check-autoplay's.
#include "PeelplateRun.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Outbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using apptest::Outcome;
using apptest::Peelplate;

// Fixture that gives each test its own scratch folder. The tests start the executable as a child
// process through Peelplate() and judge it from outside: by its exit code, its printed text and
// the files it leaves. State passes from one run to the next only through the folder given with
// --data, so a test that wants a fresh start must name another folder or empty this one.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep tests that run at the same time in
        // separate processes out of each other's folders.
        scratch = fs::temp_directory_path() /
                  ("pp-app-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so an interrupted run may have left a folder of this very
        // name; its settings or outbox would otherwise leak into this test.
        fs::remove_all(scratch);
        // The data folder is made up front because some tests put files into it before the
        // executable first runs.
        fs::create_directories(scratch / "data");
    }
    void TearDown() override { fs::remove_all(scratch); }
    // The path goes into the command line without quotes, so the temporary folder's path must hold
    // no spaces.
    std::string Data() const { return "--data " + (scratch / "data").string(); }

    // Parsing throws when the file is missing or is not JSON, which fails the test with a parse
    // error; callers therefore assert the exit code first, so that a failed run shows its own
    // output instead.
    nlohmann::json ReadJson(const fs::path& file) const {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }

    fs::path scratch;
};

TEST_F(AppTest, HelpDescribesEveryOption) {
    const Outcome run = Peelplate("--help");
    EXPECT_EQ(run.exitCode, 0);
    // The list is kept by hand: a new option is covered only once its name is added here.
    for (const char* option : {"--headless", "--capture", "--screenshots", "--size", "--debug-lines", "--data",
                               "--content", "--seed", "--scene", "--frames", "--input", "--check-content", "--prefs",
                               "--autoplay", "--summary", "--fruit", "--levels", "--events", "--app-id", "--debug-menu",
                               "--record", "--consent-dialog"})
        EXPECT_THAT(run.output, HasSubstr(option));
}

TEST_F(AppTest, BootsHeadlessForTheFramesAskedAndLogsToTheDataFolder) {
    const Outcome run = Peelplate("--headless --frames 30 --seed 3 " + Data());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("Scene 'boot' loaded"));
    EXPECT_THAT(run.output, HasSubstr("Ran 30 frames"));
    // The same closing line must reach both the console and the log file. A log that was never
    // made reads as empty text, so the match below fails without a crash.
    std::ifstream log(scratch / "data" / "peelplate.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_THAT(text, HasSubstr("Ran 30 frames"));
}

TEST_F(AppTest, StartsInASceneByNameOrIndexAndRefusesUnknownOnes) {
    EXPECT_EQ(Peelplate("--headless --frames 2 --scene boot " + Data()).exitCode, 0);
    // The index counts from 0 in the build list, and boot stands first there.
    EXPECT_EQ(Peelplate("--headless --frames 2 --scene 0 " + Data()).exitCode, 0);
    const Outcome bad = Peelplate("--headless --frames 2 --scene kitchen " + Data());
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_THAT(bad.output, HasSubstr("'kitchen' is not in the build list"));
}

TEST_F(AppTest, ChecksTheRepositoryContentAndNamesTheFaultInABrokenCopy) {
    const Outcome good = Peelplate("--check-content " + Data());
    EXPECT_EQ(good.exitCode, 0) << good.output;

    const fs::path copy = scratch / "content";
    // The faults go into a copy, so the repository's own content stays as it is for the other
    // tests. The copy creates the target folder itself.
    fs::copy(PP_REPOSITORY_CONTENT_DIR, copy, fs::copy_options::recursive);
    // The temporary stream truncates the scene file and closes it at the end of this statement, so
    // the whole text is on disk before the child process reads it.
    std::ofstream(copy / "scenes" / "boot.json")
        << R"({"objects": [{"id": "boot", "components": [{"type": "Centralizer", "fields": {"speed": 1}}]},
                           {"id": "cam", "rotation": "upright"}]})";
    const Outcome bad = Peelplate("--check-content --content " + copy.string() + " " + Data());
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_THAT(bad.output, HasSubstr("scenes/boot.json: object \"boot\""));
    EXPECT_THAT(bad.output, HasSubstr("1 problem"));
}

TEST_F(AppTest, AHeadlessRunOfBrokenContentFailsWithTheMessage) {
    const fs::path copy = scratch / "content";
    fs::copy(PP_REPOSITORY_CONTENT_DIR, copy, fs::copy_options::recursive);
    // The object names a parent that no object in the scene has. The run must stop at loading and
    // say so, not carry on for its 5 frames with the object left unparented.
    std::ofstream(copy / "scenes" / "boot.json") << R"({"objects": [{"id": "x", "parent": "nobody"}]})";
    const Outcome run = Peelplate("--headless --frames 5 --content " + copy.string() + " " + Data());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.output, HasSubstr("scenes/boot.json: object \"x\", field \"parent\": dangling reference"));
}

TEST_F(AppTest, PrintsTheStoredSettingsAsJson) {
    // Prefs is process-wide, so whatever an earlier test in this process left open is dropped
    // before this file is opened.
    engine::Prefs::Reset();
    ASSERT_TRUE(engine::Prefs::Open(scratch / "data" / "prefs.json"));
    engine::Prefs::SetInt("level", 4);
    // A half is exact in binary, so the float survives the trip through the file and still equals
    // the 0.5 parsed from the expected text; a value such as 0.1f would not compare equal to 0.1.
    engine::Prefs::SetFloat("volume", 0.5f);
    engine::Prefs::SetString("AB_KEY_0", "green");
    // The child process sees only what is on disk, so the settings must be flushed before it
    // starts; the reset after it lets go of the store on this side.
    ASSERT_TRUE(engine::Prefs::Flush());
    engine::Prefs::Reset();

    const Outcome run = Peelplate("--prefs " + Data());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Other text may come before the array, so parsing starts at the first bracket. With no
    // bracket at all, substr throws and the test fails.
    const auto json = nlohmann::json::parse(run.output.substr(run.output.find('[')));
    // Arrays compare element by element, so the order counts: the printout is sorted by key,
    // although the settings were written as level, volume, AB_KEY_0.
    const auto expected = nlohmann::json::parse(R"([
        {"key": "AB_KEY_0", "kind": "string", "value": "green"},
        {"key": "level", "kind": "int", "value": 4},
        {"key": "volume", "kind": "float", "value": 0.5}])");
    EXPECT_EQ(json, expected);
}

TEST_F(AppTest, TheSandboxRefusesAFruitItDoesNotHave) {
    const Outcome run = Peelplate("--headless --frames 2 --scene peel_sandbox --fruit durian " + Data());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, HasSubstr("The sandbox has no fruit named 'durian'"));
}

TEST_F(AppTest, EveryRunCanWriteASummary) {
    const fs::path summary = scratch / "S.json";
    const Outcome run =
        Peelplate("--headless --frames 3 --scene peel_sandbox --fruit kiwi --summary " + summary.string() + " " + Data());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Three frames without a bot or an input script peel nothing, so every measure is still at
    // zero. Comparing whole objects ignores the order of the keys but also fails on a key that is
    // added or missing.
    EXPECT_EQ(ReadJson(summary), nlohmann::json::parse(R"({"progress": 0.0, "stripsThrown": 0, "stripsLanded": 0, "longestPeel": 0.0,
                                                          "frames": 3, "fruit": "kiwi", "complete": false})"));
    // The game (the boot scene's game manager) tells of its levels instead: none yet.
    ASSERT_EQ(Peelplate("--headless --frames 2 --summary " + summary.string() + " " + Data()).exitCode, 0);
    // This run writes over the sandbox's summary at the same path, so a match also shows that none
    // of the old fields stay behind. The stored level is null, not 1, while nothing has been
    // stored.
    EXPECT_EQ(ReadJson(summary),
              nlohmann::json::parse(R"({"levels": [], "storedLevel": null, "coins": 0, "frames": 2})"));
}

// The first level as shipped, played by the bot from an empty data folder: the peel, then every
// step of the kitchen in the order of the level's script, every plate zone filled, the reward paid.
TEST_F(AppTest, TheBotPlaysTheFirstLevelThroughEveryKitchenStep) {
    const fs::path summary = scratch / "level1.json";
    // No frame count is given: the run ends by itself once the one level asked for is done. The
    // fixed seed keeps the bot's play repeatable.
    const Outcome run = Peelplate("--headless --autoplay --levels 1 --seed 2 --summary " + summary.string() + " " + Data());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json game = ReadJson(summary);
    ASSERT_EQ(game["levels"].size(), 1u) << run.output;
    const nlohmann::json& level = game["levels"][0];
    // The comparison covers order, repeats and spelling, so CutCumberOneHalf must stay written as
    // the game writes it.
    EXPECT_EQ(level["actions"], nlohmann::json::parse(R"(["CutCarrotFull", "CutTomatoFull", "CutCucumberHalf",
                                                         "CutCumberOneHalf", "BringPlate", "DecoratePlate"])"));
    EXPECT_EQ(level["zonesFilled"], 3);
    // A lower bound and not an exact count: 31 landed slices pass, 30 do not.
    EXPECT_GT(level["slicesLanded"].get<int>(), 30);
    EXPECT_EQ(level["coinsPaid"], 1000);
    EXPECT_EQ(game["coins"], 1000) << "the first coin to arrive pays the level's 1000, the other 99 nothing";
    // Completing level 1 stores the number of the level to play next.
    EXPECT_EQ(game["storedLevel"], 2);
}

TEST_F(AppTest, PrintsNothingWithoutAnOutboxAndLeavesTheFolderAlone) {
    const fs::path none = scratch / "none";
    // The second argument is a shell redirection. It sends the error stream to a file, so the
    // output compared below is standard output alone, and the file lies beside the folder under
    // test, not in it.
    const Outcome run = Peelplate("--events --data " + none.string(), "2>" + (scratch / "err.txt").string());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    std::ifstream err(scratch / "err.txt");
    const std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_THAT(said, HasSubstr("no outbox yet"));
    // Asking for the events only reads; it must not create the data folder as a normal run would.
    EXPECT_FALSE(fs::exists(none));
}

TEST_F(AppTest, PrintsTheOutboxAsJsonLinesAndFailsOnAFileThatIsNone) {
    {
        // The inner block ends the outbox's life before the executable opens the same file. Each
        // event is flushed by itself, so the printout has to join two separate writes in the order
        // they were recorded.
        engine::Outbox outbox(scratch / "data" / engine::Outbox::FILE_NAME);
        outbox.Record("publisherAnalytics", "LevelStarted", {{"level", 1}});
        ASSERT_TRUE(outbox.Flush());
        outbox.Record("publisherAnalytics", "LevelCompleted", {{"level", 1}});
        ASSERT_TRUE(outbox.Flush());
    }
    // The error stream is dropped here because a single log line among the events would make the
    // parsing below throw.
    const Outcome run = Peelplate("--events " + Data(), "2>/dev/null");
    ASSERT_EQ(run.exitCode, 0);
    std::istringstream lines(run.output);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 2u) << run.output;
    EXPECT_EQ(events[0].at("call"), "LevelStarted");
    EXPECT_EQ(events[1].at("call"), "LevelCompleted");
    EXPECT_EQ(events[1].at("args").at("level"), 1);

    const fs::path bad = scratch / "bad";
    fs::create_directories(bad);
    // The file has the outbox's name but is no database. This is told apart from a missing outbox,
    // which prints nothing and exits 0.
    std::ofstream(bad / engine::Outbox::FILE_NAME) << "not a database, not at all";
    // No redirection this time, so that the message naming the file is part of the captured
    // output.
    const Outcome broken = Peelplate("--events --data " + bad.string());
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_THAT(broken.output, HasSubstr((bad / engine::Outbox::FILE_NAME).string()));
    EXPECT_TRUE(fs::exists(bad / engine::Outbox::FILE_NAME)); // left as it was
}

TEST_F(AppTest, TheIdentifierOverrideReachesTheServices) {
    // The attribution test mode keys on this identifier: the test token and its start event.
    ASSERT_EQ(Peelplate("--headless --frames 5 --app-id com.vornhale.zestrel " + Data()).exitCode, 0);
    const Outcome test = Peelplate("--events " + Data(), "2>/dev/null");
    EXPECT_THAT(test.output, HasSubstr(R"("call":"TrackEvent")"));
    // The outbox keeps its events between runs. Without emptying the folder, the TrackEvent of the
    // first run would still be printed and the last check below would fail.
    fs::remove_all(scratch / "data");
    ASSERT_EQ(Peelplate("--headless --frames 5 " + Data()).exitCode, 0);
    const Outcome normal = Peelplate("--events " + Data(), "2>/dev/null");
    // The positive check comes along with the negative one: an empty printout would also lack
    // TrackEvent, but it cannot hold the Start call.
    EXPECT_THAT(normal.output, HasSubstr(R"("call":"Start")"));
    EXPECT_THAT(normal.output, Not(HasSubstr(R"("call":"TrackEvent")")));
}

TEST_F(AppTest, TheBotStartsPeelingTheSandboxFruitWithinSeconds) {
    const fs::path summary = scratch / "S.json";
    const Outcome run = Peelplate("--headless --frames 150 --seed 2 --scene peel_sandbox --fruit orange --autoplay --summary " +
                                  summary.string() + " " + Data());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json json = ReadJson(summary);
    EXPECT_EQ(json.at("fruit"), "orange");
    EXPECT_EQ(json.at("frames"), 150);
    // More than one percent shows that the blade has really begun to peel, while the check on
    // completion shows that these 150 frames stop well short of the end.
    EXPECT_GT(json.at("progress").get<double>(), 0.01);
    EXPECT_FALSE(json.at("complete").get<bool>());
}

TEST_F(AppTest, TheBotAndAnInputScriptDoNotPlayTogether) {
    const fs::path script = scratch / "input.txt";
    // The script is well formed (a time in seconds, an action, a position), so the refusal comes
    // from pairing it with the bot and not from its text.
    std::ofstream(script) << "0.5 down 540 900\n";
    EXPECT_NE(Peelplate("--headless --frames 2 --autoplay --input " + script.string() + " " + Data()).exitCode, 0);
}

} // namespace

// The consent dialog asked for at start: the bot accepts it with the pointer and plays the
// level; the run is recorded, and the recording replayed without the bot gives the same run.
TEST_F(AppTest, TheBotAcceptsTheConsentDialogAndItsRecordedLevelReplaysTheSame) {
    const fs::path recording = scratch / "level.input";
    const Outcome played =
        Peelplate("--headless --autoplay --consent-dialog --levels 1 --seed 5 --data " + (scratch / "a").string() +
                  " --record " + recording.string() + " --summary " + (scratch / "played.json").string());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_THAT(played.output, HasSubstr("Autoplay: accepting the consent dialog"));
    EXPECT_THAT(played.output, HasSubstr("Level 1 completed"));
    // The stored consent is read back through a second process, which shows that it reached the
    // disk. The error stream is dropped so that the output parses as a whole.
    const Outcome prefs = Peelplate("--prefs --data " + (scratch / "a").string(), "2>/dev/null");
    const nlohmann::json stored = nlohmann::json::parse(prefs.output);
    std::map<std::string, int> consent;
    // Searching backwards from position 0 can match only at the start of the key, so this keeps
    // the keys that begin with GDPR_ and skips the level, the coins and the rest.
    for (const auto& e : stored)
        if (e["key"].get<std::string>().rfind("GDPR_", 0) == 0) consent[e["key"]] = e["value"];
    // Comparing whole maps also catches an extra consent key. The forgotten flag must be stored as
    // an explicit 0, since a key that is absent would make the maps differ.
    EXPECT_EQ(consent, (std::map<std::string, int>{{"GDPR_ADJUST_FORGOT", 0},
                                                   {"GDPR_ADS", 1},
                                                   {"GDPR_ANALYTICS", 1},
                                                   {"GDPR_CHOICE_CONFIRMED", 1}}));

    std::ifstream in(recording);
    std::string first;
    // The recording opens with a line that names its seed. The replay below still passes that seed
    // on its own command line.
    std::getline(in, first);
    EXPECT_EQ(first, "# peelplate recording: seed 5");

    // The replay gets a data folder of its own, because folder a already holds the consent and the
    // next level. It must ask for the dialog again: the recorded pointer events include the press
    // that accepts it, and they only fit a run that starts the same way.
    const Outcome replayed =
        Peelplate("--headless --consent-dialog --levels 1 --seed 5 --data " + (scratch / "b").string() + " --input " +
                  recording.string() + " --summary " + (scratch / "replayed.json").string());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    const nlohmann::json a = ReadJson(scratch / "played.json");
    // Checked before the comparison, so that two summaries without any level cannot pass as the
    // same run.
    EXPECT_EQ(a["levels"].size(), 1u);
    EXPECT_EQ(ReadJson(scratch / "replayed.json"), a);
}

TEST_F(AppTest, ARecordingThatCannotBeWrittenStopsTheRun) {
    // The parent folders of the recording do not exist and are not created for it, unlike those of
    // a capture.
    const Outcome run = Peelplate("--headless --frames 5 " + Data() + " --record " + (scratch / "no/such/dir/x").string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, HasSubstr("cannot write the recording"));
}

// The test menu with the mouse, at the 1080x1920 layout of templates/debug_overlay.json: the
// corner button at (984, 84); entry i at (540, 1504 - 132 i); the confirmation's Clear at (540, 830).
TEST_F(AppTest, TheTestMenuEntriesWorkWithThePointer) {
    // Writes an input script into the scratch folder and returns its path for the command line.
    // The heights in the scripts follow the formula above: entry 2 lies at 1504 - 264 = 1240,
    // entry 5 at 1504 - 660 = 844, entry 7 at 1504 - 924 = 580.
    const auto script = [this](const std::string& name, const std::string& text) {
        std::ofstream(scratch / name) << text;
        return (scratch / name).string();
    };
    // Reads the whole-number settings back through a separate run of the executable. Other kinds
    // are skipped, as turning a text into an int would throw.
    const auto stored = [this] {
        std::map<std::string, int> out;
        const Outcome prefs = Peelplate("--prefs " + Data(), "2>/dev/null");
        for (const auto& e : nlohmann::json::parse(prefs.output))
            if (e["kind"] == "int") out[e["key"]] = e["value"];
        return out;
    };
    // +1000 coins (entry 2), then next level (entry 5).
    Outcome run = Peelplate("--headless --debug-menu --frames 300 --seed 1 " + Data() + " --input " +
                            script("coins.in", "1 down 984 84\n1.05 up\n1.5 down 540 1240\n1.55 up\n"
                                               "2 down 540 844\n2.05 up\n"));
    // The script presses entry 5 straight after entry 2 without touching the corner button again,
    // so the menu has to stay open after adding coins.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("Scene 'level2' loaded"));
    // A missing key would read as 0 from the map and fail here just the same.
    EXPECT_EQ(stored()["coin"], 1000);
    EXPECT_EQ(stored()["level"], 2);

    // Complete the peel (3), skip to the next action (4), restart the level (6).
    run = Peelplate("--headless --debug-menu --frames 600 --seed 1 " + Data() + " --input " +
                    script("level.in", "1 down 984 84\n1.05 up\n1.5 down 540 1108\n1.55 up\n"
                                       "4 down 984 84\n4.05 up\n4.5 down 540 976\n4.55 up\n"
                                       "6 down 984 84\n6.05 up\n6.5 down 540 712\n6.55 up\n"));
    // This run starts from the coins and level the first one stored. Here the corner button is
    // pressed before every entry, and the pause from 1.55 to 4 seconds gives the completed peel
    // time to hand over to the kitchen before the skip. The frames asked for must outlast the last
    // press, at 6.55 seconds.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("Level action 1 at")) << "the completed peel hands over to the kitchen";
    EXPECT_THAT(run.output, HasSubstr("Test menu: Skip to the next action"));
    EXPECT_THAT(run.output, HasSubstr("Level action 2 at"));
    EXPECT_THAT(run.output, HasSubstr("Level Restarted"));

    // Clear stored settings (7) asks first; Cancel-free path: Clear.
    run = Peelplate("--headless --debug-menu --frames 300 --seed 1 " + Data() + " --input " +
                    script("clear.in", "1 down 984 84\n1.05 up\n1.5 down 540 580\n1.55 up\n"
                                       "2 down 540 830\n2.05 up\n"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // With the stored level gone, the game falls back to the first level.
    EXPECT_THAT(run.output, HasSubstr("Scene 'level1' loaded"));
    // One snapshot serves all three checks, since each call starts a process. Asking whether the
    // key is there tells a removed setting from one that is stored as 0.
    const std::map<std::string, int> after = stored();
    EXPECT_FALSE(after.contains("coin"));
    EXPECT_FALSE(after.contains("level"));
    EXPECT_EQ(after.at("GDPR_ANALYTICS"), 1);
}

TEST_F(AppTest, ProductionBuildsShowNoDebugAidsWithoutTheOption) {
    const Outcome run = Peelplate("--headless --frames 120 " + Data() + " --input " +
                                  [this] {
                                      // These are the presses that open the menu and add 1000
                                      // coins in the test above, so only the missing option can
                                      // make the difference.
                                      std::ofstream(scratch / "tap.in")
                                          << "1 down 984 84\n1.05 up\n1.5 down 540 1240\n1.55 up\n";
                                      return (scratch / "tap.in").string();
                                  }());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("Test menu")));
    // Searches the printed text as a whole, so 1000 must not turn up under any key.
    EXPECT_THAT(Peelplate("--prefs " + Data(), "2>/dev/null").output, Not(HasSubstr("1000")));
}

// The capture is encoded and written on the picture writer's thread, yet it is on disk and
// reported before the summary is written; a capture that cannot be written fails the run and
// names the path.
TEST_F(AppTest, TheCaptureIsOnDiskBeforeTheSummaryAndAFailedOneFailsTheRun) {
    // The folder does not exist yet and has a space in its name: the run has to create it, and the
    // path needs the quotes it gets on the command line.
    const fs::path capture = scratch / "new folder" / "last.png", summary = scratch / "S.json";
    const Outcome run = Peelplate("--headless --frames 3 --size 90x160 --capture '" + capture.string() +
                                  "' --summary " + summary.string() + " " + Data());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::size_t written = run.output.find("Capture written to " + capture.string());
    ASSERT_NE(written, std::string::npos) << run.output;
    // Both positions lie in the same output, so the smaller one was printed first.
    EXPECT_LT(written, run.output.find("Summary written to")) << run.output;
    std::ifstream png(capture, std::ios::binary);
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    // The eight bytes that open every PNG file, read in binary mode so that the line endings among
    // them stay as they are.
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");

    // A plain file stands where the capture's folder would have to be, so creating the folder
    // fails whatever rights the test runs with; a write-protected folder would not stop an
    // administrator.
    std::ofstream(scratch / "blocker") << "x";
    const Outcome failed =
        Peelplate("--headless --frames 3 --size 90x160 --capture " + (scratch / "blocker" / "x.png").string() + " " + Data());
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_THAT(failed.output, HasSubstr("Capture not written: " + (scratch / "blocker").string() +
                                         ": cannot create the folder"));
}
