#pragma once
// Three songs in turn on the object's own audio source: songChange moves to the next one,
// after the last back to the first.
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"

namespace offroad {

class MusicHandler : public Component {
 public:
  Handle<AudioSource> aSource;
  int i = 0;
  std::vector<AudioClipPtr> songs;

  void songChange();
  void start() override;

 private:
  void play_current();
};

}  // namespace offroad
