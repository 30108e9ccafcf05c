/*
 * Ties string names to the members of the audio components, so the type registry can reach their
 * fields and operations by name.
 */
#include "platform/audio/register_audio_components.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"

namespace offroad {

void register_audio_components(TypeRegistry& registry) {
  // The strings are separate from the C++ names: renaming a member leaves them as they are, while
  // changing a string breaks whatever looks it up.
  registry.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("play_on_awake", &AudioSource::play_on_awake)
      .field("mute", &AudioSource::mute)
      .field("spatial_blend", &AudioSource::spatial_blend)
      .field("min_distance", &AudioSource::min_distance)
      .field("max_distance", &AudioSource::max_distance)
      .field("ignore_listener_pause", &AudioSource::ignore_listener_pause)
      .operation("Play", &AudioSource::Play)
      .operation("Stop", &AudioSource::Stop)
      .operation("Pause", &AudioSource::Pause)
      .operation("UnPause", &AudioSource::UnPause);
  // Registered by name alone, with no fields or operations.
  registry.add<AudioListener>("AudioListener");
}

}  // namespace offroad
