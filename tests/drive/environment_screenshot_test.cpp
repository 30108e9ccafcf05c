// Pictures of the same Offroad level start (layout 1) in the green, snow and night looks, rendered
// offscreen (SDL's offscreen driver on Mesa llvmpipe) and compared the way a player would
// tell them apart: by the colour of the sky and of the ground. Skips when no OpenGL 3.3
// context can be made here. The pictures are written to the test's temporary folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "drive/environment_scene_fixture.h"
#include "platform/render/render.h"
#include "platform/render/particle_system.h"

namespace offroad {
namespace {

using test::environment::EnvironmentScene;

constexpr int kWidth = 480;
constexpr int kHeight = 270;
// "Dry Hills": its start lies on open ground above the water.
constexpr int kLayout = 1;
const PictureRegion kSky{0, 0, 1, 0.2f};
const PictureRegion kGround{0, 0.62f, 1, 1};

float luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
float saturation(const Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
std::string describe(const Color& c) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", c.r, c.g, c.b); }

struct Look {
  Color sky, ground;
};

class EnvironmentPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    window_ = Window::open_offscreen(kWidth, kHeight, &why);
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 context here (" << why << "): the environment pictures are not checked";
  }

  // The level start in one environment, a few frames after the scene started (the
  // handlers have acted, the water has moved on).
  Look shoot(int environment, const std::string& file) {
    EnvironmentScene s;
    s.prefs->set_int("SelectedEnvIndex", environment);
    s.prefs->set_int("SelectedLevelIndex1", kLayout);
    Renderer& renderer = Renderer::install(s.engine, RendererKind::Gl, window_.get());
    EXPECT_EQ(renderer.kind(), RendererKind::Gl);
    EXPECT_TRUE(s.load("Offroad", {"RenderSettings", "Environment"}, kLayout)) << s.error;
    s.engine.run_frames(10);
    return picture_of(s, renderer, file);
  }

  // The night scene's start once the weather has turned (the rain falls around the camera
  // as it does around the chase camera).
  Look shoot_rainy_night(const std::string& file) {
    EnvironmentScene s;
    s.prefs->set_int("SelectedEnvIndex", 1);  // whatever was saved: the night scene keeps its look
    Renderer& renderer = Renderer::install(s.engine, RendererKind::Gl, window_.get());
    auto rain_on_camera = [](nlohmann::json& doc) {
      for (auto& o : doc["objects"]) {
        if (o["name"] == "MainCamera") o["children"] = {{{"template", "env_Rain"}, {"name", "Rain"}}};
        if (o["name"] == "Weather") o["components"] = {{{"type", "SetWeather"}, {"rain", "MainCamera/Rain"}}};
      }
    };
    EXPECT_TRUE(s.load("Offroad Drive Scene Night", {"RenderSettings", "Environment", "Weather"}, 0, rain_on_camera))
        << s.error;
    s.engine.run_frames(30);
    GameObject* weather = s.at("Weather");
    EXPECT_TRUE(weather && s.engine.registry().call(*weather->get_component("SetWeather"), "ChangeWeather", {}));
    s.engine.run_frames(60);
    return picture_of(s, renderer, file);
  }

  Look picture_of(EnvironmentScene& s, Renderer& renderer, const std::string& file) {
    std::string error;
    std::optional<Picture> picture = renderer.render_to_image(kWidth, kHeight, &error);
    Renderer::uninstall(s.engine);
    if (!picture) {
      ADD_FAILURE() << error;
      return {};
    }
    write_png(std::filesystem::path(::testing::TempDir()) / file, *picture);
    Look look{mean_color(*picture, kSky), mean_color(*picture, kGround)};
    std::cout << file << ": sky " << describe(look.sky) << ", ground " << describe(look.ground) << "\n";
    return look;
  }

  std::unique_ptr<Window> window_;
};

TEST_F(EnvironmentPictures, GreenSnowAndNightLookAsDifferentAsAPlayerSeesThem) {
  const Look green = shoot(0, "environment_green.png");
  const Look snow = shoot(1, "environment_snow.png");
  const Look night = shoot(2, "environment_night.png");
  const Look rainy = shoot_rainy_night("environment_rainy_night.png");

  // Green: a blue day sky over green ground.
  EXPECT_GT(green.sky.b, green.sky.r + 0.1f) << describe(green.sky);
  EXPECT_GT(green.ground.g, green.ground.r) << describe(green.ground);
  EXPECT_GT(green.ground.g, green.ground.b) << describe(green.ground);

  // Snow: a pale sky and white ground, far brighter and greyer than the grass.
  EXPECT_GT(luminance(snow.ground), luminance(green.ground) + 0.2f)
      << describe(snow.ground) << " vs " << describe(green.ground);
  EXPECT_LT(saturation(snow.ground), saturation(green.ground)) << describe(snow.ground);
  EXPECT_LT(saturation(snow.sky), saturation(green.sky)) << describe(snow.sky);

  // Night: a dark sky, and ground lit only by the level's floodlight.
  EXPECT_LT(luminance(night.sky), 0.2f) << describe(night.sky);
  EXPECT_LT(luminance(night.sky), luminance(green.sky) * 0.4f);
  EXPECT_LT(luminance(night.ground), luminance(green.ground) * 0.75f)
      << describe(night.ground) << " vs " << describe(green.ground);

  // The night scene after the weather turned: an overcast black sky (the rain streaks
  // across it lighten it a little), dim ground.
  EXPECT_LT(luminance(rainy.sky), 0.2f) << describe(rainy.sky);
  EXPECT_LT(luminance(rainy.sky), luminance(green.sky) * 0.25f) << describe(rainy.sky);
  EXPECT_LT(luminance(rainy.ground), luminance(green.ground) * 0.5f) << describe(rainy.ground);
}

}  // namespace
}  // namespace offroad
