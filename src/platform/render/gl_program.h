#pragma once
// A linked GLSL program with its uniform locations looked up once.
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

namespace offroad {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with `error` holding the driver's log.
  bool build(const char* vertex, const char* fragment, std::string& error);
  GLuint id() const { return id_; }
  // -1 when the program has no such uniform (the GL ignores -1).
  GLint uniform(const char* name);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace offroad
