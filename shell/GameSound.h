// GameSound: the game's sounds and haptic pulses by moment, over the installed audio system
// (engine::Audio). Every call is safe without one (nothing happens) and with sound switched
// off (nothing is played). The moments that are also felt (a strip breaking off, a slice,
// the level's completion) pulse the haptics while "HAPTIC_ACTIVE" is true.
//
// Call sites keep to one line: the peeler, the bin, the knife, the peel stage, the coins and
// the level driver each call the moment they own.
#pragma once

#include <string_view>

class GameSound {
public:
    GameSound() = delete;

    // Names of the clips in content/sounds/ (file stems).
    static constexpr std::string_view KNIFE_SCRAPE = "knife_scrape"; // crisp skins
    static constexpr std::string_view KNIFE_SCRAPE_FUZZY = "knife_scrape_fuzzy";
    static constexpr std::string_view KNIFE_SCRAPE_DULL = "knife_scrape_dull";
    static constexpr std::string_view STRIP_BREAK = "strip_break";
    static constexpr std::string_view STRIP_LAND = "strip_land";
    static constexpr std::string_view SLICE_CHOP = "slice_chop";
    static constexpr std::string_view SLICE_PLATE = "slice_plate";
    static constexpr std::string_view COIN = "coin";
    static constexpr std::string_view STAR_LOSS = "star_loss";
    static constexpr std::string_view FANFARE = "fanfare";
    static constexpr std::string_view CLICK = "click";
    static constexpr std::string_view MUSIC = "music_kitchen";
    // Every clip above: the content check wants each of them in content/sounds/.
    static constexpr std::string_view ALL_CLIPS[] = {KNIFE_SCRAPE, KNIFE_SCRAPE_FUZZY, KNIFE_SCRAPE_DULL, STRIP_BREAK,
                                                     STRIP_LAND, SLICE_CHOP, SLICE_PLATE, COIN, STAR_LOSS, FANFARE,
                                                     CLICK, MUSIC};

    static constexpr float COIN_MIN_INTERVAL = 0.07f; // seconds between coin chimes
    static constexpr float COIN_RUN_GAP = 0.6f;       // a longer pause starts the run again
    static constexpr float SCRAPE_FULL_SPEED = 4.0f;  // knife speed (units/s) of the highest pitch

    // The knife cuts skin this frame, moving at `knifeSpeed` world units per second: the
    // scrape plays while this is called every frame and stops the frame it is not.
    static void KnifeScrape(float knifeSpeed);
    // The fruit being peeled, by name: kiwi scrapes fuzzy, potato dull, the rest crisp.
    static void SetSkin(std::string_view fruitName);
    static std::string_view scrapeClip() { return scrapeClip_; }
    static void StripBreak();   // a strip broke off and was thrown (pulses)
    static void StripLanded();  // a strip came to rest in the bin
    static void SliceChop();    // the knife cut a slice on the board (pulses)
    static void SliceOnPlate(); // a slice landed on the plate
    static void CoinPickup();   // a coin reached the counter (rate-limited, rising through a burst)
    static void StarLost();     // the timing lost a star
    static void LevelComplete(); // the level is done (pulses)
    static void Click();        // an interface button

    // Applies the stored switches to the audio system and starts the kitchen music.
    static void ApplySettings();

    // Tests only: forgets the coin run and the skin.
    static void ResetForTests();

private:
    static void Pulse(float strength, int milliseconds);

    static inline double lastCoinTime_ = -1.0e9;
    static inline int coinRun_ = 0;
    static inline std::string_view scrapeClip_ = KNIFE_SCRAPE;
};
