#pragma once
// Mipmap levels made on the CPU. Uploading each level ourselves keeps glGenerateMipmap off
// the start path: on a software GL (Mesa llvmpipe) its first call compiles a blit shader,
// which costs more than the whole menu's pictures.
#include <cstdint>
#include <vector>

namespace offroad {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGBA8, rows in the texture's order
};

// The next smaller level (each side halved, at least 1): every pixel is the mean of the
// 2x2 block under it; an odd last row or column folds into its neighbour's block.
MipLevel half_size_rgba(const uint8_t* pixels, int width, int height);

}  // namespace offroad
