/*
 * Shows the whole active course from above with its route painted on. Show finds the route,
 * measures the box around its points, takes a first camera place from ViewOver, backs off until
 * the box fits, draws the route and thins the fog. Hide removes the drawing, disables the camera
 * and restores the fog density kept in scene_fog_.
 */
#include "camera/CourseOverview.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace offroad {

// Finds the distance at which both the depth and the width of the box fit the view, with 30 as the
// minimum. A box 200 wide and 100 deep, at 60 degrees field of view, pitch 60, aspect 16:9 and
// margin 1, needs 75 for depth and about 97.4 for width; the larger wins and puts the camera about
// 84.4 up and 48.7 back.
CourseOverview::View CourseOverview::ViewOver(const Vec3& low, const Vec3& high, float ground_y, float fov_degrees,
                                              float aspect, float pitch_degrees, float margin) {
  const Vec3 centre((low.x + high.x) / 2, ground_y, (low.z + high.z) / 2);
  const float half_width = std::max(1.f, (high.x - low.x) / 2) * margin;
  // Seen at a slant the depth of the course shrinks by the sine of the pitch.
  const float pitch = glm::radians(std::clamp(pitch_degrees, 10.f, 90.f));
  const float half_depth = std::max(1.f, (high.z - low.z) / 2) * margin * std::sin(pitch);
  const float half_fov = glm::radians(std::clamp(fov_degrees, 10.f, 120.f)) / 2;
  const float fit_height = half_depth / std::tan(half_fov);
  // The field of view is vertical, so the width is divided by the aspect as well.
  const float fit_width = half_width / (std::tan(half_fov) * std::max(0.1f, aspect));
  const float distance = std::max({fit_height, fit_width, 30.f});
  const Vec3 position = centre + Vec3(0, distance * std::sin(pitch), -distance * std::cos(pitch));
  return {position, centre};
}

void CourseOverview::Show() {
  GameObject* levels = engine().find("Levels");
  GameObject* route = nullptr;
  if (levels)
    for (const auto& level : levels->children())
      if (level->active_in_hierarchy()) {
        // The first active level holding a Route wins; inactive levels are passed over.
        route = level->find("Route");
        if (route) break;
      }
  if (!route || route->children().empty()) {
    log("GG >> course overview: no active level route to show");
    return;
  }
  Vec3 low(1e9f), high(-1e9f);
  float ground = 0;
  for (const auto& point : route->children()) {
    const Vec3 p = point->transform().position();
    low = glm::min(low, p);
    high = glm::max(high, p);
    ground += p.y;
  }
  ground /= static_cast<float>(route->children().size());

  Camera* camera = game_object().get_component<Camera>();
  if (!camera) {
    log("GG >> course overview: its object has no camera");
    return;
  }
  // An aspect not yet set falls back to 16:9, which also keeps the height below from dividing by
  // zero.
  const float aspect = camera->aspect > 0 ? camera->aspect : 16.f / 9.f;
  const View view = ViewOver(low, high, ground, camera->field_of_view, aspect, pitchDegrees, margin);
  // The slant brings the near edge of the course closer than the far one: back off along the
  // line of sight until every corner of the route's box is in the picture.
  const Vec3 back = view.position - view.target;
  const int width = 1600, height = static_cast<int>(1600 / aspect);
  // Each step adds 8 percent of the first distance, up to 3.32 times at step 29; if no step fits,
  // the last place stays.
  for (int step = 0; step < 30; ++step) {
    transform().set_position(view.target + back * (1.f + 0.08f * step));
    transform().look_at(view.target);
    bool inside = true;
    for (float x : {low.x, high.x})
      for (float y : {low.y, high.y})
        for (float z : {low.z, high.z}) {
          const Vec3 v = camera->world_to_viewport_point({x, y, z}, width, height);
          // A positive z means in front of the camera; the 0.02 and 0.98 limits leave a 2 percent
          // border.
          inside = inside && v.z > 0 && v.x >= 0.02f && v.x <= 0.98f && v.y >= 0.02f && v.y <= 0.98f;
        }
    if (inside) break;
  }
  draw_route(*route, glm::length(transform().position() - view.target));
  camera->far_clip_plane = std::max(camera->far_clip_plane, glm::length(transform().position() - view.target) * 3.f);
  camera->set_enabled(true);
  if (RenderSettings* look = engine().find_object_of_type<RenderSettings>()) {
    // A negative scene_fog_ means nothing is saved; a second Show without Hide keeps the scene's
    // real density instead of the thinned one.
    if (scene_fog_ < 0) scene_fog_ = look->fog_density;
    look->fog_density = std::min(look->fog_density, fogDensity);
  }
}

// Clears the old drawing first, so repeated calls do not stack bands. The band is 1/140 of the
// viewing distance wide but at least 2.5: from 700 away it is 5.
void CourseOverview::draw_route(const GameObject& route, float view_distance) {
  clear_route();
  // A bright band along the road, wide enough to read from this far up, a green block at the
  // start and a white one at the finish.
  const float width = std::max(2.5f, view_distance / 140.f);
  auto paint = [](const Color& c) {
    MaterialPtr m = Material::create("unlit");
    m->set_color(c);
    return m;
  };
  MaterialPtr band = paint(Color(1.f, 0.45f, 0.05f, 1.f)), start = paint(Color(0.1f, 0.9f, 0.2f, 1.f)),
              finish = paint(Color(1.f, 1.f, 1.f, 1.f));
  GameObject& line = game_object().scene().create_object("RouteLine", &game_object());
  line_ = &line;
  const auto& points = route.children();
  auto block = [&](const std::string& name, const Vec3& at, const Vec3& towards, const Vec3& size, const MaterialPtr& m) {
    GameObject& piece = line.scene().create_object(name, &line);
    piece.transform().set_position(at + Vec3(0, 1.5f, 0));
    // Points that coincide on the ground give no direction to face, so such a piece keeps its
    // rotation.
    if (glm::length(Vec3(towards.x - at.x, 0, towards.z - at.z)) > 0.01f) piece.transform().look_at({towards.x, at.y + 1.5f, towards.z});
    piece.transform().set_local_scale(size);
    auto* r = piece.add_component<MeshRenderer>();
    r->mesh = "box";
    r->cast_shadows = false;
    r->set_shared_material(m);
  };
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec3 a = points[i]->transform().position(), b = points[i + 1]->transform().position();
    const float length = glm::length(Vec3(b.x - a.x, 0, b.z - a.z));
    // Half a width is added to the length so that neighbouring bands overlap at bends: points 10
    // apart with width 5 give 12.5.
    block("Band" + std::to_string(i), (a + b) * 0.5f, b, {width, 0.5f, length + width * 0.5f}, band);
  }
  const Vec3 first = points.front()->transform().position(), last = points.back()->transform().position();
  block("Start", first, points.size() > 1 ? points[1]->transform().position() : first, Vec3(width * 3), start);
  block("Finish", last, first, Vec3(width * 3), finish);
  engine().awaken(line);
}

void CourseOverview::clear_route() {
  if (GameObject* line = line_.get()) engine().destroy(line);
  line_.reset();
}

void CourseOverview::Hide() {
  clear_route();
  if (Camera* camera = game_object().get_component<Camera>()) camera->set_enabled(false);
  // Restores only a density that Show saved; Hide without a Show leaves the fog untouched.
  if (RenderSettings* look = engine().find_object_of_type<RenderSettings>(); look && scene_fog_ >= 0) look->fog_density = scene_fog_;
  scene_fog_ = -1;
}

}  // namespace offroad
