/*
 * Turns a FramePlan into OpenGL calls. draw_frame builds the plan, then draws the sun's shadow
 * map, the cameras that render into textures, the screen's cameras and finally the UI, because
 * later steps sample or cover what earlier ones made. Impl holds the GL objects and the state
 * those steps share: `current` saves rebinding a program, and pass_serial tells a lit program
 * whether it already has this pass's values. late_frame and render_to_image make the window's
 * context current and then share draw_frame, differing in the framebuffer they pass.
 */
#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_resources.h"
#include "platform/render/gl_shader_sources.h"
#include "platform/render/window.h"

namespace offroad {

namespace {

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// A framebuffer with a colour and a depth attachment (renderbuffers).
struct OffscreenTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;

  // Keeps the buffers while the size stays the same, otherwise throws them away and makes new
  // ones. Renderbuffers cannot be sampled by a shader, so the picture leaves only through a blit
  // or glReadPixels.
  void ensure(int w, int h) {
    if (fbo && w == width && h == height) return;
    release();
    width = w;
    height = h;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
  // Zeroes the names and the size, so a second release does nothing and the next ensure() starts
  // afresh.
  void release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    width = height = 0;
  }
};

// glm stores matrices column by column as GL expects, hence no transpose. A location of -1 skips
// the call, as in the two helpers below.
void set_mat4(GLint loc, const Mat4& m) {
  if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}
void set_color(GLint loc, const Color& c) {
  if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}
void set_vec3(GLint loc, const Vec3& v) {
  if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
}

enum class Program { Surface, CarPaint, Terrain };

// The texture unit of the scene's reflection (0 and 1 are the materials', 7 the shadow map's).
constexpr int kReflectionUnit = 2;

}  // namespace

// Owns the renderer's GL objects, so it must be made and destroyed while the window's context is
// current. `sources` is keyed by the addresses of the GlProgram members, so an Impl has to stay
// where it was made; GlRenderer holds it through a unique_ptr.
struct GlRenderer::Impl {
  GlResources resources;
  GlProgram surface, car_paint, terrain, sky, particle, ui, shadow;
  GLuint sky_vao = 0;
  GLuint particle_vao = 0, particle_vbo = 0, particle_ebo = 0;
  // How many quads the particle index buffer covers so far; it only grows.
  size_t particle_quads_indexed = 0;
  GLuint ui_vao = 0, ui_vbo = 0, ui_ebo = 0;
  OffscreenTarget scene, capture;
  GLuint shadow_fbo = 0, shadow_map = 0;
  int shadow_size = 0;
  // Zero point of the sky shader's u_time.
  Clock::time_point started = Clock::now();

  // Per-frame bookkeeping.
  GlProgram* current = nullptr;
  // Counts camera passes and is never reset between frames, so a stamp left by an earlier frame
  // cannot match the current pass. Uniforms belong to a program, so each lit program has its own
  // stamp below; -1 means it has had no values yet.
  int pass_serial = 0;
  int surface_pass = -1, car_pass = -1, terrain_pass = -1;
  FrameStats stats;
  // Whether the lit programs mirror the reflection texture in the passes being drawn.
  bool reflection_on = false;
  // View-projection the reflection texture was drawn with; sent to the shaders only while
  // reflection_on is set.
  Mat4 reflection_matrix{1};
  std::vector<const Texture*> failed_targets;  // render targets the driver refused (said once)

  // GL ignores the name 0 in these deletes, so this also works when build() stopped before making
  // the arrays and buffers. The programs and resources are destroyed after this body and need the
  // context as well.
  ~Impl() {
    scene.release();
    capture.release();
    if (shadow_fbo) glDeleteFramebuffers(1, &shadow_fbo);
    if (shadow_map) glDeleteTextures(1, &shadow_map);
    GLuint vaos[] = {sky_vao, particle_vao, ui_vao};
    glDeleteVertexArrays(3, vaos);
    GLuint buffers[] = {particle_vbo, particle_ebo, ui_vbo, ui_ebo};
    glDeleteBuffers(4, buffers);
  }

  // Programs are compiled on first use: the menu draws only its UI, a drive scene all of
  // them (a software GL spends most of its start compiling). The UI program is compiled
  // at once, so a driver that cannot run ours is found when the renderer starts.
  struct ProgramSource {
    const char* vertex;
    std::string fragment;
    const char* name;
    void (*samplers)(GlProgram&);  // fixed texture units
    // Set before the first attempt and never cleared, so a program that failed is not compiled
    // again on each draw.
    bool tried = false;
  };
  std::unordered_map<const GlProgram*, ProgramSource> sources;

  // Must run before the first compile(), which finds a program's sources with at() and would throw
  // on one not listed here.
  void describe_programs() {
    using namespace gl_shaders;
    // Sampler units are stored in the program, so setting them once after linking is enough; the
    // draw functions then only bind textures to the same units.
    auto lit_units = [](GlProgram& p) {
      glUniform1i(p.uniform("u_main_tex"), 0);
      glUniform1i(p.uniform("u_decal"), 1);
      glUniform1i(p.uniform("u_shadow_map"), 7);
      glUniform1i(p.uniform("u_reflection"), kReflectionUnit);
    };
    sources[&surface] = {kMeshVertex, lit_fragment(kSurfaceFragment), "surface", lit_units};
    sources[&car_paint] = {kMeshVertex, lit_fragment(kCarPaintFragment), "car paint", lit_units};
    sources[&terrain] = {kMeshVertex, lit_fragment(kTerrainFragment), "terrain", [](GlProgram& p) {
                           for (int i = 0; i < 4; ++i) glUniform1i(p.uniform(("u_layer" + std::to_string(i)).c_str()), i);
                           glUniform1i(p.uniform("u_shadow_map"), 7);
                         }};
    sources[&sky] = {kSkyVertex, kSkyFragment, "sky", [](GlProgram& p) {
                       glUniform1i(p.uniform("u_clouds"), 0);
                       glUniform1i(p.uniform("u_panorama"), 1);
                     }};
    sources[&particle] = {kParticleVertex, kParticleFragment, "particle",
                          [](GlProgram& p) { glUniform1i(p.uniform("u_main_tex"), 0); }};
    sources[&ui] = {kUiVertex, kUiFragment, "ui", [](GlProgram& p) { glUniform1i(p.uniform("u_main_tex"), 0); }};
    sources[&shadow] = {kShadowVertex, kShadowFragment, "shadow", [](GlProgram&) {}};
  }

  // Compiles a program the first time it is needed; false (said once) when it cannot.
  bool compile(GlProgram& p, std::string& error) {
    if (p.id()) return true;
    ProgramSource& source = sources.at(&p);
    // A repeated failure returns false and leaves `error` untouched. use() relies on that: it logs
    // only when there is text, so the message appears once.
    if (source.tried) return false;
    source.tried = true;
    std::string why;
    if (!p.build(source.vertex, source.fragment.c_str(), why)) {
      error = std::string(source.name) + " shader: " + why;
      return false;
    }
    // glUniform writes to whichever program is in use, so this one is made current for its
    // samplers and the previous one is put back afterwards.
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(p.id());
    source.samplers(p);
    glUseProgram(static_cast<GLuint>(previous));
    return true;
  }

  // Compiles the UI program before making any buffer, so a failure here returns with nothing half
  // built. The other programs wait for use().
  bool build(std::string& error) {
    describe_programs();
    if (!compile(ui, error)) return false;
    glGenVertexArrays(1, &sky_vao);
    glGenVertexArrays(1, &particle_vao);
    glGenBuffers(1, &particle_vbo);
    glGenBuffers(1, &particle_ebo);
    glBindVertexArray(particle_vao);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particle_ebo);
    const GLsizei ps = sizeof(ParticleVertex);
    // Each attribute pointer remembers the buffer bound to GL_ARRAY_BUFFER at this moment, and the
    // vertex array remembers the element buffer. Drawing therefore needs only the vertex array
    // bound. The attribute numbers must agree with the inputs of the particle shader.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: the shader reads 255 as 1.0 and 0 as 0.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, ps, reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
    glGenVertexArrays(1, &ui_vao);
    glGenBuffers(1, &ui_vbo);
    glGenBuffers(1, &ui_ebo);
    glBindVertexArray(ui_vao);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ebo);
    const GLsizei us = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, us, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    // The UI vertex carries one attribute more than the particle's, its `sdf` pair at location 3.
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, sdf)));
    glBindVertexArray(0);
    return true;
  }

  // Makes the depth texture again whenever the size changes, and keeps the framebuffer object. On
  // a change it leaves shadow_fbo bound and the new texture on whichever unit is active, so
  // callers bind what they need afterwards.
  void ensure_shadow_map(int size) {
    if (shadow_map && shadow_size == size) return;
    if (!shadow_fbo) glGenFramebuffers(1, &shadow_fbo);
    if (shadow_map) glDeleteTextures(1, &shadow_map);
    glGenTextures(1, &shadow_map);
    glBindTexture(GL_TEXTURE_2D, shadow_map);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With compare mode on, a lookup returns the result of comparing a reference depth with the
    // stored one instead of the depth itself, and linear filtering blends those results at the
    // shadow's edge. The shader must declare a shadow sampler to match.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map, 0);
    // The framebuffer has no colour attachment, so drawing and reading colour are turned off for
    // it.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    shadow_size = size;
  }

  // Makes a program current, compiling it on its first use. The check against `current` holds only
  // while programs are switched through here during a frame; draw_frame clears it at the start of
  // each one.
  void use(GlProgram& p) {
    if (current != &p) {
      if (!p.id()) {
        std::string error;
        if (!compile(p, error) && !error.empty()) log_error("The renderer cannot draw with the " + error);
      }
      glUseProgram(p.id());
      current = &p;
    }
  }

  // Scene-wide values a lit program needs, once per camera pass.
  void set_pass_uniforms(GlProgram& p, int& stamp, const FramePlan& plan, const CameraPass& pass) {
    // The first draw of a program in a pass sends these values and the pass's later draws with it
    // skip them. Anything that varies per item has to be set in draw_item instead.
    if (stamp == pass_serial) return;
    stamp = pass_serial;
    set_mat4(p.uniform("u_view_projection"), pass.view_projection);
    set_vec3(p.uniform("u_eye"), pass.eye);
    set_vec3(p.uniform("u_ambient"), plan.ambient);
    set_vec3(p.uniform("u_sun_dir"), plan.sun_direction);
    // Without a sun its light is black, so the shader needs no separate switch.
    set_vec3(p.uniform("u_sun_color"), plan.has_sun ? plan.sun_color : Vec3(0));
    int n = static_cast<int>(pass.lights.size());
    glUniform1i(p.uniform("u_light_count"), n);
    // Room for four lights, so a pass must not carry more than four.
    Vec4 pos[4], col[4], dir[4];
    for (int i = 0; i < n; ++i) {
      const LocalLight& l = pass.lights[i];
      // The spare fourth component carries a scalar: range with the position, the inner cone's
      // cosine with the colour and the outer one with the direction.
      pos[i] = Vec4(l.position, l.range);
      col[i] = Vec4(l.color, l.cos_inner);
      dir[i] = Vec4(l.direction, l.cos_outer);
    }
    if (n > 0) {
      glUniform4fv(p.uniform("u_light_pos"), n, glm::value_ptr(pos[0]));
      glUniform4fv(p.uniform("u_light_color"), n, glm::value_ptr(col[0]));
      glUniform4fv(p.uniform("u_light_dir"), n, glm::value_ptr(dir[0]));
    }
    glUniform1i(p.uniform("u_fog_mode"), plan.fog_mode);
    set_vec3(p.uniform("u_fog_color"), Vec3(plan.fog_color.r, plan.fog_color.g, plan.fog_color.b));
    set_vec3(p.uniform("u_fog_params"), Vec3(plan.fog_density, plan.fog_start, plan.fog_end));
    glUniform1i(p.uniform("u_reflection_on"), reflection_on ? 1 : 0);
    if (reflection_on) set_mat4(p.uniform("u_reflection_matrix"), reflection_matrix);
    glUniform1i(p.uniform("u_shadows_on"), pass.shadows ? 1 : 0);
    if (pass.shadows) {
      // From clip space of the light to the map's 0..1 is done in the shader.
      set_mat4(p.uniform("u_shadow_matrix"), pass.shadow_view_projection);
      glUniform1f(p.uniform("u_shadow_strength"), plan.shadow_strength);
      // Size of one shadow texel in map coordinates, for example 1/2048 for a 2048 map.
      // shadow_size has to be settled by now, which is why draw_frame prepares the map before any
      // pass.
      glUniform1f(p.uniform("u_shadow_texel"), 1.f / std::max(shadow_size, 1));
    } else {
      set_mat4(p.uniform("u_shadow_matrix"), Mat4(1));
    }
  }

  void bind_texture(int unit, GLuint id) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, id);
  }

  // Uses the fallback both when the material has no such slot and when the slot holds no texture.
  GLuint texture_of(const Material& m, const char* property, GLuint fallback) {
    const TextureSlot* slot = m.texture_slot(property);
    if (!slot || !slot->texture) return fallback;
    return resources.texture(slot->texture.get());
  }

  // Scale in xy and offset in zw; a missing slot gives scale 1 and offset 0, which leaves the
  // coordinates unchanged.
  static Vec4 st_of(const Material& m, const char* property) {
    const TextureSlot* slot = m.texture_slot(property);
    if (!slot) return Vec4(1, 1, 0, 0);
    return Vec4(slot->scale, slot->offset);
  }

  // Draws one mesh range with the program its kind calls for: terrain layers win over the
  // material's shader name, then "car_paint", and every other name goes to the surface program.
  // Blending and depth writes are left as the caller set them, so opaque and transparent items
  // share this code.
  void draw_item(const DrawItem& item, const FramePlan& plan, const CameraPass& pass, Vec3 sky_color) {
    const Material& m = *item.material;
    const std::string& shader = m.shader();
    GlProgram* p;
    if (item.terrain) {
      p = &terrain;
      use(*p);
      set_pass_uniforms(*p, terrain_pass, plan, pass);
      const TerrainLayers& layers = *item.terrain;
      glUniform1i(p->uniform("u_layer_count"), layers.count);
      Vec4 st[4], tint[4];
      for (int i = 0; i < 4; ++i) {
        // Fills all four layer slots by repeating the last layer. With two layers the slots take
        // 0, 1, 1, 1; with none, all of them read slot 0, and u_layer_count tells the shader how
        // many count.
        int k = std::min(i, std::max(layers.count - 1, 0));
        bind_texture(i, resources.texture(layers.textures[k].get()));
        st[i] = layers.tiling[k];
        const Color& c = layers.tints[k];
        tint[i] = Vec4(c.r, c.g, c.b, c.a);
      }
      glUniform4fv(p->uniform("u_layer_st"), 4, glm::value_ptr(st[0]));
      glUniform4fv(p->uniform("u_layer_tint"), 4, glm::value_ptr(tint[0]));
      set_color(p->uniform("u_color"), m.color());
    } else if (shader == "car_paint") {
      p = &car_paint;
      use(*p);
      set_pass_uniforms(*p, car_pass, plan, pass);
      set_color(p->uniform("u_color"), m.color());
      bind_texture(0, texture_of(m, "_MainTex", resources.white()));
      Vec4 main_st = st_of(m, "_MainTex");
      glUniform4fv(p->uniform("u_main_st"), 1, glm::value_ptr(main_st));
      set_color(p->uniform("u_pearl"), m.get_color("_PearlescentColor"));
      bind_texture(1, texture_of(m, "_Decal", resources.clear()));
      set_color(p->uniform("u_decal_color"), m.get_color("_DecalColor"));
      float s = m.get_float("_DecalUVScale", 1);
      Vec4 decal_st = st_of(m, "_Decal");
      // The extra factor scales only the repeat, not the offset: a slot scale of 2 with
      // _DecalUVScale 1.5 gives 3.
      decal_st.x *= s;
      decal_st.y *= s;
      glUniform4fv(p->uniform("u_decal_st"), 1, glm::value_ptr(decal_st));
      glUniform1f(p->uniform("u_gloss"), m.get_float("_Glossiness", 0.8f));
      set_vec3(p->uniform("u_sky_color"), sky_color);
    } else {
      p = &surface;
      use(*p);
      set_pass_uniforms(*p, surface_pass, plan, pass);
      set_color(p->uniform("u_color"), m.color());
      bind_texture(0, texture_of(m, "_MainTex", resources.white()));
      Vec4 main_st = st_of(m, "_MainTex");
      glUniform4fv(p->uniform("u_main_st"), 1, glm::value_ptr(main_st));
      glUniform1f(p->uniform("u_gloss"), m.get_float("_Glossiness", 0.15f));
      glUniform1f(p->uniform("u_metallic"), m.get_float("_Metallic", 0));
      set_vec3(p->uniform("u_sky_color"), sky_color);
      Color e = m.get_color("_EmissionColor");
      set_vec3(p->uniform("u_emission"), Vec3(e.r, e.g, e.b));
      // Both "unlit" and "particle" materials on meshes go through the surface program with this
      // flag set.
      glUniform1i(p->uniform("u_unlit"), (shader == "unlit" || shader == "particle") ? 1 : 0);
      glUniform1f(p->uniform("u_reflectivity"), m.get_float("_Reflectivity", 0));
    }
    glUniform1i(p->uniform("u_receive_shadows"), item.receive_shadows ? 1 : 0);
    set_mat4(p->uniform("u_model"), item.model);
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling,
    // where the model matrix itself would tilt them.
    glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(p->uniform("u_normal_matrix"), 1, GL_FALSE, glm::value_ptr(normal_matrix));
    const GlMesh& gm = resources.mesh(*item.mesh);
    glBindVertexArray(gm.vao);
    // Front faces are clockwise here. A negative scale reverses the winding on screen, so mirrored
    // items swap the rule, or culling would remove their visible side. It is set for each item, so
    // none inherits it from the one before.
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    // The last argument is a byte offset into the index buffer: a range starting at index 300
    // begins at byte 1200.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.range.index_count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(item.range.first_index) * sizeof(uint32_t)));
    ++stats.draw_calls;
    // Triangles are counted only here, so shadow casters, the sky, particles and the UI add draw
    // calls but no triangles.
    stats.triangles += static_cast<int>(item.range.index_count / 3);
  }

  // Draws the pass's casters into the depth map as seen along shadow_view_projection, then leaves
  // the map bound on unit 7, where the lit programs' samplers look for it. It changes the
  // framebuffer and viewport, which the caller must set again.
  void draw_shadow_map(const CameraPass& pass, int size) {
    ensure_shadow_map(size);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // With culling off both sides of a caster write depth, so mirrored items need no change of
    // winding here.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep surfaces, so that lit
    // surfaces do not speckle themselves with shadow.
    glPolygonOffset(1.5f, 3.f);
    use(shadow);
    set_mat4(shadow.uniform("u_view_projection"), pass.shadow_view_projection);
    GLint model = shadow.uniform("u_model");
    for (const DrawItem& c : pass.shadow_casters) {
      const GlMesh& gm = resources.mesh(*c.mesh);
      glBindVertexArray(gm.vao);
      set_mat4(model, c.model);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.range.index_count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(c.range.first_index) * sizeof(uint32_t)));
      ++stats.draw_calls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE7);
    glBindTexture(GL_TEXTURE_2D, shadow_map);
  }

  // Fills the background from the material in pass.sky, which must not be null. A material whose
  // shader is not "sky" still works: its plain colour is used for top, horizon and bottom alike,
  // with exposure 1 and no sun disc.
  void draw_sky(const CameraPass& pass, const FramePlan& plan) {
    const Material& m = *pass.sky;
    use(sky);
    set_mat4(sky.uniform("u_inverse_view_projection"), glm::inverse(pass.view_projection));
    set_vec3(sky.uniform("u_eye"), pass.eye);
    bool is_sky = m.shader() == "sky";
    if (is_sky) {
      set_color(sky.uniform("u_top"), m.get_color("_TopColor"));
      set_color(sky.uniform("u_horizon"), m.get_color("_HorizonColor"));
      set_color(sky.uniform("u_bottom"), m.get_color("_BottomColor"));
    } else {
      for (const char* u : {"u_top", "u_horizon", "u_bottom"}) set_color(sky.uniform(u), m.color());
    }
    set_color(sky.uniform("u_sun_color"), is_sky ? m.get_color("_SunColor") : Color{1, 1, 1, 1});
    set_vec3(sky.uniform("u_sun_dir"), plan.sun_direction);
    // Size 0 stands for no disc, used when the scene has no sun or the material is not a "sky"
    // one.
    glUniform1f(sky.uniform("u_sun_size"), plan.has_sun && is_sky ? m.get_float("_SunSize") : 0.f);
    glUniform1f(sky.uniform("u_exposure"), is_sky ? m.get_float("_Exposure", 1) : 1.f);
    glUniform1f(sky.uniform("u_stars"), m.get_float("_Stars"));
    TexturePtr clouds = m.get_texture("_CloudTex");
    // The flag tells the shader whether the material has such a texture, as u_has_panorama does
    // for the main texture below.
    glUniform1i(sky.uniform("u_has_clouds"), clouds ? 1 : 0);
    bind_texture(0, resources.texture(clouds.get()));
    TexturePtr panorama = m.main_texture();
    glUniform1i(sky.uniform("u_has_panorama"), panorama ? 1 : 0);
    bind_texture(1, resources.texture(panorama.get()));
    // Measured in double and narrowed only at the end, so the subtraction itself loses nothing.
    glUniform1f(sky.uniform("u_time"), static_cast<float>(std::chrono::duration<double>(Clock::now() - started).count()));
    // The sky must leave no depth of its own, since transparent items and particles are tested
    // against the depth buffer after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // the screen triangle winds the other way from meshes
    // This vertex array has no attributes; the three corners come from the vertex shader. A core
    // profile still refuses to draw without one bound.
    glBindVertexArray(sky_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    ++stats.draw_calls;
  }

  // Sends the particles of all passes in one go; each batch later picks its part through
  // first_vertex. Runs once a frame, before any pass draws.
  void upload_particles(const FramePlan& plan) {
    if (plan.particle_vertices.empty()) return;
    glBindVertexArray(particle_vao);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.particle_vertices.size() * sizeof(ParticleVertex)),
                 plan.particle_vertices.data(), GL_STREAM_DRAW);
    // Particles come as four vertices each, so 400 vertices make 100 quads.
    size_t quads = plan.particle_vertices.size() / 4;
    if (quads > particle_quads_indexed) {
      // Growing at least to double keeps rebuilds rare: with 100 quads indexed and 120 needed, it
      // makes 200. The indices are the same whatever the particles are, so the buffer is kept
      // between frames.
      size_t n = std::max(quads, particle_quads_indexed * 2);
      std::vector<uint32_t> idx(n * 6);
      for (size_t q = 0; q < n; ++q) {
        uint32_t b = static_cast<uint32_t>(q * 4);
        uint32_t* o = &idx[q * 6];
        // Two triangles sharing the diagonal from corner 0 to corner 2. Quad 2 starts at vertex 8
        // and gives 8, 9, 10 and 8, 10, 11.
        o[0] = b, o[1] = b + 1, o[2] = b + 2, o[3] = b, o[4] = b + 2, o[5] = b + 3;
      }
      // The element buffer belongs to particle_vao, so that array must be bound here, as it is
      // above.
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
      particle_quads_indexed = n;
    }
  }

  void draw_particles(const CameraPass& pass, const FramePlan& plan) {
    if (pass.particles.empty()) return;
    use(particle);
    set_mat4(particle.uniform("u_view_projection"), pass.view_projection);
    set_vec3(particle.uniform("u_eye"), pass.eye);
    glUniform1i(particle.uniform("u_fog_mode"), plan.fog_mode);
    set_vec3(particle.uniform("u_fog_color"), Vec3(plan.fog_color.r, plan.fog_color.g, plan.fog_color.b));
    set_vec3(particle.uniform("u_fog_params"), Vec3(plan.fog_density, plan.fog_start, plan.fog_end));
    glBindVertexArray(particle_vao);
    // Particles are seen from both sides and are tested against depth without writing it, so they
    // do not cut holes in one another. Blending, depth writes and culling are put back at the end.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    GLint additive = particle.uniform("u_additive");
    for (const ParticleBatch& b : pass.particles) {
      // Additive particles are summed without weighting by alpha, unlike additive materials in
      // draw_pass; u_additive lets the shader allow for it.
      if (b.additive) glBlendFunc(GL_ONE, GL_ONE);
      else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glUniform1i(additive, b.additive ? 1 : 0);
      bind_texture(0, resources.texture(b.texture));
      // Turns vertices into indices, six for every four: first_vertex 40 is quad 10, whose indices
      // start at 60, or byte 240. This holds only if first_vertex is a multiple of four.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.particle_count * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(b.first_vertex / 4 * 6) * sizeof(uint32_t)));
      ++stats.draw_calls;
      stats.particles += static_cast<int>(b.particle_count);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
  }

  // One camera's picture into the bound framebuffer: clear, opaque, sky, transparent,
  // particles.
  void draw_pass(const CameraPass& pass, const FramePlan& plan) {
    // A new number makes every lit program send its pass values again. It has to change before the
    // first item is drawn, or the items would use the previous camera's matrices.
    ++pass_serial;
    glViewport(pass.x, pass.y, pass.width, pass.height);
    // glClear ignores the viewport but obeys the scissor, so this confines the clear to the
    // camera's rectangle and spares the views beside it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(pass.x, pass.y, pass.width, pass.height);
    // Clearing depth obeys the depth mask; with writes off the clear would do nothing.
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
      case CameraClearFlags::Skybox:
      case CameraClearFlags::SolidColor: {
        Color c = pass.background;
        // A gradient sky clears to its horizon colour rather than the camera's background, and
        // does so for both clear modes.
        if (pass.sky && pass.sky->shader() == "sky") c = pass.sky->get_color("_HorizonColor");
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Nothing:
        break;
    }
    glDisable(GL_SCISSOR_TEST);
    // The colour handed to shiny surfaces: the sky's horizon where there is a gradient sky, the
    // ambient light otherwise.
    Vec3 sky_color = plan.ambient;
    if (pass.sky && pass.sky->shader() == "sky") {
      Color h = pass.sky->get_color("_HorizonColor");
      sky_color = Vec3(h.r, h.g, h.b);
    }
    for (const DrawItem& item : pass.opaque) draw_item(item, plan, pass, sky_color);
    // Comes after the opaque items and before the transparent ones, which have to blend over it.
    if (pass.sky) draw_sky(pass, plan);
    if (!pass.transparent.empty()) {
      glEnable(GL_BLEND);
      // Transparent items keep the depth test but write no depth, so a near one does not hide
      // another drawn after it. Their order therefore decides the picture, and the plan's
      // back-to-front sorting is kept.
      glDepthMask(GL_FALSE);
      for (const DrawItem& item : pass.transparent) {
        // Normal blending treats alpha separately, so an opaque target stays opaque: alpha 0.5
        // over 1 gives 0.5 + 0.5 = 1, where one shared formula would give 0.25 + 0.5 = 0.75.
        if (item.material->blend_mode() == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        draw_item(item, plan, pass, sky_color);
      }
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
    draw_particles(pass, plan);
    // Summed over passes, so something seen by two cameras counts twice.
    stats.visible_renderers += static_cast<int>(pass.opaque.size() + pass.transparent.size());
  }

  // Draws the UI batches in list order with no depth test, so later ones cover earlier ones. Width
  // and height are those of the full picture, not of the scaled 3D view. Culling stays off
  // afterwards; draw_frame turns it on again for the next frame.
  void draw_ui(const UiDrawList& list, int width, int height) {
    if (list.batches.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    use(ui);
    glUniform2f(ui.uniform("u_screen"), static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(ui_vao);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    for (const UiBatch& b : list.batches) {
      if (b.index_count == 0) continue;
      if (b.clip.enabled) {
        glEnable(GL_SCISSOR_TEST);
        // Clip rectangles count y from the top and GL from the bottom. In a picture 720 high, a
        // clip at y 100 with height 50 gets a scissor y of 720 - 150 = 570.
        glScissor(b.clip.x, height - (b.clip.y + b.clip.height), b.clip.width, b.clip.height);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      bind_texture(0, resources.texture(b.texture));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.index_count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(b.first_index) * sizeof(uint32_t)));
      ++stats.draw_calls;
    }
    stats.ui_quads = list.quads;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
  }
};

// On failure the object still exists, with the reason in error_ and ok_ not set; late_frame,
// finish and render_to_image check ok_ before they touch GL. The context is made current first
// because building Impl calls GL.
GlRenderer::GlRenderer(Engine& engine, Window& window) : Renderer(engine), window_(window) {
  if (!window_.ok()) {
    error_ = "the window has no OpenGL context: " + window_.error();
    return;
  }
  window_.make_current();
  impl_ = std::make_unique<Impl>();
  if (!impl_->build(error_)) return;
  ok_ = true;
}

// Impl deletes GL objects, which belong to the window's context, so that context is made current
// first. The window must outlive the renderer.
GlRenderer::~GlRenderer() {
  if (window_.ok()) window_.make_current();
  impl_.reset();
}

// At least 1, so a window reported with no size never leads to a zero-sized picture.
int GlRenderer::screen_width() const { return std::max(window_.width(), 1); }
int GlRenderer::screen_height() const { return std::max(window_.height(), 1); }

// Framebuffer 0 is the window itself.
void GlRenderer::late_frame(Engine&) {
  if (!ok_) return;
  window_.make_current();
  draw_frame(0, screen_width(), screen_height());
}

// Blocks until the GPU has completed everything submitted so far.
void GlRenderer::finish() {
  if (ok_) glFinish();
}

// Draws one whole frame into `framebuffer`, with the UI at width x height and the 3D view possibly
// smaller. The context must be current and ok_ set. Building the plan and submitting it are timed
// separately.
void GlRenderer::draw_frame(unsigned framebuffer, int width, int height) {
  Impl& g = *impl_;
  auto t0 = Clock::now();
  // Scale is held between a quarter and full size. A width of 1280 at 0.75 gives 960; adding 0.5
  // rounds to the nearest pixel, and a scale of 0.999 or more takes the exact size.
  float scale = std::clamp(quality().resolution_scale, 0.25f, 1.f);
  int tw = scale >= 0.999f ? width : std::max(1, static_cast<int>(width * scale + 0.5f));
  int th = scale >= 0.999f ? height : std::max(1, static_cast<int>(height * scale + 0.5f));
  builder_.build(engine_, quality(), tw, th, width, height, plan_);
  double build_ms = ms_since(t0);

  auto t1 = Clock::now();
  g.stats = FrameStats{};
  // Forgets the program bound last frame, since other code may have changed it in the meantime.
  // The state set below likewise assumes nothing about what was left behind.
  g.current = nullptr;
  g.resources.begin_frame();
  g.resources.collect_garbage();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);

  // Sun shadows first (into their own map).
  bool shadow_ready = false;
  // There is one shadow map, so only the first pass that asks for shadows fills it.
  for (const CameraPass& pass : plan_.passes)
    if (pass.shadows && plan_.shadow_map_size > 0) {
      g.draw_shadow_map(pass, plan_.shadow_map_size);
      shadow_ready = true;
      break;
    }
  if (!shadow_ready) {
    // The samplers still need a depth texture bound.
    g.ensure_shadow_map(16);
    glActiveTexture(GL_TEXTURE7);
    glBindTexture(GL_TEXTURE_2D, g.shadow_map);
  }

  g.upload_particles(plan_);

  // Cameras that draw into textures, before the screen's cameras show what they drew. Their
  // passes do not mirror the reflection (they may be drawing it).
  g.reflection_on = false;
  // Puts a plain white texture on the reflection unit while textures are being drawn. Last frame's
  // reflection could still be bound there, and GL leaves sampling a texture undefined while it is
  // being drawn into.
  glActiveTexture(GL_TEXTURE0 + kReflectionUnit);
  glBindTexture(GL_TEXTURE_2D, g.resources.white());
  for (CameraPass& pass : plan_.passes) {
    if (!pass.target) continue;
    GLuint target_fbo = g.resources.render_target_framebuffer(*pass.target);
    if (!target_fbo) {
      if (std::find(g.failed_targets.begin(), g.failed_targets.end(), pass.target) == g.failed_targets.end()) {
        g.failed_targets.push_back(pass.target);
        log_error("renderer: the driver cannot draw into the render target \"" + pass.target->name() + "\"; its camera draws nothing");
      }
      // Only this camera is skipped; the rest of the frame goes on.
      continue;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_fbo);
    g.draw_pass(pass, plan_);
    // Hands the target the matrix it was just drawn with; the reflection set-up below takes its
    // matrix from capture().
    pass.target->captured(pass.view_projection);
  }
  // Mirroring starts only once the texture holds a picture. That need not be from this frame: when
  // no pass drew into it now, its last picture is used with the matrix that belongs to it. The
  // next pass's new serial carries the switch to the programs.
  if (plan_.reflection && plan_.reflection->capture().count > 0) {
    g.reflection_on = true;
    g.reflection_matrix = plan_.reflection->capture().view_projection;
    glActiveTexture(GL_TEXTURE0 + kReflectionUnit);
    glBindTexture(GL_TEXTURE_2D, g.resources.texture(plan_.reflection));
  }

  bool scaled = tw != width || th != height;
  GLuint scene_fbo = framebuffer;
  // The 3D view goes to a smaller buffer of its own and is stretched over the real one later.
  if (scaled) {
    g.scene.ensure(tw, th);
    scene_fbo = g.scene.fbo;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo);
  glViewport(0, 0, tw, th);
  glDepthMask(GL_TRUE);
  // Clears the whole picture to black, as cameras may cover only part of it or clear nothing
  // themselves.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Kept in plan order, so a camera later in the list draws over earlier ones.
  for (CameraPass& pass : plan_.passes)
    if (!pass.target) g.draw_pass(pass, plan_);

  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Stretches colour only: GL allows linear filtering for colour but not for depth or stencil.
    // The UI follows at full size, so it stays sharp however low the scale is.
    glBlitFramebuffer(0, 0, tw, th, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  }
  glViewport(0, 0, width, height);
  g.draw_ui(plan_.ui, width, height);
  glBindVertexArray(0);
  // The last item drawn may have been a mirrored one, so the usual winding is restored.
  glFrontFace(GL_CW);

  g.stats.cameras = static_cast<int>(plan_.passes.size());
  g.stats.build_ms = build_ms;
  // Time spent handing over the commands; the GPU may still be working on them.
  g.stats.submit_ms = ms_since(t1);
  stats_ = g.stats;
  // After the draw: cameras' post-render calls (a reflection camera switches itself off).
  for (CameraPass& pass : plan_.passes)
    if (pass.camera) pass.camera->rendered();
}

// Draws a complete frame, UI included, into the capture buffer and reads it back. It counts as a
// real frame: it replaces stats_ and calls rendered() on the cameras. On failure the result is
// empty, with the reason in `error` if one was given.
std::optional<Picture> GlRenderer::render_to_image(int width, int height, std::string* error) {
  if (!ok_) {
    if (error) *error = "the OpenGL renderer did not start: " + error_;
    return std::nullopt;
  }
  // A size of zero or less means the window's own.
  if (width <= 0) width = screen_width();
  if (height <= 0) height = screen_height();
  window_.make_current();
  Impl& g = *impl_;
  g.capture.ensure(width, height);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = "cannot make an offscreen picture of that size";
    return std::nullopt;
  }
  draw_frame(g.capture.fbo, width, height);
  Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  std::vector<uint8_t> rows(picture.pixels.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.capture.fbo);
  // Rows are packed without padding, which the copy below counts on with its width * 4 bytes a
  // row. With height 3, picture row 0 comes from GL row 2.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL rows start at the bottom; pictures at the top. Screenshots are opaque.
  for (int y = 0; y < height; ++y)
    std::memcpy(&picture.pixels[static_cast<size_t>(y) * width * 4], &rows[static_cast<size_t>(height - 1 - y) * width * 4],
                static_cast<size_t>(width) * 4);
  // Alpha is every fourth byte starting at index 3.
  for (size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = 255;
  return picture;
}

}  // namespace offroad
