/*
 * Copies textures and meshes into GL objects on first use and uploads them again when their
 * version number changes. A lookup takes the copy attached to the resource, makes a new one if
 * there is none or its owner number differs, then compares versions. The destructors of the copies
 * make no GL calls: they push names onto a shared GlGarbage through a weak pointer, and
 * collect_garbage() deletes those names later. Lookups need the GL context current and may change
 * the bound texture, framebuffer or vertex array, so a caller cannot rely on bindings it set
 * before.
 */
#include "platform/render/gl_resources.h"

#include <atomic>

#include "platform/render/mip_chain.h"

namespace offroad {

namespace {

// Each renderer's resources have their own number, so copies made for an earlier GL
// context are recognised.
std::atomic<uint32_t> next_owner{1};

// A single texel gives the same colour at any coordinate. The new texture stays bound to the
// active unit.
GLuint make_plain_texture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  const uint8_t px[4] = {r, g, b, a};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return id;
}

}  // namespace

// The lock fails once the GlResources that made this copy is gone, and the names are then dropped
// without being queued. A zero name was never generated, so it is skipped.
GlTexture::~GlTexture() {
  if (auto g = garbage_.lock()) {
    if (id) g->textures.push_back(id);
    if (framebuffer) g->framebuffers.push_back(framebuffer);
    if (depth) g->renderbuffers.push_back(depth);
  }
}

// May run whenever a mesh is dropped, with or without a current context, which is why the names
// are queued and not deleted here.
GlMesh::~GlMesh() {
  if (auto g = garbage_.lock()) {
    if (vbo) g->buffers.push_back(vbo);
    if (ebo) g->buffers.push_back(ebo);
    if (vao) g->vertex_arrays.push_back(vao);
  }
}

// Needs a current context, since the two plain textures are made at once. The first instance takes
// number 1, the next 2, so no copy starts out with a matching owner by accident.
GlResources::GlResources() : id_(next_owner++), garbage_(std::make_shared<GlGarbage>()) {
  white_ = make_plain_texture(255, 255, 255, 255);
  clear_ = make_plain_texture(0, 0, 0, 0);
}

// Flushes the queue while garbage_ still exists. Copies still attached to living textures and
// meshes are not in it; their destructors later find the weak pointer expired.
GlResources::~GlResources() {
  collect_garbage();
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &clear_);
}

// The lists must be cleared after the deletes: GL may hand out a deleted name again, and deleting
// it a second time would destroy the new object.
void GlResources::collect_garbage() {
  if (!garbage_->textures.empty()) glDeleteTextures(static_cast<GLsizei>(garbage_->textures.size()), garbage_->textures.data());
  if (!garbage_->buffers.empty()) glDeleteBuffers(static_cast<GLsizei>(garbage_->buffers.size()), garbage_->buffers.data());
  if (!garbage_->vertex_arrays.empty())
    glDeleteVertexArrays(static_cast<GLsizei>(garbage_->vertex_arrays.size()), garbage_->vertex_arrays.data());
  if (!garbage_->framebuffers.empty())
    glDeleteFramebuffers(static_cast<GLsizei>(garbage_->framebuffers.size()), garbage_->framebuffers.data());
  if (!garbage_->renderbuffers.empty())
    glDeleteRenderbuffers(static_cast<GLsizei>(garbage_->renderbuffers.size()), garbage_->renderbuffers.data());
  garbage_->textures.clear();
  garbage_->buffers.clear();
  garbage_->vertex_arrays.clear();
  garbage_->framebuffers.clear();
  garbage_->renderbuffers.clear();
}

GLuint GlResources::texture(const Texture* texture) {
  if (!texture) return white_;
  auto* gpu = dynamic_cast<GlTexture*>(texture->gpu());
  // The cast gives null for a missing copy as well as for one of another type. A copy from another
  // owner holds names that mean nothing in this context, so it is replaced, not refreshed.
  if (!gpu || gpu->owner != id_) {
    auto fresh = std::make_unique<GlTexture>(id_, garbage_);
    gpu = fresh.get();
    texture->set_gpu(std::move(fresh));
  }
  // A fresh copy has version 0 and id 0; testing the id forces the first upload even for a texture
  // whose own version is 0. Changes to wrap, filter or mipmaps reach GL only along with a new
  // version.
  if (gpu->version == texture->version() && gpu->id) return gpu->id;
  if (!gpu->id) glGenTextures(1, &gpu->id);
  glBindTexture(GL_TEXTURE_2D, gpu->id);
  // This branch returns before the upload counter, as no pixels are sent. The contents are
  // undefined until something is drawn.
  if (texture->is_render_target()) {
    // Storage only: a camera draws the picture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gpu->version = texture->version();
    return gpu->id;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels().data());
  GLint wrap = texture->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  bool nearest = texture->filter == TextureFilter::Nearest;
  // Both sides must exceed 4: an 8x8 texture gets mipmaps, a 256x4 one does not.
  bool mips = texture->mipmaps && !nearest && texture->width() > 4 && texture->height() > 4;
  int last_level = 0;
  if (mips) {
    // Down to 1x1, made here rather than by glGenerateMipmap (see mip_chain.h).
    MipLevel level = half_size_rgba(texture->pixels().data(), texture->width(), texture->height());
    // For 8x8 the levels are 4x4, 2x2 and 1x1, so last_level ends at 3. The exit needs both sides
    // at 1, so a shorter side has to stay at 1 while the longer one shrinks.
    for (last_level = 1;; ++last_level) {
      glTexImage2D(GL_TEXTURE_2D, last_level, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   level.pixels.data());
      if (level.width == 1 && level.height == 1) break;
      level = half_size_rgba(level.pixels.data(), level.width, level.height);
    }
  }
  // Stays 0 without mipmaps, which also keeps GL from using higher levels left over from an
  // earlier upload under the same name.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, last_level);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  gpu->version = texture->version();
  ++uploads_;
  return gpu->id;
}

// The result 0 is also GL's name for the default framebuffer, so a caller must test it before
// binding. texture() runs first so that the colour storage has its current size when it is
// attached.
GLuint GlResources::render_target_framebuffer(const Texture& target) {
  if (!target.is_render_target()) return 0;
  GLuint color = texture(&target);
  auto* gpu = dynamic_cast<GlTexture*>(target.gpu());
  if (!gpu) return 0;
  // A refreshed texture keeps its GL name, so the attachment stays valid while the size is
  // unchanged. This return leaves the framebuffer binding alone; the path below leaves the new one
  // bound.
  if (gpu->framebuffer && gpu->framebuffer_width == target.width() && gpu->framebuffer_height == target.height())
    return gpu->framebuffer;
  if (!gpu->framebuffer) glGenFramebuffers(1, &gpu->framebuffer);
  if (!gpu->depth) glGenRenderbuffers(1, &gpu->depth);
  glBindRenderbuffer(GL_RENDERBUFFER, gpu->depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target.width(), target.height());
  glBindFramebuffer(GL_FRAMEBUFFER, gpu->framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gpu->depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Forgetting the size makes the next call try again instead of returning the refused
    // framebuffer.
    gpu->framebuffer_width = gpu->framebuffer_height = 0;
    return 0;
  }
  gpu->framebuffer_width = target.width();
  gpu->framebuffer_height = target.height();
  return gpu->framebuffer;
}

// Follows the same owner and version checks as texture(). The reference points into the copy held
// by the mesh, so it must not be kept past that copy's replacement.
const GlMesh& GlResources::mesh(const Mesh& mesh) {
  auto* gpu = dynamic_cast<GlMesh*>(mesh.gpu());
  if (!gpu || gpu->owner != id_) {
    auto fresh = std::make_unique<GlMesh>(id_, garbage_);
    gpu = fresh.get();
    mesh.set_gpu(std::move(fresh));
  }
  if (gpu->version == mesh.version() && gpu->vao) return *gpu;
  if (!gpu->vao) {
    glGenVertexArrays(1, &gpu->vao);
    glGenBuffers(1, &gpu->vbo);
    glGenBuffers(1, &gpu->ebo);
  }
  // Interleaved: position 3, normal 3, uv 2, colour 4.
  const size_t n = mesh.positions.size();
  // The positions set the vertex count; shorter attribute arrays are filled with an upward normal,
  // zero uv and white.
  std::vector<float> data(n * 12);
  for (size_t i = 0; i < n; ++i) {
    float* v = &data[i * 12];
    const Vec3& p = mesh.positions[i];
    Vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
    Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{1, 1, 1, 1};
    v[0] = p.x, v[1] = p.y, v[2] = p.z;
    v[3] = nrm.x, v[4] = nrm.y, v[5] = nrm.z;
    v[6] = uv.x, v[7] = uv.y;
    v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
  }
  // The vertex array must be bound first, because it records the element buffer binding and the
  // attribute layout set below.
  glBindVertexArray(gpu->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  // A vertex takes 48 bytes, with the normal at byte 12, uv at 24 and colour at 32. The locations
  // 0 to 3 must match those in kMeshVertex.
  const GLsizei stride = 12 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  // Unbinding keeps a later element buffer binding from altering this mesh's vertex array.
  glBindVertexArray(0);
  gpu->version = mesh.version();
  ++uploads_;
  return *gpu;
}

}  // namespace offroad
