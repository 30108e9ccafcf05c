#pragma once
// GLSL 3.30 sources of the window renderer's shaders. The lit surfaces' fragment shaders
// are bodies that lit_fragment() puts after the shared lighting code.
#include <string>

namespace offroad::gl_shaders {

extern const char* const kLighting;
std::string lit_fragment(const char* body);

extern const char* const kMeshVertex;
extern const char* const kSurfaceFragment;   // standard, unlit, transparent
extern const char* const kCarPaintFragment;
extern const char* const kTerrainFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

}  // namespace offroad::gl_shaders
