#pragma once
// A high view over the course being played (the level gallery, docs/levels.md, takes its
// pictures with it): `Show()` finds the active level's route (`Levels/Level<N>/Route`), lifts
// this object's camera above it, far enough that the whole route fits the picture, looking
// down on it from the south at `pitchDegrees`, switches that camera on over the others and
// thins the fog so the far end of the course reads, and lays a bright band along the route
// (green block at the start, white at the finish). `Hide()` takes them away again.
#include "platform/core/core.h"

namespace offroad {

class CourseOverview : public Component {
 public:
  float pitchDegrees = 58;      // how steeply the camera looks down
  float margin = 1.15f;         // room around the route
  float fogDensity = 0.0006f;   // while the view is shown (the scene's own comes back on Hide)

  void Show();
  void Hide();

  // Where the camera goes for a route spanning [low, high] (x/z; y ignored) seen with a
  // vertical field of view of `fov_degrees` at `aspect`, and the point it looks at.
  struct View {
    Vec3 position;
    Vec3 target;
  };
  static View ViewOver(const Vec3& low, const Vec3& high, float ground_y, float fov_degrees, float aspect,
                       float pitch_degrees, float margin);

 private:
  void draw_route(const GameObject& route, float view_distance);
  void clear_route();

  float scene_fog_ = -1;  // the scene's fog density while shown
  Handle<GameObject> line_;  // the band drawn along the route while shown
};

}  // namespace offroad
