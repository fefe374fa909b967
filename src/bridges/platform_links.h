#pragma once
// Every address, title and advert unit the game hands to the platform, in one place.
namespace tr::links {

// The store page where the player rates the game.
inline constexpr char RATE_US_URL[] = "https://throttle-rush.example/rate";
// The page that lists the maker's other games.
inline constexpr char MORE_APPS_URL[] = "https://throttle-rush.example/games";
// What a share sends: the title and the game's page.
inline constexpr char SHARE_URL[] = "https://throttle-rush.example/";
inline constexpr char GAME_NAME[] = "Throttle Rush";

// The advertising service's application and unit identifiers. The house service that ships
// needs no account; these name its units in the log.
inline constexpr char AD_APP_ID[] = "throttle-rush-house";
inline constexpr char BANNER_AD_ID[] = "house-banner";
inline constexpr char INTERSTITIAL_AD_ID[] = "house-interstitial";
inline constexpr char REWARD_VIDEO_ID[] = "house-rewarded";

}  // namespace tr::links
