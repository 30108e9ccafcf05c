// The drivable vehicles as a player sees them: each template standing on open ground with
// its model, pictured offscreen from the chase camera and from a three-quarter front view.
// The pictures go to $OFFROAD_PICTURE_DIR when set (else a temporary folder). Vehicles are
// told apart by their outline against a plain background, not by their paint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "drive_scene_fixture.h"
#include "platform/audio/audio.h"
#include "platform/render/render.h"
#include "platform/scene_io/scene_file.h"
#include "support/temp_dir.h"

namespace offroad {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 300;
const Color kBackground{0.55f, 0.7f, 0.9f, 1};

const char* const kVehicles[] = {"Offroad-Vehicle-1-with-Controls", "Offroad-Vehicle-3-with-Controls",
                                 "Offroad-Vehicle-5-with-Controls", "Hummer", "V8", "Jeep Blue", "Jeep Yellow",
                                 "Jeep Green", "car_6", "MonsterTruck", "Land Cruisere", "Offroad Vigo", "White Jeep"};

struct View {
  const char* name;
  Vec3 eye, target;
};
const View kChase{"chase", {0, 3.2f, -8.5f}, {0, 1.2f, 0}};
const View kThreeQuarter{"front34", {5.2f, 2.4f, 6.4f}, {0, 1.0f, 0}};
const View kSide{"side", {11, 1.6f, 0}, {0, 1.4f, 0}};

// Which pixels are not background: the vehicle's outline.
std::vector<bool> outline_of(const Picture& p) {
  std::vector<bool> mask(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = p.at(x, y);
      int d = std::abs(px[0] - int(kBackground.r * 255)) + std::abs(px[1] - int(kBackground.g * 255)) +
              std::abs(px[2] - int(kBackground.b * 255));
      mask[static_cast<size_t>(y) * p.width + x] = d > 24;
    }
  return mask;
}

size_t count(const std::vector<bool>& m) { return static_cast<size_t>(std::count(m.begin(), m.end(), true)); }

// Shared outline over joint outline (1: the same shape).
float overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
  size_t both = 0, either = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    both += a[i] && b[i];
    either += a[i] || b[i];
  }
  return either ? float(both) / float(either) : 1.f;
}

class VehicleModels : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    window_ = Window::open_offscreen(kWidth, kHeight, &why);
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 context here (" << why << "): the vehicle pictures are not checked";
    if (const char* dir = std::getenv("OFFROAD_PICTURE_DIR")) out_ = dir;
    else out_ = temp_.path();
    std::filesystem::create_directories(out_);
  }

  // The vehicle on its own in a lit scene before a plain background, from `view`.
  Picture shoot(const std::string& vehicle, const View& view, bool ground = false, bool night = false,
               const std::function<void(GameObject&)>& dress = {}) {
    test::DriveWorld world;
    register_audio_components(world.engine.registry());
    SceneFileLoader loader(world.engine, OFFROAD_ASSETS_DIR);
    nlohmann::json objects = nlohmann::json::array({
        {{"name", "Sun"}, {"rotation", {50, -40, 0}}, {"components", {{{"type", "Light"}, {"light_type", "Directional"}}}}},
        {{"name", "RenderSettings"},
         {"components", {{{"type", "RenderSettings"}, {"skybox", night ? nlohmann::json("sky_night") : nlohmann::json(nullptr)},
                          {"ambient_light", night ? nlohmann::json({0.1, 0.1, 0.15, 1}) : nlohmann::json({0.5, 0.52, 0.56, 1})}}}}},
        // what the vehicle's checkpoint handling refers to in a drive scene
        {{"name", "DriveDialogs"},
         {"children", {{{"name", "FinishText"}}, {{"name", "Sounds"}, {"children", {{{"name", "CheckPointSFX"}}}}}}}},
        {{"template", vehicle}, {"name", "Vehicle"}},
    });
    if (ground)
      objects.push_back({{"name", "Ground"}, {"scale", {4, 1, 4}},
                         {"components", {{{"type", "MeshRenderer"}, {"mesh", "plane"}, {"material", {{"color", "#6f8a4a"}}}}}}});
    std::string error;
    world.engine.scenes().register_scene("Showroom", [&](Scene& scene, std::string& e) {
      return loader.build_scene(scene, {{"objects", objects}}, "vehicle pictures", e);
    });
    EXPECT_TRUE(world.engine.scenes().load_scene_now("Showroom"));
    if (GameObject* car = world.engine.find("Vehicle"); car && dress) dress(*car);
    GameObject& eye = world.engine.create_object("Eye");
    eye.transform().set_position(view.eye);
    eye.transform().set_rotation(quat_look_rotation(glm::normalize(view.target - view.eye)));
    auto* camera = eye.add_component<Camera>();
    camera->field_of_view = 40;
    camera->clear_flags = night ? CameraClearFlags::Skybox : CameraClearFlags::SolidColor;
    camera->background_color = kBackground;
    Renderer& renderer = Renderer::install(world.engine, RendererKind::Gl, window_.get());
    world.engine.run_frames(1);
    std::optional<Picture> picture = renderer.render_to_image(kWidth, kHeight, &error);
    Renderer::uninstall(world.engine);
    if (!picture) {
      ADD_FAILURE() << error;
      return {};
    }
    write_png(out_ / fmt::format("{}_{}.png", vehicle, view.name), *picture);
    return *picture;
  }

  test::TempDir temp_{"offroad-vehicle-pictures"};
  std::filesystem::path out_;
  std::unique_ptr<Window> window_;
};

TEST_F(VehicleModels, EveryVehicleShowsItsModelFromTheChaseCameraAndTheFront) {
  for (const char* vehicle : kVehicles) {
    LogCapture log;
    log.set_forward(false);
    for (const View* view : {&kChase, &kThreeQuarter}) {
      Picture p = shoot(vehicle, *view, true);
      ASSERT_FALSE(p.empty());
      // The vehicle fills a fair part of the picture (no fallback box, nothing missing).
      size_t covered = count(outline_of(p));
      EXPECT_GT(covered, p.pixels.size() / 4 / 12) << vehicle << " from the " << view->name;
    }
    EXPECT_FALSE(log.contains("model ")) << vehicle << ": " << (log.lines().empty() ? "" : log.lines().front());
  }
}

TEST_F(VehicleModels, DifferentVehiclesHaveDifferentOutlines) {
  // Same camera, no ground: only the outlines compare.
  std::vector<bool> jeep = outline_of(shoot("Jeep Blue", kSide));
  std::vector<bool> monster = outline_of(shoot("MonsterTruck", kSide));
  std::vector<bool> pickup = outline_of(shoot("Offroad Vigo", kSide));
  std::vector<bool> coupe = outline_of(shoot("car_6", kSide));
  ASSERT_GT(count(jeep), 1000u);
  EXPECT_LT(overlap(jeep, monster), 0.7f);
  EXPECT_LT(overlap(jeep, pickup), 0.85f);
  EXPECT_LT(overlap(pickup, coupe), 0.85f);
  // and a vehicle against itself is the same outline (the measure is fair)
  EXPECT_GT(overlap(jeep, outline_of(shoot("Jeep Blue", kSide))), 0.99f);
}

TEST_F(VehicleModels, TheBodyTakesANewPaintAndADecalOnItsSides) {
  // What the garage does: the body's "Paint" material, on this vehicle only.
  auto repaint = [](const Color& paint, TexturePtr decal) {
    return [paint, decal](GameObject& car) {
      auto* shell = car.find("Body/Shell")->get_component<MeshRenderer>();
      for (size_t i = 0; i < shell->material_count(); ++i) {
        if (shell->shared_materials()[i]->name() != "Paint") continue;
        Material* m = shell->material(i);
        m->set_color(paint);
        if (decal) {
          m->set_texture("_Decal", decal);
          m->set_color("_DecalColor", {1, 1, 1, 1});
        }
      }
    };
  };
  const Color red{0.8f, 0.1f, 0.1f, 1};
  Picture plain = shoot("Jeep Yellow", kSide, false, false, repaint(red, nullptr));
  Picture decal = shoot("Jeep Yellow", kSide, false, false, repaint(red, Texture::find("checker")));
  ASSERT_FALSE(plain.empty());
  // the door below the windows, in the middle of the picture
  Color door = mean_color(plain, {0.45f, 0.55f, 0.55f, 0.62f});
  EXPECT_GT(door.r, door.g + 0.2f) << "the body is not red";
  size_t changed_pixels = 0;
  for (int y = kHeight * 55 / 100; y < kHeight * 62 / 100; ++y)
    for (int x = kWidth * 35 / 100; x < kWidth * 65 / 100; ++x)
      changed_pixels += std::abs(plain.at(x, y)[1] - decal.at(x, y)[1]) > 40;
  EXPECT_GT(changed_pixels, 200u) << "the decal does not show on the side";
}

TEST_F(VehicleModels, HeadLightsShineAtNight) {
  // In front of the vehicle at night: the lit head lamps are the brightest thing there.
  const View front{"night_front", {0, 1.3f, 9}, {0, 1.0f, 0}};
  Picture night = shoot("Land Cruisere", front, true, true);
  ASSERT_FALSE(night.empty());
  int bright = 0;
  for (int y = 0; y < night.height; ++y)
    for (int x = 0; x < night.width; ++x)
      if (night.at(x, y)[0] > 230 && night.at(x, y)[1] > 220) ++bright;
  EXPECT_GT(bright, 20);
}

TEST(VehiclePodium, TheFinishPodiumShowsTheDrivenVehiclesModel) {
  test::DriveWorld world;
  register_audio_components(world.engine.registry());
  SceneFileLoader loader(world.engine, OFFROAD_ASSETS_DIR);
  world.engine.scenes().register_scene("Finish", [&](Scene& scene, std::string& e) {
    return loader.build_scene(scene, {{"objects", {{{"template", "FinishCelebration_Offroad"}, {"name", "Finish"}}}}}, "finish", e);
  });
  ASSERT_TRUE(world.engine.scenes().load_scene_now("Finish"));
  GameObject* podium = world.engine.find_by_path("Finish/Podium/Podium0_MonsterTruck");
  ASSERT_NE(podium, nullptr);
  EXPECT_EQ(podium->find("Model/Body/Shell"), nullptr);  // read when first shown, not before
  podium->set_active(true);
  GameObject* shell = podium->find("Model/Body/Shell");
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->get_component<MeshRenderer>()->mesh, "monster_truck:Shell");
  // standing on the podium: the tyres' bottom where the old wheels stood
  EXPECT_NEAR(podium->find("Model")->transform().local_position().y, 1.2f, 0.01f);
  EXPECT_NE(podium->find("Model/WheelFL/Rim_0"), nullptr);
}

TEST(VehicleModelFit, WheelsOfEveryModelSitWhereThePhysicsHasThem) {
  // The looks must not lie about the physics: tyre radius and width, wheel places (track
  // and wheelbase) of each model match its template's wheel colliders.
  for (const char* vehicle : kVehicles) {
    std::ifstream in(std::filesystem::path(OFFROAD_ASSETS_DIR) / "templates" / (std::string(vehicle) + ".json"));
    nlohmann::json t = nlohmann::json::parse(in);
    std::string model_name;
    for (const auto& c : t["components"])
      if (c["type"] == "ModelInstance") model_name = c["model"];
    ModelPtr model = Model::find(model_name);
    ASSERT_TRUE(model) << vehicle;
    int wheels = 0;
    for (const auto& child : t["children"]) {
      if (!child.contains("components") || child["components"].empty() || child["components"][0]["type"] != "WheelCollider")
        continue;
      const auto& collider = child["components"][0];
      const ModelNode& node = model->nodes[model->find_node(child["name"].get<std::string>())];
      Vec3 place(child["position"][0], child["position"][1], child["position"][2]);
      EXPECT_LT(glm::length(node.position - place), 0.01f) << vehicle << " " << child["name"];
      for (int c : node.children) {
        if (model->nodes[c].name != "Tyre") continue;
        Vec3 half = model->meshes[model->nodes[c].mesh].mesh->bounds().extents();
        EXPECT_NEAR(half.y, collider["radius"].get<float>(), 0.01f) << vehicle;
        EXPECT_NEAR(half.x * 2, collider["width"].get<float>(), 0.01f) << vehicle;
        ++wheels;
      }
    }
    EXPECT_EQ(wheels, 4) << vehicle;
  }
}

}  // namespace
}  // namespace offroad
