#pragma once
// GPU copies of textures and meshes. Each lives on its texture or mesh (GpuResource) and
// follows its version; when a texture or mesh goes away, its GL names are queued for the
// renderer to delete on its next frame (with its context current). Copies made by an
// earlier renderer (a window closed and opened again) are simply made anew.
#include <cstdint>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace offroad {

struct GlGarbage {
  std::vector<GLuint> textures;
  std::vector<GLuint> buffers;
  std::vector<GLuint> vertex_arrays;
  std::vector<GLuint> framebuffers;
  std::vector<GLuint> renderbuffers;
};

class GlTexture final : public GpuResource {
 public:
  GlTexture(uint32_t owner, std::weak_ptr<GlGarbage> garbage) : owner(owner), garbage_(std::move(garbage)) {}
  ~GlTexture() override;
  GLuint id = 0;
  uint64_t version = 0;
  uint32_t owner;
  // Render targets: the framebuffer that draws into the texture, with its depth buffer.
  GLuint framebuffer = 0, depth = 0;
  int framebuffer_width = 0, framebuffer_height = 0;

 private:
  std::weak_ptr<GlGarbage> garbage_;
};

class GlMesh final : public GpuResource {
 public:
  GlMesh(uint32_t owner, std::weak_ptr<GlGarbage> garbage) : owner(owner), garbage_(std::move(garbage)) {}
  ~GlMesh() override;
  GLuint vao = 0, vbo = 0, ebo = 0;
  uint64_t version = 0;
  uint32_t owner;

 private:
  std::weak_ptr<GlGarbage> garbage_;
};

class GlResources {
 public:
  GlResources();
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  // The GL texture for a texture (uploaded or refreshed as needed); white for null.
  GLuint texture(const Texture* texture);
  // The framebuffer that draws into a render target (made or resized as needed); 0 when
  // the texture is not a render target or the driver refuses the framebuffer.
  GLuint render_target_framebuffer(const Texture& texture);
  GLuint white() const { return white_; }
  GLuint clear() const { return clear_; }
  // The vertex array of a mesh (uploaded or refreshed as needed).
  const GlMesh& mesh(const Mesh& mesh);
  // Deletes what went away since the last call.
  void collect_garbage();
  size_t uploads_this_frame() const { return uploads_; }
  void begin_frame() { uploads_ = 0; }

 private:
  uint32_t id_;
  std::shared_ptr<GlGarbage> garbage_;
  GLuint white_ = 0;
  GLuint clear_ = 0;
  size_t uploads_ = 0;
};

}  // namespace offroad
