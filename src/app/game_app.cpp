#include "app/game_app.h"

#include <chrono>
#include <thread>

#include "analytics/analytics_services.h"
#include "diagnostics/MyLog.h"
#include "menu/StartImagecontroller.h"
#include "platform/ads_sdk/ad_network.h"
#include "platform/core/paths.h"
#include "platform/audio/audio_service.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/renderer.h"
#include "platform/render/world_pointer_raycaster.h"
#include "platform/vehicle/vehicle.h"
#include "platform/ui/ui_system.h"

namespace offroad {

GameApp::GameApp(GameAppOptions options) : options_(std::move(options)), engine_(std::make_unique<Engine>()) {
  if (options_.quiet_console) set_console_log_enabled(false);
  StartImagecontroller::reset();  // a new run plays its splash once
  Application& app = engine_->app();
  if (options_.assets_dir) app.shipped_data_path = *options_.assets_dir;
  if (options_.data_dir) app.persistent_data_path = *options_.data_dir;
  std::string busy;
  data_folder_lock_ = DataFolderLock::acquire(app.persistent_data_path, busy);
  if (!data_folder_lock_) {
    if (options_.quiet_console) set_console_log_enabled(true);
    throw DataFolderInUse(busy);
  }
  load_settings();
  std::error_code ec;
  std::filesystem::create_directories(app.persistent_data_path, ec);
  if (ec) log_error(fmt::format("The data folder {} cannot be created: {}", app.persistent_data_path.string(), ec.message()));
  register_all_components(engine_->registry());
  scene_files_ = std::make_unique<SceneFileLoader>(*engine_, app.shipped_data_path);
  scene_files_->install();
  engine_->services().set<SceneFileLoader>(scene_files_.get());  // resource templates made by code
  install_services();
}

GameApp::~GameApp() {
  shutdown();
  engine_.reset();  // objects first, then services
  MyLog::reset();   // the run's exception log handler leaves the chain with it
  if (options_.quiet_console) set_console_log_enabled(true);
}

void GameApp::load_settings() {
  Application& app = engine_->app();
  Settings& settings = engine_->settings();
  settings.merge_file(app.shipped_data_path / "settings.json");
  if (auto config = options_.config_dir.value_or(default_config_dir()); !config.empty())
    settings.merge_file(config / "settings.json");
  settings.merge_file(app.persistent_data_path / "settings.json");
  for (const auto& assignment : options_.settings_overrides)
    if (!settings.set_from_assignment(assignment))
      log_error(fmt::format("Ignored setting \"{}\": write it as key=value", assignment));
  app.version = settings.get_string("app.version", app.version);
  app.set_reachable_setting(settings.get<bool>("network.reachable", true));
  std::vector<std::string> build_list = settings.get<std::vector<std::string>>(
      "scenes.build_list", {"Splash", "MainMenu", "StuntMode", "Offroad", "Offroad Drive Scene Night", "FullScrenInstertitial", "Garage"});
  engine_->scenes().set_build_list(build_list);
}

void GameApp::install_services() {
  Engine& e = *engine_;
  e.services().add(PrefsStore::open(e.app().persistent_data_path));
  install_analytics_services(e);
  install_vehicle_services(e);  // the physics world, the mobile input provider, the controller package
  UiSystem::install(e);         // and the input it routes
  PhysicsPointerRaycaster::install(e);  // pointers reach 3D objects (the showroom's vehicle)
  if (options_.headless || !options_.window) {
    Renderer::install(e, RendererKind::Null);
    Audio::install(e, AudioKind::Null);
  } else {
    // Sound before pictures: the device, closing in the background since the shutdown
    // began, is waited for only after the renderer has let go of the GPU.
    Audio::install(e, AudioKind::Mixer);
    Renderer::install(e, RendererKind::Gl, options_.window);
  }
  AdNetwork::install(e);  // the ad network (its threads start now; nothing is asked before the game does)
}

PrefsStore& GameApp::prefs() { return *engine_->services().get<PrefsStore>(); }

bool GameApp::load_first_scene(const std::string& name) {
  std::string scene = name.empty() ? engine_->settings().get_string("scenes.first", "Demo") : name;
  return engine_->scenes().load_scene_now(scene);
}

void GameApp::run_headless(int frames, bool realtime) {
  using clock = std::chrono::steady_clock;
  constexpr double frame = 1.0 / 60.0;
  auto next = clock::now();
  for (int i = 0; frames < 0 || i < frames; ++i) {
    if (engine_->app().quit_requested()) break;
    engine_->tick(frame);
    if (realtime) {
      next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(frame));
      std::this_thread::sleep_until(next);
    }
  }
}

void GameApp::shutdown() {
  if (shut_down_ || !engine_) return;
  shut_down_ = true;
  engine_->application_quit();
  // The sound device drains for a while as it closes: let it, while the rest shuts down.
  if (auto* audio = engine_->services().get<Audio>()) audio->begin_close();
  if (auto* prefs = engine_->services().get<PrefsStore>()) prefs->flush();
  AdNetwork::shutdown(*engine_);  // its threads may still send analytics events
  shutdown_analytics_services(*engine_);
}

void GameApp::set_paused(bool paused) {
  engine_->set_application_paused(paused);
  if (!paused) return;
  // A paused app may be killed without notice: put what matters on disk now.
  if (auto* prefs = engine_->services().get<PrefsStore>()) prefs->flush();
  flush_analytics_services(*engine_);
}

}  // namespace offroad
