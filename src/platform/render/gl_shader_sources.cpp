/*
 * Holds the GLSL text that draws mesh surfaces, sky, particles, UI and shadow depth. For a lit
 * surface, kMeshVertex works out world position, shadow coordinates and fog per vertex; the
 * fragment body then builds a base colour, passes it through the shadow and light functions of
 * kLighting, may add reflections, and ends with fog. The sky, particle, UI and shadow shaders
 * stand alone and carry their own version line. The pieces are tied together by the names of
 * inputs and uniforms, so a rename has to be made in each string that uses the name.
 */
#include "platform/render/gl_shader_sources.h"

namespace offroad::gl_shaders {

// Lighting shared by the lit surfaces: sun with soft shadows, hemispheric ambient, up to
// four point or spot lights, and fog.
const char* const kLighting = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadow;
in float v_fog;
out vec4 frag;

uniform vec3 u_eye;
uniform vec3 u_ambient;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform int u_light_count;
uniform vec4 u_light_pos[4];    // xyz position, w range
uniform vec4 u_light_color[4];  // rgb colour, w cos of the inner spot angle
uniform vec4 u_light_dir[4];    // xyz direction, w cos of the outer spot angle (-1 point)
uniform int u_fog_mode;
uniform vec3 u_fog_color;
uniform sampler2DShadow u_shadow_map;
uniform int u_shadows_on;
uniform int u_receive_shadows;
uniform float u_shadow_strength;
uniform float u_shadow_texel;
uniform sampler2D u_reflection;
uniform int u_reflection_on;
uniform mat4 u_reflection_matrix;  // the reflection camera's view-projection when it drew

float shadow_factor(vec3 n) {
  if (u_shadows_on == 0 || u_receive_shadows == 0) return 1.0;
  vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float ndl = max(dot(n, u_sun_dir), 0.0);
  float bias = mix(0.004, 0.001, ndl);
  // One linear-filtered comparison: the sampler blends the four nearest map texels.
  float s = texture(u_shadow_map, vec3(p.xy, p.z - bias));
  // Fade out towards the edge of the shadowed box.
  vec2 edge = min(p.xy, 1.0 - p.xy);
  float fade = smoothstep(0.0, 0.08, min(edge.x, edge.y));
  return mix(1.0, s, u_shadow_strength * fade);
}

vec3 light_surface(vec3 albedo, vec3 n, float gloss, float shadow) {
  float ndl = max(dot(n, u_sun_dir), 0.0);
  vec3 ambient = u_ambient * (0.8 + 0.2 * n.y);
  vec3 c = albedo * (ambient + u_sun_color * ndl * shadow);
  if (gloss < 0.01 && u_light_count == 0) return c;  // matt surfaces: no highlights to work out
  vec3 v = normalize(u_eye - v_world);
  float power = mix(8.0, 160.0, gloss);
  if (gloss >= 0.01 && ndl > 0.0) {
    vec3 h = normalize(u_sun_dir + v);
    c += u_sun_color * pow(max(dot(n, h), 0.0), power) * gloss * shadow * 0.6;
  }
  for (int i = 0; i < u_light_count; ++i) {
    vec3 L = u_light_pos[i].xyz - v_world;
    float d = length(L);
    L /= max(d, 1e-4);
    float att = clamp(1.0 - d / u_light_pos[i].w, 0.0, 1.0);
    att *= att;
    if (u_light_dir[i].w > -1.0) att *= smoothstep(u_light_dir[i].w, u_light_color[i].w, dot(-L, u_light_dir[i].xyz));
    float nl = max(dot(n, L), 0.0);
    vec3 hh = normalize(L + v);
    float sp = nl > 0.0 ? pow(max(dot(n, hh), 0.0), power) * gloss * 0.6 : 0.0;
    c += (albedo * nl + sp) * u_light_color[i].rgb * att;
  }
  return c;
}

// What a mirroring surface shows in the world direction r: the reflection camera's picture,
// looked up by direction (directions behind that camera fold to its front, those beyond its
// edges take the edge), or `fallback` (the sky colour) without a reflection.
vec3 reflected_color(vec3 r, vec3 fallback) {
  if (u_reflection_on == 0) return fallback;
  vec4 c = u_reflection_matrix * vec4(r, 0.0);
  vec2 uv = clamp(c.xy / max(abs(c.w), 0.05) * 0.5 + 0.5, 0.0, 1.0);
  return texture(u_reflection, uv).rgb;
}

vec3 apply_fog(vec3 c) {
  if (u_fog_mode == 0) return c;
  return mix(u_fog_color, c, v_fog);
}
)";

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
uniform mat4 u_shadow_matrix;
uniform vec3 u_eye;
uniform int u_fog_mode;
uniform vec3 u_fog_params;      // density, start, end
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadow;
out float v_fog;                // 1: no fog, 0: all fog (worked out per vertex: cheaper)
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  float d = length(u_eye - world.xyz);
  if (u_fog_mode == 1) v_fog = clamp((u_fog_params.z - d) / max(u_fog_params.z - u_fog_params.y, 1e-3), 0.0, 1.0);
  else if (u_fog_mode == 2) v_fog = exp(-u_fog_params.x * d);
  else if (u_fog_mode == 3) { float e = u_fog_params.x * d; v_fog = exp(-e * e); }
  else v_fog = 1.0;
  v_normal = u_normal_matrix * a_normal;
  v_uv = a_uv;
  v_color = a_color;
  v_shadow = u_shadow_matrix * world;
  gl_Position = u_view_projection * world;
}
)";

const char* const kSurfaceFragment = R"(
uniform vec4 u_color;
uniform sampler2D u_main_tex;
uniform vec4 u_main_st;   // tiling xy, offset zw
uniform float u_gloss;
uniform float u_metallic;
uniform vec3 u_sky_color;
uniform vec3 u_emission;
uniform int u_unlit;
uniform float u_reflectivity;  // water and mirrors: how much of the surroundings they show
void main() {
  vec4 base = texture(u_main_tex, v_uv * u_main_st.xy + u_main_st.zw) * u_color * v_color;
  vec3 c;
  if (u_unlit == 1) {
    c = base.rgb;
  } else {
    vec3 n = normalize(v_normal);
    // Metal shows less of its own colour and more of the sky it mirrors.
    c = light_surface(base.rgb * (1.0 - 0.6 * u_metallic), n, u_gloss, shadow_factor(n)) + u_emission;
    vec3 env = u_sky_color;
    if (u_reflection_on == 1 && (u_metallic > 0.0 || u_reflectivity > 0.0))
      env = reflected_color(reflect(normalize(v_world - u_eye), n), u_sky_color);
    c += env * base.rgb * u_metallic * (0.25 + 0.35 * u_gloss);
    if (u_reflectivity > 0.0 && u_reflection_on == 1) {
      // More mirror at grazing angles, as on a lake seen from the shore.
      float f = pow(1.0 - max(dot(n, normalize(u_eye - v_world)), 0.0), 5.0);
      c = mix(c, env, u_reflectivity * (0.25 + 0.75 * f));
    }
  }
  frag = vec4(apply_fog(c), base.a);
}
)";

// The fresnel term is 0 facing the eye and 1 at the silhouette. The pearl mix reaches its limit of
// 0.7 once fresnel passes about 0.71, and a u_pearl alpha of 0 turns it off. The decal is laid
// over the paint before lighting, so it is shaded and coated like the paint. At gloss 1 the coat
// adds 0.16 of the reflection head-on and 0.76 at the edge; without a reflection it adds sky
// colour from 0 up to 0.3. The reflect call takes -v because it expects the direction from the eye
// to the surface.
const char* const kCarPaintFragment = R"(
uniform vec4 u_color;
uniform sampler2D u_main_tex;
uniform vec4 u_main_st;
uniform vec4 u_pearl;
uniform sampler2D u_decal;
uniform vec4 u_decal_color;
uniform vec4 u_decal_st;
uniform float u_gloss;
uniform vec3 u_sky_color;
void main() {
  vec3 n = normalize(v_normal);
  vec3 v = normalize(u_eye - v_world);
  float fresnel = pow(1.0 - max(dot(n, v), 0.0), 3.0);
  vec4 base = texture(u_main_tex, v_uv * u_main_st.xy + u_main_st.zw) * u_color;
  // Pearlescent paint turns towards its second colour at grazing angles.
  vec3 paint = mix(base.rgb, u_pearl.rgb, clamp(fresnel * 1.4, 0.0, 1.0) * 0.7 * u_pearl.a);
  vec4 decal = texture(u_decal, v_uv * u_decal_st.xy + u_decal_st.zw) * u_decal_color;
  vec3 albedo = mix(paint, decal.rgb, clamp(decal.a, 0.0, 1.0));
  vec3 c = light_surface(albedo, n, u_gloss, shadow_factor(n));
  // The clear coat mirrors the surroundings (or, without a reflection, the sky).
  if (u_reflection_on == 1) c += reflected_color(reflect(-v, n), u_sky_color) * (0.16 + 0.6 * fresnel) * u_gloss;
  else c += u_sky_color * fresnel * 0.3 * u_gloss;
  frag = vec4(apply_fog(c), 1.0);
}
)";

const char* const kTerrainFragment = R"(
uniform vec4 u_color;
uniform int u_layer_count;
uniform sampler2D u_layer0;
uniform sampler2D u_layer1;
uniform sampler2D u_layer2;
uniform sampler2D u_layer3;
uniform vec4 u_layer_st[4];
uniform vec4 u_layer_tint[4];
void main() {
  vec4 w = v_color;
  // Layers that do not show here are not sampled (most of a terrain has one or two).
  vec3 a = vec3(0.0);
  if (w.r > 0.004) a += texture(u_layer0, v_uv * u_layer_st[0].xy + u_layer_st[0].zw).rgb * u_layer_tint[0].rgb * w.r;
  if (u_layer_count > 1 && w.g > 0.004) a += texture(u_layer1, v_uv * u_layer_st[1].xy + u_layer_st[1].zw).rgb * u_layer_tint[1].rgb * w.g;
  if (u_layer_count > 2 && w.b > 0.004) a += texture(u_layer2, v_uv * u_layer_st[2].xy + u_layer_st[2].zw).rgb * u_layer_tint[2].rgb * w.b;
  if (u_layer_count > 3 && w.a > 0.004) a += texture(u_layer3, v_uv * u_layer_st[3].xy + u_layer_st[3].zw).rgb * u_layer_tint[3].rgb * w.a;
  float total = (w.r > 0.004 ? w.r : 0.0) + (u_layer_count > 1 && w.g > 0.004 ? w.g : 0.0) +
                (u_layer_count > 2 && w.b > 0.004 ? w.b : 0.0) + (u_layer_count > 3 && w.a > 0.004 ? w.a : 0.0);
  a /= max(total, 1e-3);
  vec3 n = normalize(v_normal);
  vec3 c = light_surface(a * u_color.rgb, n, 0.0, shadow_factor(n));
  frag = vec4(apply_fog(c), 1.0);
}
)";

// The corners (-1,-1), (3,-1) and (-1,3) come from gl_VertexID, so a draw of three vertices needs
// no vertex buffer. The depth is exactly 1, the usual cleared value, so a strict less-than depth
// test would reject the sky. The divide by w has to wait for the fragment shader, since dividing
// at the corners would bend the view directions in between.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 u_inverse_view_projection;
out vec4 v_far;  // the far-plane point in the world, before the divide (linear on screen)
void main() {
  // One triangle that covers the screen, on the far plane.
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  v_far = u_inverse_view_projection * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Works from the view direction d. In a panorama, looking along +z reads u = 0.5 and straight up
// reads v = 1; the clamp keeps rounding from pushing asin out of its domain. The gradient
// exponents below 1 make the colour leave the horizon quickly: at d.y = 0.1 it is already about
// 0.35 of the way to the top. The order matters: clouds are mixed over the stars and hide them,
// while the sun is added after the clouds and shines through. The disc is full within u_sun_size
// radians and gone at 1.25 times that; size 0 also removes the glow.
const char* const kSkyFragment = R"(#version 330 core
in vec4 v_far;
out vec4 frag;
uniform vec3 u_eye;
uniform vec4 u_top;
uniform vec4 u_horizon;
uniform vec4 u_bottom;
uniform vec4 u_sun_color;
uniform vec3 u_sun_dir;
uniform float u_sun_size;
uniform float u_exposure;
uniform float u_stars;
uniform int u_has_clouds;
uniform sampler2D u_clouds;
uniform int u_has_panorama;
uniform sampler2D u_panorama;
uniform float u_time;
void main() {
  vec3 d = normalize(v_far.xyz / v_far.w - u_eye);
  vec3 c;
  if (u_has_panorama == 1) {
    vec2 uv = vec2(atan(d.x, d.z) / 6.2831853 + 0.5, asin(clamp(d.y, -1.0, 1.0)) / 3.14159265 + 0.5);
    c = texture(u_panorama, uv).rgb;
  } else if (d.y >= 0.0) {
    c = mix(u_horizon.rgb, u_top.rgb, pow(d.y, 0.45));
  } else {
    c = mix(u_horizon.rgb, u_bottom.rgb, pow(-d.y, 0.35));
  }
  if (u_stars > 0.0 && d.y > 0.0) {
    vec3 cell = floor(d * 220.0);
    float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    c += vec3(step(0.997, h) * smoothstep(0.0, 0.3, d.y) * u_stars * (0.5 + 0.5 * fract(h * 91.7)));
  }
  if (u_has_clouds == 1 && d.y > 0.01) {
    vec2 uv = d.xz / (d.y + 0.15) * 0.2 + vec2(u_time * 0.002, 0.0);
    float cover = texture(u_clouds, uv).a * smoothstep(0.01, 0.3, d.y);
    vec3 cloud = mix(u_horizon.rgb, vec3(1.0), 0.75) * mix(1.0, 0.25, clamp(u_stars, 0.0, 1.0));
    c = mix(c, cloud, cover * 0.8);
  }
  if (u_sun_size > 0.0) {
    float sd = dot(d, u_sun_dir);
    float disc = smoothstep(cos(u_sun_size * 1.25), cos(u_sun_size), sd);
    float glow = pow(max(sd, 0.0), 48.0) * 0.3;
    c += u_sun_color.rgb * (disc + glow);
  }
  frag = vec4(c * u_exposure, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix. Locations 1 and 2 are uv and
// colour here, unlike in kMeshVertex, so a mesh's vertex array does not fit this shader.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_world = a_position;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
out vec4 frag;
uniform sampler2D u_main_tex;
uniform vec3 u_eye;
uniform int u_fog_mode;
uniform vec3 u_fog_color;
uniform vec3 u_fog_params;
uniform int u_additive;
void main() {
  vec4 c = texture(u_main_tex, v_uv) * v_color;
  float f = 1.0;
  if (u_fog_mode != 0) {
    float d = length(u_eye - v_world);
    if (u_fog_mode == 1) f = clamp((u_fog_params.z - d) / max(u_fog_params.z - u_fog_params.y, 1e-3), 0.0, 1.0);
    else if (u_fog_mode == 2) f = exp(-u_fog_params.x * d);
    else { float e = u_fog_params.x * d; f = exp(-e * e); }
  }
  if (u_additive == 1) frag = vec4(c.rgb * c.a * f, 1.0);
  else frag = vec4(mix(u_fog_color, c.rgb, f), c.a);
}
)";

// Takes positions in pixels with the origin at the top left and y downwards, hence the flipped
// sign for y. On a 1280x720 screen (0,0) goes to (-1,1), (640,360) to the centre and (1280,720) to
// (1,-1). Depth is constant, so it cannot order overlapping elements.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_sdf;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_sdf;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_sdf = a_sdf;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// v_sdf.x chooses the mode. Above 0, the texture's alpha is read as a distance, v_sdf.y is the
// value at the outline and v_sdf.x the width of the soft edge: with 0.2 and 0.5, alpha 0.4 gives
// nothing, 0.5 half and 0.6 full cover, and the texture's rgb is ignored. At 0 or below it is a
// plain tinted picture; smoothstep would also be undefined with equal edges.
const char* const kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec2 v_sdf;
out vec4 frag;
uniform sampler2D u_main_tex;
void main() {
  vec4 t = texture(u_main_tex, v_uv);
  if (v_sdf.x > 0.0) {
    float a = smoothstep(v_sdf.y - v_sdf.x * 0.5, v_sdf.y + v_sdf.x * 0.5, t.a);
    frag = vec4(v_color.rgb, v_color.a * a);
  } else {
    frag = t * v_color;
  }
}
)";

// Reads just the position, at the same location 0 as kMeshVertex, so the same mesh vertex arrays
// can be drawn. The depth written must agree with what shadow_factor compares, so
// u_view_projection here and u_shadow_matrix there have to describe the same projection.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_view_projection;
void main() { gl_Position = u_view_projection * u_model * vec4(a_position, 1.0); }
)";

// Has no colour output; the depth comes from gl_Position without any code here.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// GLSL wants the version line first and functions declared before their use, so the order of the
// three parts is fixed. A body must therefore have no version line, must define main and write
// frag, and must not declare again what kLighting declares, such as u_eye. In the shared code, a
// light of range 10 at distance 5 is cut to (1 - 0.5) squared, 0.25, and a direction w of -1 skips
// the spot cone. Points outside the shadow map count as fully lit.
std::string lit_fragment(const char* body) { return std::string("#version 330 core\n") + kLighting + body; }

}  // namespace offroad::gl_shaders
