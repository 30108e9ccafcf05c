#pragma once
// The game's sounds, made by code (no recordings): an engine loop whose pitch the vehicle
// raises with its revs, tyre skid, button click, checkpoint chime, coin, boost whoosh,
// celebration fanfare, fail, engine start, water splash, impact, countdown beep, and music
// loops for the menu and the drive.
//
// Names: "engine_loop", "tyre_skid", "button_click", "checkpoint", "coin", "boost",
//   "celebration", "fail", "engine_start", "splash", "impact", "countdown",
//   "menu_music", "menu_music_2", "menu_music_3", "drive_music", "drive_music_2", "drive_music_3"
//   (the music of tools/musicgen, in assets/audio, takes their place).
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace offroad {

constexpr int kSynthSampleRate = 44100;

// A new clip of that name, or null when there is no such generated sound.
std::shared_ptr<AudioClip> synthesize_clip(std::string_view name);
std::vector<std::string_view> synthesized_clip_names();

}  // namespace offroad
