#pragma once
// The audio area: audio sources and the listener, the audio service (SDL2_mixer or
// silent), and the game's generated sounds.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_synth.h"
#include "platform/audio/register_audio_components.h"
