#pragma once
// The audio component types and their scene fields: "AudioSource", "AudioListener".
namespace offroad {

class TypeRegistry;

void register_audio_components(TypeRegistry& registry);

}  // namespace offroad
