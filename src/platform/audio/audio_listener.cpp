/*
 * Forwards the global volume and pause to whichever audio service the engine holds at the moment
 * of the call. Nothing is cached here, so once Audio::install has made a new service both are back
 * at its defaults.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_service.h"
#include "platform/core/engine.h"

namespace offroad {

AudioListener* AudioListener::find(const Engine& engine) { return engine.find_object_of_type<AudioListener>(); }

float AudioListener::volume(const Engine& engine) {
  // Only the lookup needs the cast; the service is then read through a const pointer.
  const Audio* a = const_cast<Engine&>(engine).services().get<Audio>();
  return a ? a->listener_volume() : 1.f;
}

void AudioListener::set_volume(Engine& engine, float volume) {
  if (Audio* a = engine.services().get<Audio>()) a->set_listener_volume(volume);
}

bool AudioListener::pause(const Engine& engine) {
  const Audio* a = const_cast<Engine&>(engine).services().get<Audio>();
  return a && a->listener_paused();
}

void AudioListener::set_pause(Engine& engine, bool paused) {
  if (Audio* a = engine.services().get<Audio>()) a->set_listener_paused(paused);
}

}  // namespace offroad
