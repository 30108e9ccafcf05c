#pragma once
// The game ships no art from elsewhere: surfaces, decals, particle sprites and UI icons are
// drawn by code the first time a name is asked for (Texture::find does this when
// assets/textures has no file of that name).
//
// Surfaces (256 x 256, tile seamlessly): "checker", "noise", "gradient", "grass", "snow",
//   "mud", "dirt", "sand", "rock", "asphalt", "road", "concrete", "ice", "water", "wood",
//   "bark", "leaves", "metal", "tyre", "clouds", plain "white", "black", "grey", "clear".
// Car decals (transparent around the motif): "decal_stripes", "decal_flames", "decal_stars",
//   "decal_checker", "decal_wood", "decal_camo", "decal_tribal", "decal_dots".
// Particle sprites: "particle_soft", "particle_smoke", "particle_spark", "particle_square",
//   "particle_drop", "particle_star".
// UI sprites (white on transparent, tinted by the image colour): "rounded_rect",
//   "rounded_rect_outline", "circle", "ring", "arrow_left", "arrow_right", "arrow_up",
//   "arrow_down", "triangle", "steering_wheel", "pedal_gas", "pedal_brake", "handbrake",
//   "nitro", "pause", "play", "home", "restart", "next", "star", "coin", "lock", "check",
//   "close", "gear", "music", "sound", "camera", "cart", "gift", "knob", "white_square".
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/texture.h"

namespace offroad {

// The built-in picture of that name (a new texture each call), or null.
std::shared_ptr<Texture> make_procedural_texture(std::string_view name);
std::shared_ptr<Texture> make_procedural_sprite(std::string_view name);
// Whether the built-in picture of that name is a large painted one with the default wrap,
// filter and mipmaps (surfaces and decals), which Texture::find paints on first use.
bool procedural_texture_paints_later(std::string_view name);
// Every built-in name (surfaces, decals, particles and sprites).
std::vector<std::string_view> procedural_texture_names();

// Sprites drawn as nine slices keep their corners: the border in pixels of the sprite's
// texture (left, bottom, right, top). Zero for sprites that simply stretch.
Vec4 sprite_border(std::string_view name);

}  // namespace offroad
