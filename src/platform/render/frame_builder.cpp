/*
 * Turns the active scene into a FramePlan: sorted draw lists, lights, shadow casters, particle
 * quads and UI for a renderer to consume. build runs once per frame and starts with gather, which
 * refills the member lists that the later steps read. Scene-wide choices (fog, sun, reflection)
 * come next because the passes depend on them; then each camera fills one pass by culling the
 * gathered lists. Terrain meshes outlive the frame in a cache keyed by Terrain address and are
 * rebuilt when a version number changes. Plans and passes are reused, so stale fields must be
 * cleared or overwritten.
 */
#include "platform/render/frame_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/terrain.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_walk.h"
#include "platform/render/terrain_renderer.h"

namespace offroad {

namespace {

// The six planes of a view-projection (OpenGL clip space), normals pointing inwards.
struct Frustum {
  Vec4 planes[6];
  // glm stores columns, so the transpose makes t[i] the i-th row. A point is inside when -w <= x,
  // y, z <= w, which is row 3 plus or minus rows 0 to 2. The planes are not normalised: their sign
  // is usable, their value is not a distance.
  explicit Frustum(const Mat4& m) {
    Mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  // Tests, for each plane, the box corner lying furthest along the inward normal; if even that one
  // is behind the plane, the whole box is outside. A large box near a frustum edge can pass
  // without being visible, which costs a draw but loses nothing.
  bool sees(const Aabb& b) const {
    for (const Vec4& p : planes) {
      Vec3 n(p);
      Vec3 far_corner(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y, n.z >= 0 ? b.max.z : b.min.z);
      if (glm::dot(n, far_corner) + p.w < 0) return false;
    }
    return true;
  }
};

float luminance(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
Vec3 rgb(const Color& c, float intensity = 1) { return Vec3(c.r, c.g, c.b) * intensity; }

// A negative determinant means the transform flips handedness, as a scale of (-1, 1, 1) does, so
// triangles appear with reversed winding. The flag travels through Visible into DrawItem.
bool is_mirrored(const Mat4& m) { return glm::determinant(glm::mat3(m)) < 0; }

}  // namespace

// The passes vector itself is not emptied here; build resizes it to the camera count. The sun, fog
// mode and reflection are reset because build sets them under conditions, and last frame's value
// would otherwise stay.
void FramePlan::clear_keeping_capacity() {
  // Passes keep their vectors' storage from frame to frame.
  for (CameraPass& p : passes) {
    p.opaque.clear();
    p.transparent.clear();
    p.particles.clear();
    p.lights.clear();
    p.shadow_casters.clear();
  }
  particle_vertices.clear();
  ui.clear();
  has_sun = false;
  fog_mode = 0;
  reflection = nullptr;
}

// Reads the cache without building: null for a terrain that gather has not met yet, or whose
// heights could not be built.
const Mesh* FrameBuilder::terrain_mesh(const Terrain& terrain) const {
  auto it = terrain_cache_.find(&terrain);
  return it == terrain_cache_.end() ? nullptr : it->second.mesh.get();
}

void FrameBuilder::gather(const Engine& engine) {
  cameras_.clear();
  renderers_.clear();
  terrains_.clear();
  lights_.clear();
  particle_systems_.clear();
  visit_active_objects(engine, [&](GameObject& o) {
    for (const auto& c : o.components()) {
      Component* component = c.get();
      if (!component->enabled()) continue;
      if (auto* r = dynamic_cast<MeshRenderer*>(component)) {
        MeshPtr mesh = r->resolved_mesh();
        // add_items indexes the materials with size() - 1, so renderers with an empty material
        // list must stay out of renderers_.
        if (!mesh || r->shared_materials().empty()) continue;
        Mat4 model = o.transform().local_to_world_matrix();
        renderers_.push_back({r, mesh.get(), model, mesh->bounds().transformed(model), o.layer(), is_mirrored(model)});
      } else if (auto* cam = dynamic_cast<Camera*>(component)) {
        cameras_.push_back(cam);
      } else if (auto* light = dynamic_cast<Light*>(component)) {
        lights_.push_back(light);
      } else if (auto* ps = dynamic_cast<ParticleSystem*>(component)) {
        if (ps->particle_count() > 0) particle_systems_.push_back(ps);
      } else if (auto* tr = dynamic_cast<TerrainRenderer*>(component)) {
        Terrain* terrain = o.get_component<Terrain>();
        if (!terrain || !terrain->enabled()) continue;
        // terrains_ keeps a pointer to this entry, so the cache must not move its entries when
        // another terrain is added later in the same walk.
        TerrainEntry& entry = terrain_entry(*terrain);
        if (!entry.mesh) continue;
        Mat4 model = glm::translate(Mat4(1), terrain->origin());
        terrains_.push_back({&entry, tr, model, entry.mesh->bounds().transformed(model), o.layer()});
      }
    }
  });
  // Lower depth is drawn first; the stable sort keeps cameras of equal depth in the order of the
  // scene walk.
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // Terrains that went away.
  for (auto it = terrain_cache_.begin(); it != terrain_cache_.end();)
    it = it->second.terrain ? std::next(it) : terrain_cache_.erase(it);
}

FrameBuilder::TerrainEntry& FrameBuilder::terrain_entry(Terrain& terrain) {
  TerrainEntry& e = terrain_cache_[&terrain];
  // The key is just an address, which a new terrain may get after an old one is destroyed. The
  // handle tells the two apart, and a mismatch (also the case for a fresh entry) drops the old
  // mesh and versions.
  if (!(e.terrain == &terrain)) {
    e = TerrainEntry{};
    e.terrain = Handle<Terrain>(&terrain);
  }
  // A terrain whose build failed has no mesh, so it is tried again at each gather. The versions
  // are read after the build because building may itself generate the heights.
  if (!e.mesh || e.heights_version != terrain.heights_version() || e.layers_version != terrain.layers_version()) {
    build_terrain_mesh(e);
    e.heights_version = terrain.heights_version();
    e.layers_version = terrain.layers_version();
  }
  return e;
}

void FrameBuilder::build_terrain_mesh(TerrainEntry& e) {
  Terrain& t = *e.terrain;
  int res = t.resolution;
  if (res < 2 || t.heights.size() != static_cast<size_t>(res) * res) {
    if (!t.build_heights() || t.heights.size() != static_cast<size_t>(res) * res) {
      e.mesh.reset();
      return;
    }
  }
  // Very fine grids are drawn with every n-th point (the collider keeps them all).
  int step = std::max(1, (res - 1 + 511) / 512);
  // A terrain of 1025 points per side gives step 2 and n = 513 drawn points; up to 513 points the
  // step is 1 and the full grid is drawn.
  int n = (res - 1) / step + 1;
  // An existing mesh is refilled in place, so its pointer stays the same across rebuilds. The
  // assign calls also cut off the skirt vertices that the previous build appended behind the grid.
  auto mesh = e.mesh ? e.mesh : std::make_shared<Mesh>();
  mesh->name = "terrain";
  mesh->positions.assign(static_cast<size_t>(n) * n, Vec3(0));
  mesh->normals.assign(mesh->positions.size(), Vec3(0, 1, 0));
  mesh->uvs.assign(mesh->positions.size(), Vec2(0));
  mesh->colors.assign(mesh->positions.size(), Color{1, 0, 0, 0});
  Vec3 origin = t.origin();
  float cw = t.cell_width(), cl = t.cell_length();
  int layer_count = std::min<int>(static_cast<int>(t.layers.size()), TerrainLayers::kMax);
  for (int iz = 0; iz < n; ++iz)
    for (int ix = 0; ix < n; ++ix) {
      int gx = std::min(ix * step, res - 1), gz = std::min(iz * step, res - 1);
      size_t v = static_cast<size_t>(iz) * n + ix;
      float x = gx * cw, z = gz * cl;
      float y = t.height_at(gx, gz) * t.size.y;
      mesh->positions[v] = Vec3(x, y, z);
      // Normal from the neighbouring grid heights.
      float hl = t.height_at(gx - 1, gz), hr = t.height_at(gx + 1, gz);
      float hd = t.height_at(gx, gz - 1), hu = t.height_at(gx, gz + 1);
      // The height difference spans two source cells inside the grid and one at its border. The
      // spacing is that of the source grid, not of the drawn one, so normals keep fine detail even
      // when step is above 1.
      float dx = (gx > 0 && gx < res - 1 ? 2 : 1) * cw, dz = (gz > 0 && gz < res - 1 ? 2 : 1) * cl;
      // The normal of a height field is (-dh/dx, 1, -dh/dz): ground rising 1 m over 2 m along x
      // gives (-0.5, 1, 0) before normalising.
      mesh->normals[v] = glm::normalize(Vec3(-(hr - hl) * t.size.y / dx, 1, -(hu - hd) * t.size.y / dz));
      mesh->uvs[v] = Vec2(x, z);  // metres: each layer tiles by its own size
      Color w{0, 0, 0, 0};
      if (layer_count > 0) {
        // layer_weights takes world coordinates, hence the added origin, while the vertex
        // positions stay relative to it.
        std::vector<float> weights = t.layer_weights(origin.x + x, origin.z + z);
        float total = 0;
        for (int i = 0; i < layer_count; ++i) total += weights[i];
        float* out = &w.r;
        // Weights are scaled to sum to 1, so 2 and 6 become 0.25 and 0.75. Where the sum is nearly
        // zero the first layer takes the whole weight, which avoids the division and a black spot.
        for (int i = 0; i < layer_count; ++i) out[i] = total > 1e-6f ? weights[i] / total : (i == 0 ? 1.f : 0.f);
      } else {
        w.r = 1;
      }
      mesh->colors[v] = w;
    }
  // Chunks of 32 x 32 cells; each has its triangles at three strides and skirts along
  // its edges.
  const int chunk_cells = 32;
  const int cells = n - 1;
  // With a height of 100 m and 2 m cells the skirts hang 2 + 2 = 4 m down. Neighbouring chunks can
  // be drawn at different strides, so their shared edges do not meet exactly; the skirts fill
  // those gaps.
  const float skirt = std::max(1.f, t.size.y * 0.02f) + std::max(cw, cl);
  mesh->indices.clear();
  // Strides 1, 2 and 4 need 1 + 1/4 + 1/16 of the full grid's triangles, which is below 4/3. Skirt
  // indices come on top and may still make the vector grow.
  mesh->indices.reserve(static_cast<size_t>(cells) * cells * 6 * 4 / 3 + 1024);
  e.chunks.clear();
  auto grid = [n](int x, int z) { return static_cast<uint32_t>(z * n + x); };
  // Skirt vertices go behind the n * n grid vertices, so the indices from grid() stay valid. All
  // four attribute arrays must grow together to keep one entry per vertex.
  auto add_skirt_vertex = [&](uint32_t top) {
    mesh->positions.push_back(mesh->positions[top] - Vec3(0, skirt, 0));
    mesh->normals.push_back(mesh->normals[top]);
    mesh->uvs.push_back(mesh->uvs[top]);
    mesh->colors.push_back(mesh->colors[top]);
    return static_cast<uint32_t>(mesh->positions.size() - 1);
  };
  for (int z0 = 0; z0 < cells; z0 += chunk_cells)
    for (int x0 = 0; x0 < cells; x0 += chunk_cells) {
      int x1 = std::min(x0 + chunk_cells, cells), z1 = std::min(z0 + chunk_cells, cells);
      TerrainChunk chunk;
      Vec3 lo(1e30f), hi(-1e30f);
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
          lo = glm::min(lo, mesh->positions[grid(x, z)]);
          hi = glm::max(hi, mesh->positions[grid(x, z)]);
        }
      // The bounds must include the skirts, or a chunk could be culled while its skirt is still in
      // view.
      lo.y -= skirt;
      chunk.bounds = {lo, hi};
      // The chunk's edge as a loop of grid points, with a skirt vertex under each.
      std::vector<uint32_t> edge_top, edge_skirt;
      std::vector<int> edge_step;  // grid distance to the previous point along the loop
      auto edge_point = [&](int x, int z) {
        edge_top.push_back(grid(x, z));
        edge_skirt.push_back(add_skirt_vertex(grid(x, z)));
      };
      // The four runs go round the chunk and leave out corners already added, so each edge point
      // occurs once. A full chunk gives 33 + 32 + 32 + 31 = 128 points.
      for (int x = x0; x <= x1; ++x) edge_point(x, z0);
      for (int z = z0 + 1; z <= z1; ++z) edge_point(x1, z);
      for (int x = x1 - 1; x >= x0; --x) edge_point(x, z1);
      for (int z = z1 - 1; z > z0; --z) edge_point(x0, z);
      for (int lod = 0; lod < 3; ++lod) {
        int step = 1 << lod;
        // A stride must divide both sides or the triangles would overrun the chunk. A border chunk
        // 6 cells wide falls from stride 4 to 2, and one of 5 cells to 1. This step counts drawn
        // points and hides the outer one, which counts source points.
        if ((x1 - x0) % step || (z1 - z0) % step) step = lod > 0 ? (1 << (lod - 1)) : 1;
        if ((x1 - x0) % step || (z1 - z0) % step) step = 1;
        SubMesh& range = chunk.lods[lod];
        range.first_index = static_cast<uint32_t>(mesh->indices.size());
        for (int z = z0; z < z1; z += step)
          for (int x = x0; x < x1; x += step) {
            uint32_t a = grid(x, z), b = grid(x, z + step), d = grid(x + step, z), c = grid(x + step, z + step);
            // The same split as the collider: along the diagonal from (x + 1, z) to (x, z + 1).
            mesh->indices.insert(mesh->indices.end(), {a, b, d, b, c, d});
          }
        // Skirts between every step-th edge point, both sides (they are seen from either).
        size_t count = edge_top.size();
        // The stride divides both sides, so the corners are hit as well: at stride 4 on a full
        // chunk i runs 0, 4, ... 124, and the last piece wraps round to point 0.
        for (size_t i = 0; i < count; i += static_cast<size_t>(step)) {
          size_t j = (i + static_cast<size_t>(step)) % count;
          if (i + static_cast<size_t>(step) > count) j = 0;
          uint32_t ta = edge_top[i], tb = edge_top[j], sa = edge_skirt[i], sb = edge_skirt[j];
          mesh->indices.insert(mesh->indices.end(), {ta, sb, tb, ta, sa, sb, ta, tb, sb, ta, sb, sa});
        }
        // Surface and skirts of one level lie in a single index range, so a chunk is drawn with
        // one call's worth of indices at whichever level is picked.
        range.index_count = static_cast<uint32_t>(mesh->indices.size()) - range.first_index;
      }
      e.chunks.push_back(chunk);
    }
  mesh->apply();
  e.mesh = mesh;

  TerrainLayers& layers = e.layers;
  layers = {};
  layers.count = std::max(layer_count, 1);
  for (int i = 0; i < layer_count; ++i) {
    const TerrainLayer& l = t.layers[i];
    layers.textures[i] = l.texture.empty() ? Texture::find("white") : Texture::find(l.texture);
    if (!layers.textures[i]) layers.textures[i] = Texture::find("white");
    layers.tints[i] = l.color;
    // The UVs are in metres, so the scale is the inverse of the tile size: a 10 m tile gives 0.1
    // repeats per metre. The lower limit of 0.01 guards against division by zero.
    layers.tiling[i] = Vec4(1.f / std::max(l.tiling.x, 0.01f), 1.f / std::max(l.tiling.y, 0.01f), l.offset.x, l.offset.y);
  }
  // Without layers the vertices carry full weight in the first channel, so slot 0 must hold
  // something to show: grass repeating every 10 m. The count was raised to 1 for the same reason.
  if (layer_count == 0) {
    layers.textures[0] = Texture::find("grass");
    layers.tints[0] = Color{1, 1, 1, 1};
    layers.tiling[0] = Vec4(0.1f, 0.1f, 0, 0);
  }
}

// Quads are built per pass because they turn towards that pass's eye. All passes append to one
// shared vertex array, and each batch remembers where its own vertices start. The pass needs its
// view, eye, forward and far plane set beforehand.
void FrameBuilder::add_particles(const CameraPass& pass, FramePlan& plan) {
  Mat4 inv_view = glm::inverse(pass.view);
  // The first two columns of the inverse view matrix are the camera's right and up axes in world
  // space.
  Vec3 cam_right = Vec3(inv_view[0]), cam_up = Vec3(inv_view[1]);
  for (ParticleSystem* ps : particle_systems_) {
    int layer = ps->game_object().layer();
    if (!(pass.camera->culling_mask & (1 << (layer & 31)))) continue;
    Mat4 to_world = ps->world_space ? Mat4(1) : ps->transform().local_to_world_matrix();
    Vec3 centre = ps->transform().position();
    float distance = glm::dot(centre - pass.eye, pass.forward);
    if (distance > pass.far_plane) continue;
    ParticleBatch batch;
    batch.texture = ps->texture.get();
    batch.additive = ps->additive;
    batch.distance = distance;
    batch.first_vertex = static_cast<uint32_t>(plan.particle_vertices.size());
    for (const Particle& p : ps->particles()) {
      Vec3 pos = Vec3(to_world * Vec4(p.position, 1));
      float half = p.size * 0.5f;
      Vec3 right, up;
      if (ps->stretch > 0 && glm::length(p.velocity) > 1e-3f) {
        // A w of 0 applies rotation and scale but no translation, since a velocity is a direction.
        Vec3 vel = ps->world_space ? p.velocity : Vec3(to_world * Vec4(p.velocity, 0));
        Vec3 axis = glm::normalize(vel);
        Vec3 to_eye = pass.eye - pos;
        Vec3 side = glm::cross(axis, to_eye);
        // When the particle flies straight at or away from the eye the cross product vanishes and
        // cannot be normalised; the camera's right axis stands in.
        side = glm::length(side) > 1e-5f ? glm::normalize(side) : cam_right;
        right = side * half;
        // The quad's full length is size + speed * stretch. Size 0.2, speed 10 and stretch 0.05
        // give a half length of 0.1 + 0.25 = 0.35, so it is 0.7 long and 0.2 wide.
        up = axis * (half + glm::length(vel) * ps->stretch * 0.5f);
      } else {
        // Rotation is in degrees and turns the quad in the camera plane: at 90 the quad's right
        // becomes the camera's up and its up the camera's left.
        float a = glm::radians(p.rotation);
        float c = std::cos(a), s = std::sin(a);
        right = (cam_right * c + cam_up * s) * half;
        up = (cam_up * c - cam_right * s) * half;
      }
      uint32_t color = pack_color(p.color);
      plan.particle_vertices.push_back({pos - right - up, {0, 0}, color});
      plan.particle_vertices.push_back({pos - right + up, {0, 1}, color});
      plan.particle_vertices.push_back({pos + right + up, {1, 1}, color});
      plan.particle_vertices.push_back({pos + right - up, {1, 0}, color});
      ++batch.particle_count;
    }
    if (batch.particle_count > 0) const_cast<CameraPass&>(pass).particles.push_back(batch);
  }
  auto& list = const_cast<CameraPass&>(pass).particles;
  // Batches are blended from far to near, ordered by the distance of each system's own position.
  // Particles within a batch keep the system's order.
  std::sort(list.begin(), list.end(), [](const ParticleBatch& a, const ParticleBatch& b) { return a.distance > b.distance; });
}

void FrameBuilder::build(const Engine& engine, const QualityPreset& quality, int target_width, int target_height,
                         int screen_width, int screen_height, FramePlan& plan, bool with_ui) {
  plan.clear_keeping_capacity();
  plan.target_width = std::max(target_width, 1);
  plan.target_height = std::max(target_height, 1);
  plan.screen_width = std::max(screen_width, 1);
  plan.screen_height = std::max(screen_height, 1);
  gather(engine);

  // Scene-wide look.
  const RenderSettings* settings = RenderSettings::find(engine);
  if (settings) {
    plan.ambient = rgb(settings->ambient_light, settings->ambient_intensity);
    if (settings->fog && quality.fog) {
      plan.fog_mode = static_cast<int>(settings->fog_mode);
      plan.fog_color = settings->fog_color;
      plan.fog_density = settings->fog_density;
      plan.fog_start = settings->fog_start_distance;
      // Keeps the fog range from being empty or reversed when the end is set at or before the
      // start.
      plan.fog_end = std::max(settings->fog_end_distance, settings->fog_start_distance + 0.01f);
    }
  } else {
    plan.ambient = Vec3(0.42f, 0.45f, 0.5f);
  }
  const Light* sun = nullptr;
  // The sun named in the settings wins over brighter lights, but it counts only when its light is
  // enabled and its object active.
  if (settings && settings->sun)
    if (const Light* l = settings->sun->get_component<Light>(); l && l->enabled() && settings->sun->active_in_hierarchy()) sun = l;
  // Otherwise the brightest directional light is taken, colour and intensity together: white at
  // intensity 1 scores 1.0 and beats pure blue at 5, which scores 0.55. On a tie the first one
  // found stays.
  if (!sun)
    for (const Light* l : lights_)
      if (l->type == LightType::Directional && (!sun || luminance(l->color) * l->intensity > luminance(sun->color) * sun->intensity))
        sun = l;
  if (sun) {
    plan.has_sun = true;
    // A light shines along its forward axis, so the negated vector points from the scene towards
    // the sun. The shadow camera below is placed along it.
    plan.sun_direction = -glm::normalize(sun->transform().forward());
    plan.sun_color = rgb(sun->color, sun->intensity);
  }
  // Cameras that draw into textures: only into render targets, the scene's reflection only
  // where the preset has reflections; they come first, so the screen's cameras can show
  // what they drew in the same frame.
  const Texture* reflection = settings && settings->reflection_texture && settings->reflection_texture->is_render_target()
                                  ? settings->reflection_texture.get()
                                  : nullptr;
  std::erase_if(cameras_, [&](const Camera* c) {
    if (!c->renders_to_texture()) return false;
    if (!c->target_texture->is_render_target()) {
      // The list persists between builds, so a refused texture is reported once rather than each
      // frame, naming the first camera that used it.
      if (std::find(refused_targets_.begin(), refused_targets_.end(), c->target_texture.get()) == refused_targets_.end()) {
        refused_targets_.push_back(c->target_texture.get());
        log_error(fmt::format("renderer: the camera on {} cannot draw into the texture \"{}\": it is a picture, not a "
                              "render target (name one \"render:<name>\"); the camera draws nothing",
                              c->game_object().name(), c->target_texture->name()));
      }
      return true;
    }
    return c->target_texture.get() == reflection && !quality.reflections;
  });
  // A stable partition keeps the depth order from gather within both groups.
  std::stable_partition(cameras_.begin(), cameras_.end(), [](const Camera* c) { return c->renders_to_texture(); });
  if (quality.reflections) plan.reflection = reflection;

  bool want_shadows = quality.shadows && sun && sun->shadows;
  plan.shadow_map_size = want_shadows ? quality.shadow_map_size : 0;

  // The camera that gets the sun's shadows: the main camera, else the first on the screen.
  const Camera* shadow_camera = nullptr;
  for (const Camera* c : cameras_)
    if (!c->renders_to_texture() && c->game_object().compare_tag("MainCamera")) {
      shadow_camera = c;
      break;
    }
  if (!shadow_camera)
    for (const Camera* c : cameras_)
      if (!c->renders_to_texture()) {
        shadow_camera = c;
        break;
      }

  // passes[i] belongs to cameras_[i]. Reused passes still hold last frame's values:
  // shadow_view_projection is written only for the shadowed pass, so pass.shadows has to be
  // checked before reading it.
  plan.passes.resize(cameras_.size());
  for (size_t ci = 0; ci < cameras_.size(); ++ci) {
    Camera* cam = cameras_[ci];
    CameraPass& pass = plan.passes[ci];
    pass.camera = cam;
    pass.target = cam->target_texture.get();
    int view_width = plan.target_width, view_height = plan.target_height;
    if (pass.target) {
      // The target takes the camera's size (a change clears it).
      view_width = std::clamp(cam->target_width, 1, 4096);
      view_height = std::clamp(cam->target_height, 1, 4096);
      if (pass.target->width() != view_width || pass.target->height() != view_height)
        pass.target->resize(view_width, view_height);
    }
    // The rectangle holds fractions of the view as x, y, width, height: 0.5 of 1280 becomes 640
    // pixels. Width and height stay at least 1, which also keeps the aspect division below valid.
    Vec4 r = cam->rect;
    pass.x = static_cast<int>(std::round(std::clamp(r.x, 0.f, 1.f) * view_width));
    pass.y = static_cast<int>(std::round(std::clamp(r.y, 0.f, 1.f) * view_height));
    pass.width = std::max(1, static_cast<int>(std::round(std::clamp(r.z, 0.f, 1.f) * view_width)));
    pass.height = std::max(1, static_cast<int>(std::round(std::clamp(r.w, 0.f, 1.f) * view_height)));
    float aspect = cam->aspect > 0 ? cam->aspect : static_cast<float>(pass.width) / pass.height;
    // The quality preset pulls the far plane in (and every layer distance with it).
    float far_scale = quality.draw_distance_scale;
    float far_plane = std::max(cam->far_clip_plane * far_scale, cam->near_clip_plane + 0.1f);
    pass.far_plane = far_plane;
    pass.view = cam->view_matrix();
    Mat4 proj_camera = cam->projection_matrix(aspect);
    // Rebuild with the scaled far plane.
    {
      // A perspective projection needs a near plane above zero and an angle strictly between 0 and
      // 180 degrees. Both branches use the scaled far plane, so the frustum built from this matrix
      // culls at the same distance as the rest of the pass.
      float n = std::max(cam->near_clip_plane, 0.001f);
      if (cam->orthographic)
        proj_camera = glm::ortho(-cam->orthographic_size * aspect, cam->orthographic_size * aspect, -cam->orthographic_size,
                                 cam->orthographic_size, n, far_plane);
      else
        proj_camera = glm::perspective(glm::radians(std::clamp(cam->field_of_view, 1.f, 179.f)), aspect, n, far_plane);
    }
    pass.projection = proj_camera;
    pass.view_projection = pass.projection * pass.view;
    pass.eye = cam->transform().position();
    pass.forward = glm::normalize(cam->transform().forward());
    pass.clear = cam->clear_flags;
    pass.background = cam->background_color;
    pass.sky = cam->clear_flags == CameraClearFlags::Skybox && settings && settings->skybox ? settings->skybox.get() : nullptr;
    Frustum frustum(pass.view_projection);

    auto layer_distance = [&](int layer) { return cam->cull_distance(layer) * far_scale; };
    auto visible_layer = [&](int layer) { return (cam->culling_mask & (1 << (layer & 31))) != 0; };

    // Sun shadows: a box around the near part of the view.
    pass.shadows = want_shadows && cam == shadow_camera;
    Vec3 shadow_centre(0);
    float shadow_radius = 0;
    if (pass.shadows) {
      // The box starts at the eye and reaches the shadow distance: at 80 m the radius is 40 and
      // the centre lies 40 m ahead. A nearer far plane shortens it.
      shadow_radius = std::min(quality.shadow_distance, far_plane) * 0.5f;
      shadow_centre = pass.eye + pass.forward * shadow_radius;
      // lookAt breaks down when up is parallel to the view direction, so a sun almost straight
      // overhead uses the z axis instead.
      Vec3 up = std::abs(plan.sun_direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
      // The extra 200 m leave room for casters outside the viewed area. With a radius of 40 the
      // range is 280, and the light's eye sits 140 m from the centre towards the sun.
      float depth_range = shadow_radius * 2 + 200;
      Mat4 light_view = glm::lookAt(shadow_centre + plan.sun_direction * (depth_range * 0.5f), shadow_centre, up);
      // Snap to whole shadow-map texels so edges do not crawl as the camera moves.
      float texel = shadow_radius * 2 / std::max(plan.shadow_map_size, 1);
      Vec4 c = light_view * Vec4(shadow_centre, 1);
      Vec2 snapped(std::floor(c.x / texel) * texel, std::floor(c.y / texel) * texel);
      light_view = glm::translate(Mat4(1), Vec3(snapped.x - c.x, snapped.y - c.y, 0)) * light_view;
      Mat4 light_proj = glm::ortho(-shadow_radius, shadow_radius, -shadow_radius, shadow_radius, 0.1f, depth_range);
      pass.shadow_view_projection = light_proj * light_view;
    }

    // Pairs materials with submeshes by index. With 3 materials on 2 submeshes the last submesh is
    // drawn twice, once for each remaining material; with 2 materials on 3 submeshes the third is
    // left out. An empty material slot skips its item.
    auto add_items = [&](const Visible& v) {
      MeshRenderer* r = v.renderer;
      const auto& mats = r->shared_materials();
      size_t sub_count = v.mesh->submesh_count();
      size_t count = std::max(mats.size(), sub_count);
      float dist = glm::dot(v.bounds.center() - pass.eye, pass.forward);
      for (size_t i = 0; i < count; ++i) {
        const Material* m = mats[std::min(i, mats.size() - 1)].get();
        if (!m) continue;
        if (i >= mats.size()) break;  // submeshes beyond the materials are not drawn
        DrawItem item;
        item.mesh = v.mesh;
        item.range = v.mesh->submesh(std::min(i, sub_count - 1));
        item.material = m;
        item.model = v.model;
        item.distance = dist;
        item.queue = m->render_queue();
        item.cast_shadows = r->cast_shadows;
        item.receive_shadows = r->receive_shadows;
        item.mirrored = v.mirrored;
        if (m->blend_mode() == BlendMode::Opaque) pass.opaque.push_back(item);
        else pass.transparent.push_back(item);
      }
    };

    for (const Visible& v : renderers_) {
      // The distance is measured along the view direction to the centre of the bounds, so a big
      // object disappears once its centre passes the layer distance, even if its near side is
      // closer.
      bool in_view = visible_layer(v.layer) && frustum.sees(v.bounds) &&
                     glm::dot(v.bounds.center() - pass.eye, pass.forward) <= layer_distance(v.layer);
      if (in_view) add_items(v);
      // Independent of in_view: an object behind the camera or beside the view can still throw its
      // shadow into it. The test compares bounding spheres, which may let in a few casters too
      // many.
      if (pass.shadows && v.renderer->cast_shadows && visible_layer(v.layer)) {
        Vec3 e = v.bounds.extents();
        if (glm::length(v.bounds.center() - shadow_centre) <= shadow_radius + glm::length(e)) {
          for (const auto& m : v.renderer->shared_materials())
            if (m && m->blend_mode() == BlendMode::Opaque) {
              DrawItem caster;
              caster.mesh = v.mesh;
              // The whole mesh casts as one item with its first opaque material, hence the break.
              // A mesh with only transparent materials casts nothing.
              caster.range = {0, static_cast<uint32_t>(v.mesh->indices.size())};
              caster.model = v.model;
              caster.material = m.get();
              pass.shadow_casters.push_back(caster);
              break;
            }
        }
      }
    }
    // Created on the first build and then shared by all terrains without a material of their own.
    static const MaterialPtr plain_terrain = Material::create("terrain");
    for (const TerrainDraw& t : terrains_) {
      if (!visible_layer(t.layer)) continue;
      DrawItem item;
      item.mesh = t.entry->mesh.get();
      item.material = t.renderer->material ? t.renderer->material.get() : plain_terrain.get();
      item.terrain = &t.entry->layers;
      item.model = t.model;
      // After the other opaque things: what stands on the terrain hides parts of it, which
      // then cost nothing to draw.
      item.queue = 2010;
      item.cast_shadows = t.renderer->cast_shadows;
      item.receive_shadows = t.renderer->receive_shadows;
      // The terrain's model matrix is a pure translation, so moving the chunk bounds by its last
      // column is exact and no box transform is needed.
      Vec3 origin(t.model[3]);
      for (const TerrainChunk& chunk : t.entry->chunks) {
        Aabb world{chunk.bounds.min + origin, chunk.bounds.max + origin};
        // Distance is taken to the closest point of the chunk's box, which is 0 with the eye
        // inside it, so the ground underfoot gets full detail. A chunk 100 m away gets level 1.
        Vec3 nearest = glm::clamp(pass.eye, world.min, world.max);
        float d = glm::length(nearest - pass.eye);
        if (d > far_plane) continue;
        // Far chunks with fewer triangles: a quarter of the grid beyond 180 m, half beyond 70 m.
        int lod = d > 180 ? 2 : d > 70 ? 1 : 0;
        if (frustum.sees(world)) {
          item.range = chunk.lods[lod];
          item.distance = d;
          pass.opaque.push_back(item);
        }
        if (pass.shadows && item.cast_shadows &&
            glm::length(world.center() - shadow_centre) <= shadow_radius + glm::length(world.extents())) {
          DrawItem caster = item;
          // Casters use the half grid at best: a chunk seen at level 0 casts from level 1, and one
          // at level 2 casts from level 2.
          caster.range = chunk.lods[std::max(lod, 1)];
          pass.shadow_casters.push_back(caster);
        }
      }
    }
    // Grouping by shader and then material reduces state changes; within a material near items go
    // first, so the depth test can reject what they hide. Shaders and materials are ordered by
    // address, so the groups' order may differ between runs.
    std::sort(pass.opaque.begin(), pass.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.queue != b.queue) return a.queue < b.queue;
      if (a.material->shader() != b.material->shader()) return a.material->shader() < b.material->shader();
      if (a.material != b.material) return a.material < b.material;
      return a.distance < b.distance;
    });
    // Blending needs what lies behind to be drawn already, so distance runs from far to near, but
    // the material's queue still comes first.
    std::sort(pass.transparent.begin(), pass.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.queue != b.queue) return a.queue < b.queue;
      return a.distance > b.distance;
    });

    // The nearest point and spot lights.
    for (const Light* l : lights_) {
      if (l->type == LightType::Directional) continue;
      LocalLight ll;
      ll.position = l->transform().position();
      ll.range = std::max(l->range, 0.01f);
      ll.color = rgb(l->color, l->intensity);
      ll.direction = glm::normalize(l->transform().forward());
      if (l->type == LightType::Spot) {
        // spot_angle is the full cone, so half of it is used. At 60 degrees the outer edge is at
        // 30 (cosine 0.866) and the inner at 24 (0.914); the larger cosine is the inner one.
        float half = glm::radians(std::clamp(l->spot_angle, 1.f, 179.f) * 0.5f);
        ll.cos_outer = std::cos(half);
        ll.cos_inner = std::cos(half * 0.8f);
      }
      // Drops a light when even the near edge of its range is past the far plane. Lights behind
      // the camera stay, since their range may reach into the view.
      if (glm::length(ll.position - pass.eye) - ll.range > far_plane) continue;
      pass.lights.push_back(ll);
    }
    // Sorted by distance to the edge of the range, not to the light: one 30 m away with range 25
    // scores 5 and comes before one 10 m away with range 2, which scores 8. The score is negative
    // when the eye is within range.
    std::sort(pass.lights.begin(), pass.lights.end(), [&](const LocalLight& a, const LocalLight& b) {
      return glm::length(a.position - pass.eye) - a.range < glm::length(b.position - pass.eye) - b.range;
    });
    if (pass.lights.size() > 4) pass.lights.resize(4);

    add_particles(pass, plan);
  }

  // The UI is laid out once for the whole frame in screen pixels, which may differ from the target
  // size the cameras draw at.
  if (with_ui) ui_.paint(engine, Vec2(plan.screen_width, plan.screen_height), plan.ui);
}

}  // namespace offroad
