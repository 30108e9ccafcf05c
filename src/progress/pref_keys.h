#pragma once
// The names of every saved-progress key. Keys are exact strings, spaces and misspellings
// included ("SelectedLevelIndex Night" has a space; "UnlockedLevels1" and "UnlockedLevels"
// are different keys). Composite keys are a prefix and a number or a name joined with no
// separator; build them with the functions below rather than by hand.
//
// Types and absent values are listed with each key; progress_prefs.h reads the keys whose
// absent value is not the store's 0.
#include <string>
#include <string_view>

namespace offroad::keys {

// Selections written by the menu before a drive scene loads (ints).
inline constexpr std::string_view SelectedModeIndex = "SelectedModeIndex";          // 1-3; 0 = none yet
inline constexpr std::string_view SelectedLevelIndex = "SelectedLevelIndex";        // mode 1 level
inline constexpr std::string_view SelectedLevelIndex1 = "SelectedLevelIndex1";      // mode 2 level, 0-19
inline constexpr std::string_view SelectedLevelIndexNight = "SelectedLevelIndex Night";  // mode 3 level
inline constexpr std::string_view SelectedEnvIndex = "SelectedEnvIndex";            // 0 green, 1 snow
inline constexpr std::string_view SelectedPlayerCarIndex = "SelectedPlayerCarIndex";
inline constexpr std::string_view RewardedCarGiven = "RewardedCarGiven";            // flag
// Trial vehicles granted and not yet taken back (text: indices, comma-separated). A run that
// ends in the middle of a trial leaves them here for the next run to take back.
inline constexpr std::string_view TrialVehicles = "TrialVehicles";

// Level progress (ints).
inline constexpr std::string_view UnlockedLevels = "UnlockedLevels";    // mode 1
inline constexpr std::string_view UnlockedLevels1 = "UnlockedLevels1";  // read by the level list; see unlocked_levels_mode2
inline constexpr std::string_view GamePlayBonus = "GamePlayBonus";
inline constexpr std::string_view Completed = "Completed";

// Coins (Currency and Coins are ints; Money is a float, 100000 when absent).
inline constexpr std::string_view Currency = "Currency";  // the menus' balance
inline constexpr std::string_view Money = "Money";        // the garage's own balance
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view OwnedSuffix = "Owned";  // see vehicle_owned

// Garage (ints; ownership keys hold 2 = owned and read 1 = not owned when absent).
inline constexpr std::string_view GunPrefix = "Gun";
inline constexpr std::string_view UnlockedSuffix = "Unlocked";
inline constexpr std::string_view AllCarsUnlocked = "AllCarsUnlocked";
inline constexpr std::string_view PaintPrefix = "Paint";
inline constexpr std::string_view RimPrefix = "Rim";
inline constexpr std::string_view DecalPrefix = "Decal";
inline constexpr std::string_view SensorPrefix = "Sensor";
inline constexpr std::string_view PaintNo = "PaintNo";  // selected item; -1 = none (garage)
inline constexpr std::string_view RimNo = "RimNo";
inline constexpr std::string_view DecalNo = "DecalNo";
inline constexpr std::string_view SensorNo = "SensorNo";
inline constexpr std::string_view DecalSelected = "DecalSelected";
inline constexpr std::string_view WeaponStatePreserve = "WeaponStatePreserve";  // 1 absent, 2 after first visit
inline constexpr std::string_view DecalID = "DecalID";

// Paint shop: colours and three-float knob positions in the stored float-array form
// (platform/prefs/stored_float_array.h); the hue knobs are plain floats.
inline constexpr std::string_view CarColor = "CarColor";
inline constexpr std::string_view DecalColor = "DecalColor";
inline constexpr std::string_view UIPickerColor = "UIPickerColor";
inline constexpr std::string_view UIPickerColorDecal = "UIPickerColorDecal";
inline constexpr std::string_view satvalKnob = "satvalKnob";
inline constexpr std::string_view satvalKnobDecal = "satvalKnobDecal";
inline constexpr std::string_view hueKnobUI = "hueKnobUI";            // float, read only when present
inline constexpr std::string_view hueKnobUIDecal = "hueKnobUIDecal";  // float, read only when present

// Controls, settings and rating.
inline constexpr std::string_view SwitchCN = "SwitchCN";                // 1 arrows, 0 steering wheel
inline constexpr std::string_view ControlSelected = "ControlSelected";  // flag
inline constexpr std::string_view MusicVolume = "MusicVolume";          // float, 1 when absent
inline constexpr std::string_view SoundsVolume = "SoundsVolume";        // float, 1 when absent
inline constexpr std::string_view Quality = "Quality";                  // flag, reset by the menu
inline constexpr std::string_view QualityLevelPrefix = "QualityLevel";  // see quality_level
inline constexpr std::string_view SteerSenstivity = "SteerSenstivity";  // float
inline constexpr std::string_view RecomendedTiltSenstivity = "RecomendedTiltSenstivity";
inline constexpr std::string_view Rated = "Rated";
inline constexpr std::string_view RateSeen = "RateSeen";

// Consent, ads and analytics.
inline constexpr std::string_view GDPRConsentAd = "GDPRConsentAd";
inline constexpr std::string_view ConsentValue = "ConsentValue";
inline constexpr std::string_view Showing2XRewarded = "Showing2XRewarded";
inline constexpr std::string_view GM_FPS_D = "GM_FPS_D";
inline constexpr std::string_view RewardGiven = "RewardGiven";

// Written but read by nothing in the game; kept so that no other use takes the names.
inline constexpr std::string_view SelectedTrackIndex = "SelectedTrackIndex";
inline constexpr std::string_view CurrentMission = "CurrentMission";
inline constexpr std::string_view InventoryStoredToLoad = "InventoryStoredToLoad";
inline constexpr std::string_view LoadLevelSelection = "LoadLevelSelection";
inline constexpr std::string_view InLevelSelection = "InLevelSelection";
inline constexpr std::string_view InGamePlay = "InGamePlay";  // written as an int and as a float
inline constexpr std::string_view AdOpenStart = "AdOpenStart";
inline constexpr std::string_view RewardedAd = "RewardedAd";
inline constexpr std::string_view MY_REWARD_KEY = "MY_REWARD_KEY";

// The daily reward calendar's own keys.
inline constexpr std::string_view LastReward = "LastReward";          // int: last claimed day
inline constexpr std::string_view LastRewardTime = "LastRewardTime";  // string: claim moment

// Composite keys.
// "UnlockedLevels1" + environment: mode 2 progress per environment (UnlockedLevels10 green,
// UnlockedLevels11 snow).
std::string unlocked_levels_mode2(int environment);
// "Gun" + i + "Unlocked": garage vehicle i (0-5) owned when 2.
std::string gun_unlocked(int index);
// "Paint" + i, "Rim" + i, "Decal" + i, "Sensor" + i: garage item i owned when 2.
std::string paint(int index);
std::string rim(int index);
std::string decal(int index);
std::string sensor(int index);
// "QualityLevel" + i (0 low, 1 medium, 2 high).
std::string quality_level(int index);
// The showroom copy's name + "Owned": "V8(Clone)" gives "V8(Clone)Owned".
std::string vehicle_owned(std::string_view showroom_copy_name);

}  // namespace offroad::keys
