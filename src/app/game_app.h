#pragma once
// Sets up one run of the game: settings, folders, the engine with every service and
// component type, the scene files and the build list. Used by main() (window or headless),
// by automation scripts and by tests that play the game through its scenes.
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/prefs/data_folder_lock.h"
#include "platform/scene_io/scene_file.h"

namespace offroad {

class PrefsStore;
class Window;

struct GameAppOptions {
  bool headless = true;                       // null renderer and audio, no window
  std::optional<std::filesystem::path> data_dir;    // default: the persistent data folder
  std::optional<std::filesystem::path> assets_dir;  // default: the shipped assets
  std::optional<std::filesystem::path> config_dir;  // default: $XDG_CONFIG_HOME/offroad
  std::vector<std::string> settings_overrides;      // "key=value" from the command line
  bool quiet_console = false;
  Window* window = nullptr;  // the game window when not headless (owned by the caller)
};

// Another run of the game holds the data folder (see DataFolderLock); the message says so.
struct DataFolderInUse : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class GameApp {
 public:
  // Throws DataFolderInUse when another run of the game uses the same data folder.
  explicit GameApp(GameAppOptions options = {});
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  Engine& engine() { return *engine_; }
  SceneFileLoader& scene_files() { return *scene_files_; }
  PrefsStore& prefs();
  const GameAppOptions& options() const { return options_; }

  // The scene the game starts on: the "scenes.first" setting unless given.
  bool load_first_scene(const std::string& name = {});

  // Runs headless frames of 1/60 s: `frames` of them, or until quit when frames < 0.
  // With `realtime` the frames are paced to the wall clock.
  void run_headless(int frames, bool realtime = false);

  // The window lost or regained focus (the application pause of a phone).
  void set_paused(bool paused);

  // Flushes what must survive the run (preferences, analytics) and broadcasts quit.
  void shutdown();

 private:
  void load_settings();
  void install_services();

  GameAppOptions options_;
  std::optional<DataFolderLock> data_folder_lock_;  // released after the engine (and its store) are gone
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<SceneFileLoader> scene_files_;
  bool shut_down_ = false;
};

// Every component type of the engine and the game, for the registry.
void register_all_components(TypeRegistry& registry);

}  // namespace offroad
