/*
 * Plays one clip at a time: start and songChange set the index, and play_current checks it and
 * starts the clip.
 */
#include "menu/MusicHandler.h"

namespace offroad {

void MusicHandler::start() {
  i = 0;
  aSource = get_component<AudioSource>();
  play_current();
}

void MusicHandler::songChange() {
  if (songs.empty()) return;
  // Five songs still give 0, 1, 2, 0.
  i = (i + 1) % static_cast<int>(std::min<size_t>(songs.size(), 3));
  play_current();
}

void MusicHandler::play_current() {
  AudioSource* source = aSource.get();
  if (!source || songs.empty()) return;
  if (i < 0 || static_cast<size_t>(i) >= songs.size()) i = 0;
  source->set_clip(songs[static_cast<size_t>(i)]);
  source->Play();
}

}  // namespace offroad
