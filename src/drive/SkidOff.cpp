/*
 * Waits 3 s after start, then scans the container's direct children by exact name, records the
 * matches in Audio and deactivates them.
 */
#include "drive/SkidOff.h"

namespace offroad {

void SkidOff::start() {
  temp = -1;
  AllAudio = game_object().find("All Audio Sources");
  invoke([this] { Add(); }, 3.f, "Add");
}

void SkidOff::Add() {
  GameObject* all = AllAudio.get();
  if (!all) return;
  for (const auto& child : all->children()) {
    if (child->name() != "Skid Sound AudioSource") continue;
    // temp is the index of the latest match, so from -1 the first one lands in Audio[0].
    temp += 1;
    if (static_cast<size_t>(temp) >= Audio.size()) Audio.resize(static_cast<size_t>(temp) + 1);
    Audio[static_cast<size_t>(temp)] = child.get();
    child->set_active(false);
  }
}

}  // namespace offroad
