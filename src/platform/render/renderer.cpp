/*
 * Chooses, registers and removes the engine's renderer, and saves a rendered picture as a PNG. A
 * failed OpenGL setup falls through to the null renderer, so callers of install get a working
 * reference either way.
 */
#include "platform/render/renderer.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/null_renderer.h"
#include "platform/render/window.h"

namespace offroad {

Renderer& Renderer::install(Engine& engine, RendererKind kind, Window* window) {
  // Removes an earlier renderer first, so a second install doesn't leave two in the frame.
  uninstall(engine);
  std::unique_ptr<Renderer> renderer;
  if (kind == RendererKind::Gl) {
    if (!window) {
      log_error("renderer: the OpenGL renderer needs a window; drawing nothing (null renderer)");
    } else {
      auto gl = std::make_unique<GlRenderer>(engine, *window);
      // The object exists even when its setup failed; ok() decides whether it is kept or destroyed
      // with this block.
      if (gl->ok()) renderer = std::move(gl);
      else log_error("renderer: " + gl->error() + "; drawing nothing (null renderer)");
    }
  }
  if (!renderer) renderer = std::make_unique<NullRenderer>(engine);
  Renderer& ref = engine.services().add<Renderer>(std::move(renderer));
  engine.add_system(ref);
  return ref;
}

void Renderer::uninstall(Engine& engine) {
  if (Renderer* r = engine.services().get<Renderer>()) {
    // Must come before the service is removed, because the services own the renderer.
    engine.remove_system(*r);
    engine.services().remove<Renderer>();
  }
}

bool Renderer::screenshot(const std::filesystem::path& file, std::string* error) {
  std::string why;
  std::optional<Picture> picture = render_to_image(0, 0, &why);
  if (!picture) {
    why = "screenshot " + file.string() + " failed: " + why;
    log_error(why);
    if (error) *error = why;
    return false;
  }
  if (!write_png(file, *picture, &why)) {
    why = "screenshot " + file.string() + " failed: " + why;
    log_error(why);
    if (error) *error = why;
    return false;
  }
  return true;
}

}  // namespace offroad
