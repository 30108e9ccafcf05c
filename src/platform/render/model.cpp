/*
 * Loads binary glTF models into the engine's own meshes, materials, lights and nodes. Model::find
 * looks a name up in a cache and falls back to load, which reads the file and hands its bytes to
 * from_bytes; that checks the header, lets tinygltf parse the container and runs a Reader over the
 * result. The Reader checks indices, ranges and limits as it converts, and gives up by throwing
 * LoadFailure, which from_bytes turns into a null result and an error text. Geometry is mirrored
 * along x on the way, which positions, normals, winding and rotations must all follow together.
 */
#include "platform/render/model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

// The loader's own image decoding and file access are switched off: pictures are decoded
// by Texture (stb, already in the game) and a model never reads files beside it, so a file
// cannot make the game open other paths.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#define TINYGLTF_NOEXCEPTION
#include <tiny_gltf.h>

#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace offroad {

namespace {

// Keeps an embedded picture's file bytes as they are; Texture decodes them later.
bool keep_image_bytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
                      int size, void*) {
  image->image.assign(bytes, bytes + size);
  image->as_is = true;
  return true;
}

// Thrown by Reader::fail from any depth and caught in from_bytes. It does not derive from
// std::exception, so it needs its own catch clause there.
struct LoadFailure {
  std::string what;
};

// glTF colours are linear; our shaders work in display (sRGB) values.
float to_display(double linear) {
  // The standard sRGB curve, with a straight part near black. Values outside 0..1 are clamped
  // first; a linear 0.5 becomes about 0.735.
  double c = std::clamp(linear, 0.0, 1.0);
  return static_cast<float>(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

// Missing channels count as 1, so an empty list is opaque white by default. Alpha is only clamped,
// not converted: it is a coverage, not a colour.
Color display_color(const std::vector<double>& c, float alpha = 1) {
  return {c.size() > 0 ? to_display(c[0]) : 1, c.size() > 1 ? to_display(c[1]) : 1, c.size() > 2 ? to_display(c[2]) : 1,
          c.size() > 3 ? static_cast<float>(std::clamp(c[3], 0.0, 1.0)) : alpha};
}

// Changes handedness by negating x. The reversed index order in read_mesh and the negated y and z
// of the quaternion in read_transform belong to the same mirror; changing one without the others
// breaks models.
Vec3 mirrored(Vec3 v) { return {-v.x, v.y, v.z}; }

// Converts one parsed file. It keeps references to the parsed model and the limits, so both must
// outlive it, and its vertex and triangle counts add up over the whole file, so an instance serves
// for a single read().
class Reader {
 public:
  Reader(const tinygltf::Model& gltf, const ModelLimits& limits) : gltf_(gltf), limits_(limits) {}

  // The order matters: materials look up textures_, meshes look up the model's materials, and
  // nodes check their mesh and light indices against the lists filled before them.
  std::shared_ptr<Model> read() {
    auto model = std::make_shared<Model>();
    check_version();
    if (gltf_.nodes.size() > limits_.max_nodes)
      fail(fmt::format("{} nodes (at most {})", gltf_.nodes.size(), limits_.max_nodes));
    read_textures();
    for (size_t i = 0; i < gltf_.materials.size(); ++i) model->materials.push_back(read_material(gltf_.materials[i], i));
    for (const auto& light : gltf_.lights) model->lights.push_back(read_light(light));
    for (size_t i = 0; i < gltf_.meshes.size(); ++i) model->meshes.push_back(read_mesh(gltf_.meshes[i], i, *model));
    read_nodes(*model);
    return model;
  }

 private:
  [[noreturn]] void fail(std::string what) { throw LoadFailure{std::move(what)}; }

  void check_version() {
    const std::string& v = gltf_.asset.version;
    if (v.empty()) fail("no asset version (a glTF 2.0 file says \"version\": \"2.0\")");
    // Takes "2" and anything starting with "2.", such as "2.1"; "20.0" is refused because its
    // second character is not a dot.
    if (v[0] != '2' || (v.size() > 1 && v[1] != '.'))
      fail(fmt::format("glTF version {} (only 2.x is read)", v));
  }

  // A picture that cannot be decoded only costs a warning, and the model still loads. A buffer
  // view that is out of range is different: view_bytes fails the whole load.
  void read_textures() {
    for (size_t i = 0; i < gltf_.textures.size(); ++i) {
      int source = gltf_.textures[i].source;
      TexturePtr texture;
      if (source >= 0 && static_cast<size_t>(source) < gltf_.images.size()) {
        const tinygltf::Image& image = gltf_.images[source];
        std::span<const uint8_t> bytes;
        // The bytes are either those kept by keep_image_bytes or still lie in a buffer view. If
        // neither is there, bytes stays empty and the warning below is given.
        if (!image.image.empty()) {
          bytes = image.image;
        } else if (image.bufferView >= 0) {
          bytes = view_bytes(image.bufferView);
        }
        std::string error;
        if (!bytes.empty()) texture = Texture::from_image_bytes(bytes, &error);
        if (texture) {
          texture->set_name(image.name.empty() ? fmt::format("image {}", source) : image.name);
        } else {
          log_warning(fmt::format("texture {}: picture {} cannot be read ({}); drawn white", i, source,
                                  error.empty() ? "no embedded picture" : error));
        }
      }
      // Pushed even when null, so that positions in textures_ stay equal to the file's texture
      // indices.
      textures_.push_back(std::move(texture));
    }
  }

  TexturePtr texture_at(int index) const {
    // A material without a texture has the index -1, which gives null here, as does a picture that
    // failed to load.
    if (index < 0 || static_cast<size_t>(index) >= textures_.size()) return nullptr;
    return textures_[index];
  }

  MaterialPtr read_material(const tinygltf::Material& m, size_t index) {
    std::string name = m.name.empty() ? fmt::format("material {}", index) : m.name;
    std::string shader = "standard";
    // The name prefix is tested first and wins over the unlit extension and blending. Only the
    // start counts: "Paint Red" gets car_paint, "Red Paint" does not.
    if (name.rfind("Paint", 0) == 0) shader = "car_paint";
    else if (m.extensions.count("KHR_materials_unlit")) shader = "unlit";
    else if (m.alphaMode == "BLEND") shader = "transparent";
    MaterialPtr material = Material::create(shader);
    material->set_name(name);
    const auto& pbr = m.pbrMetallicRoughness;
    material->set_color(display_color(pbr.baseColorFactor));
    if (TexturePtr t = texture_at(pbr.baseColorTexture.index)) material->set_main_texture(t);
    // Glossiness is the opposite of roughness: a roughness of 0.3 is stored as 0.7.
    material->set_float("_Glossiness", static_cast<float>(1 - std::clamp(pbr.roughnessFactor, 0.0, 1.0)));
    material->set_float("_Metallic", static_cast<float>(std::clamp(pbr.metallicFactor, 0.0, 1.0)));
    double strength = 1;
    if (auto it = m.extensions.find("KHR_materials_emissive_strength"); it != m.extensions.end())
      if (it->second.Has("emissiveStrength")) strength = it->second.Get("emissiveStrength").GetNumberAsDouble();
    if (m.emissiveFactor.size() >= 3) {
      Color e = display_color(m.emissiveFactor);
      // The strength scales the colour after its conversion to display values, so results may
      // exceed 1: a full red with strength 5 is stored as 5. A black emission sets nothing on the
      // material.
      float s = static_cast<float>(std::clamp(strength, 0.0, 100.0));
      if (e.r + e.g + e.b > 0) material->set_color("_EmissionColor", {e.r * s, e.g * s, e.b * s, 1});
    }
    return material;
  }

  ModelLight read_light(const tinygltf::Light& l) {
    ModelLight light;
    if (l.type == "directional") light.type = LightType::Directional;
    else if (l.type == "spot") light.type = LightType::Spot;
    else light.type = LightType::Point;
    light.color = display_color(l.color);
    // Exports give watts-like values (Blender: hundreds); our lights read 0..a few.
    light.intensity = static_cast<float>(std::clamp(l.intensity, 0.0, 1000.0));
    // Everything brighter ends up at the same value: lights of 50 and of 300 both become 8.
    if (light.intensity > 8) light.intensity = 8;
    // glTF leaves the range out for a light without a limit; such a light reaches 20 here.
    light.range = l.range > 0 ? static_cast<float>(std::min(l.range, 1000.0)) : 20.f;
    // glTF gives half the cone in radians, while spot_angle takes the full cone in degrees: 0.5
    // becomes about 57.3. The upper clamp keeps the full cone just under 180.
    light.spot_angle = static_cast<float>(std::clamp(l.spot.outerConeAngle, 0.01, 1.57) * 2 * 180 / 3.14159265358979);
    return light;
  }

  // Returns a view into the parsed file's buffers, not a copy, so it is valid only while gltf_
  // lives.
  std::span<const uint8_t> view_bytes(int view_index) {
    if (view_index < 0 || static_cast<size_t>(view_index) >= gltf_.bufferViews.size())
      fail(fmt::format("buffer view {} does not exist", view_index));
    const tinygltf::BufferView& view = gltf_.bufferViews[view_index];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf_.buffers.size())
      fail(fmt::format("buffer view {} names buffer {}, which does not exist", view_index, view.buffer));
    const auto& data = gltf_.buffers[view.buffer].data;
    // The offset is tested first so that the subtraction cannot wrap. Adding offset and length
    // instead could overflow with huge values and pass the test.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
      fail(fmt::format("buffer view {} runs past the end of its buffer (file cut short?)", view_index));
    return {data.data() + view.byteOffset, view.byteLength};
  }

  // An accessor's elements as floats (`width` of them each), normalised integers scaled to 0..1.
  std::vector<float> read_floats(int accessor_index, int width, const char* what) {
    const tinygltf::Accessor& a = accessor(accessor_index, what);
    int type_width = tinygltf::GetNumComponentsInType(a.type);
    // The one mismatch allowed is three values where four are wanted, which lets RGB vertex
    // colours be read as RGBA.
    if (type_width != width && !(width == 4 && type_width == 3))
      fail(fmt::format("{} accessor {} has {} values an element, expected {}", what, accessor_index, type_width, width));
    int component = a.componentType;
    bool float_type = component == TINYGLTF_COMPONENT_TYPE_FLOAT;
    bool normalised_type = component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                           component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    // Integers that are not marked normalised are refused, because their values would not lie in
    // 0..1.
    if (!float_type && !(normalised_type && a.normalized))
      fail(fmt::format("{} accessor {}: component type {} is not read (floats or normalised bytes/shorts)", what,
                       accessor_index, component));
    int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(component));
    auto [bytes, stride] = element_bytes(a, accessor_index, size * type_width);
    // Filled with 1 so that an RGB colour read with width 4 comes out with an alpha of 1; the loop
    // below writes only the type_width values present.
    std::vector<float> out(a.count * width, 1.f);
    for (size_t i = 0; i < a.count; ++i) {
      const uint8_t* e = bytes + i * stride;
      for (int k = 0; k < type_width; ++k) {
        float v;
        if (float_type) {
          // Copied with memcpy because nothing guarantees that e is aligned for a float.
          std::memcpy(&v, e + k * 4, 4);
          if (!std::isfinite(v)) fail(fmt::format("{} accessor {} holds a value that is not a number", what, accessor_index));
        } else if (size == 1) {
          v = e[k] / 255.f;
        } else {
          uint16_t s;
          std::memcpy(&s, e + k * 2, 2);
          v = s / 65535.f;
        }
        out[i * width + k] = v;
      }
    }
    return out;
  }

  // Widens 8, 16 and 32 bit indices to 32 bits. Each one is checked against the vertex count of
  // its own primitive, before read_mesh adds the base offset.
  std::vector<uint32_t> read_indices(int accessor_index, size_t vertex_count) {
    const tinygltf::Accessor& a = accessor(accessor_index, "index");
    if (a.type != TINYGLTF_TYPE_SCALAR) fail(fmt::format("index accessor {} is not scalar", accessor_index));
    int size = 0;
    switch (a.componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: size = 1; break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: size = 2; break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: size = 4; break;
      // fail does not return, so size is 1, 2 or 4 after the switch.
      default: fail(fmt::format("index accessor {}: component type {} is not an unsigned integer", accessor_index, a.componentType));
    }
    auto [bytes, stride] = element_bytes(a, accessor_index, size);
    std::vector<uint32_t> out(a.count);
    for (size_t i = 0; i < a.count; ++i) {
      const uint8_t* e = bytes + i * stride;
      uint32_t v = 0;
      if (size == 1) v = e[0];
      else if (size == 2) { uint16_t s; std::memcpy(&s, e, 2); v = s; }
      else std::memcpy(&v, e, 4);
      if (v >= vertex_count) fail(fmt::format("index accessor {}: index {} but only {} vertices", accessor_index, v, vertex_count));
      out[i] = v;
    }
    return out;
  }

  // Every accessor passes through here before its data is read. The count is capped before
  // read_floats or read_indices sizes a vector from it, so a false count in the file cannot ask
  // for a huge allocation.
  const tinygltf::Accessor& accessor(int index, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= gltf_.accessors.size())
      fail(fmt::format("{} accessor {} does not exist", what, index));
    const tinygltf::Accessor& a = gltf_.accessors[index];
    if (a.sparse.isSparse) fail(fmt::format("{} accessor {} is sparse (not read)", what, index));
    if (a.count > limits_.max_vertices * 3)
      fail(fmt::format("{} accessor {} claims {} elements (at most {})", what, index, a.count, limits_.max_vertices * 3));
    return a;
  }

  // Returns the address of the first element and the distance in bytes to the next, after checking
  // that the last element still ends inside the view.
  std::pair<const uint8_t*, size_t> element_bytes(const tinygltf::Accessor& a, int index, size_t element_size) {
    std::span<const uint8_t> view = view_bytes(a.bufferView);
    size_t stride = gltf_.bufferViews[a.bufferView].byteStride;
    // A stride of 0 means that the elements are packed without gaps.
    if (stride == 0) stride = element_size;
    if (stride < element_size) fail(fmt::format("accessor {}: stride {} is shorter than an element", index, stride));
    // Has to come before the size calculation, where count - 1 would wrap round for an empty
    // accessor.
    if (a.count == 0) return {view.data(), stride};
    // The last element needs only its own bytes, not a whole stride: 10 elements of 12 bytes at a
    // stride of 16 need 9 * 16 + 12 = 156.
    size_t need = (a.count - 1) * stride + element_size;
    if (a.byteOffset > view.size() || need > view.size() - a.byteOffset)
      fail(fmt::format("accessor {}: {} elements run past the end of buffer view {} (file cut short?)", index, a.count,
                       a.bufferView));
    return {view.data() + a.byteOffset, stride};
  }

  // Joins the primitives of a glTF mesh into one Mesh. Each primitive that is kept adds one
  // submesh and one material, so both lists have the same length and order.
  ModelMesh read_mesh(const tinygltf::Mesh& m, size_t index, const Model& model) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = m.name.empty() ? fmt::format("mesh {}", index) : m.name;
    ModelMesh out;
    bool any_colors = false;
    // Decided for the whole mesh beforehand, because the colour array must have an entry for each
    // vertex or none at all. Primitives without colours are then filled with white.
    for (const auto& p : m.primitives) any_colors = any_colors || p.attributes.count("COLOR_0");
    for (const auto& p : m.primitives) {
      // A mode of -1 means none was given, and triangles are the glTF default.
      if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
        log_warning(fmt::format("mesh \"{}\": a primitive of mode {} (not triangles) is left out", mesh->name, p.mode));
        continue;
      }
      auto position = p.attributes.find("POSITION");
      if (position == p.attributes.end()) fail(fmt::format("mesh \"{}\": a primitive has no POSITION", mesh->name));
      std::vector<float> pos = read_floats(position->second, 3, "POSITION");
      size_t count = pos.size() / 3;
      // Counted over all meshes of the file, since the limit is for the model and not for one
      // mesh.
      vertices_ += count;
      if (vertices_ > limits_.max_vertices)
        fail(fmt::format("more than {} vertices (the limit for a model)", limits_.max_vertices));
      std::vector<float> nor, uv, col;
      if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) nor = read_floats(it->second, 3, "NORMAL");
      if (auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end()) uv = read_floats(it->second, 2, "TEXCOORD_0");
      if (auto it = p.attributes.find("COLOR_0"); it != p.attributes.end()) col = read_floats(it->second, 4, "COLOR_0");
      // The divisor is the number of values per vertex: 2 for uvs, 4 for colours, 3 for normals.
      // An attribute of another length would be read out of range in the loop below.
      for (std::vector<float>* a : {&nor, &uv, &col})
        if (!a->empty() && a->size() / (a == &uv ? 2 : a == &col ? 4 : 3) != count)
          fail(fmt::format("mesh \"{}\": attributes of different lengths", mesh->name));
      std::vector<uint32_t> indices;
      if (p.indices >= 0) {
        indices = read_indices(p.indices, count);
      } else {
        // Without indices the vertices form triangles in the order they are stored: 0 1 2, then 3
        // 4 5.
        indices.resize(count);
        for (size_t i = 0; i < count; ++i) indices[i] = static_cast<uint32_t>(i);
      }
      // Drops indices that do not fill a triangle, so 8 become 6. The loop that turns the
      // triangles reads three at a time and relies on this.
      indices.resize(indices.size() / 3 * 3);
      triangles_ += indices.size() / 3;
      if (triangles_ > limits_.max_triangles)
        fail(fmt::format("more than {} triangles (the limit for a model)", limits_.max_triangles));

      // Taken before this primitive's vertices are added. Its indices count from 0, so after a
      // primitive of 100 vertices the next one's index 5 becomes 105.
      uint32_t base = static_cast<uint32_t>(mesh->positions.size());
      for (size_t i = 0; i < count; ++i) {
        mesh->positions.push_back(mirrored({pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]}));
        mesh->normals.push_back(nor.empty() ? Vec3(0, 1, 0) : mirrored({nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]}));
        // glTF counts texture rows from the top, our textures from the bottom.
        mesh->uvs.push_back(uv.empty() ? Vec2(0, 0) : Vec2(uv[i * 2], 1 - uv[i * 2 + 1]));
        if (any_colors)
          mesh->colors.push_back(col.empty() ? Color{1, 1, 1, 1}
                                             : Color{to_display(col[i * 4]), to_display(col[i * 4 + 1]),
                                                     to_display(col[i * 4 + 2]), col[i * 4 + 3]});
      }
      // Records where this primitive's indices start and how many there are, so it must be made
      // before they are appended.
      SubMesh sub{static_cast<uint32_t>(mesh->indices.size()), static_cast<uint32_t>(indices.size())};
      // Seen from its front a glTF triangle winds counter-clockwise and stays so in the
      // mirror image, ours wind clockwise: each triangle is turned round.
      for (size_t i = 0; i < indices.size(); i += 3)
        for (size_t k : {0, 2, 1}) mesh->indices.push_back(base + indices[i + k]);
      mesh->submeshes.push_back(sub);
      MaterialPtr material;
      if (p.material >= 0 && static_cast<size_t>(p.material) < model.materials.size()) material = model.materials[p.material];
      // Covers both a primitive that names no material and one whose index is out of range.
      if (!material) material = default_material();
      out.materials.push_back(material);
      if (nor.empty()) needs_normals_ = true;
    }
    // One primitive without normals is enough to have them recalculated for the whole mesh. The
    // flag is a member, so it is cleared afterwards or it would carry over to the next mesh.
    if (needs_normals_) mesh->recalculate_normals();
    needs_normals_ = false;
    mesh->apply();
    out.mesh = std::move(mesh);
    return out;
  }

  // Made on first need and then shared by all primitives of the model that lack a material. It is
  // not added to the model's materials, so find_material does not return it.
  MaterialPtr default_material() {
    if (!default_material_) {
      default_material_ = Material::create("standard");
      default_material_->set_name("default");
      default_material_->set_color({0.8f, 0.8f, 0.8f, 1});
    }
    return default_material_;
  }

  void read_nodes(Model& model) {
    const size_t n = gltf_.nodes.size();
    // All nodes must exist before the loop, since a node may name a child that comes later in the
    // file and sets its parent right away.
    model.nodes.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const tinygltf::Node& g = gltf_.nodes[i];
      ModelNode& node = model.nodes[i];
      node.name = g.name.empty() ? fmt::format("node {}", i) : g.name;
      if (g.mesh >= 0) {
        if (static_cast<size_t>(g.mesh) >= model.meshes.size())
          fail(fmt::format("node \"{}\" names mesh {}, which does not exist", node.name, g.mesh));
        node.mesh = g.mesh;
      }
      if (auto it = g.extensions.find("KHR_lights_punctual"); it != g.extensions.end() && it->second.Has("light")) {
        int light = it->second.Get("light").GetNumberAsInt();
        if (light < 0 || static_cast<size_t>(light) >= model.lights.size())
          fail(fmt::format("node \"{}\" names light {}, which does not exist", node.name, light));
        node.light = light;
      }
      read_transform(g, node);
      for (int c : g.children) {
        if (c < 0 || static_cast<size_t>(c) >= n) fail(fmt::format("node \"{}\" has child {}, which does not exist", node.name, c));
        // A parent other than -1 means that some node has already claimed this child, which also
        // catches a child listed twice by the same node.
        if (model.nodes[c].parent != -1 || static_cast<size_t>(c) == i)
          fail(fmt::format("node {} has two parents or is its own child", c));
        model.nodes[c].parent = static_cast<int>(i);
        node.children.push_back(c);
      }
    }
    // A loop of parents (a -> b -> a) has no root: walking up from any node must end.
    for (size_t i = 0; i < n; ++i) {
      // Among 3 nodes the longest way up takes 2 steps, so a count above the number of nodes can
      // only come from a loop.
      size_t steps = 0;
      for (int p = model.nodes[i].parent; p != -1; p = model.nodes[p].parent)
        if (++steps > n) fail("the node tree has a loop");
    }
    // Falls back to the first scene when the file names no default. If that scene does not exist,
    // every node without a parent becomes a root.
    int scene = gltf_.defaultScene >= 0 ? gltf_.defaultScene : 0;
    if (static_cast<size_t>(scene) < gltf_.scenes.size()) {
      for (int r : gltf_.scenes[scene].nodes) {
        if (r < 0 || static_cast<size_t>(r) >= n) fail(fmt::format("the scene names node {}, which does not exist", r));
        // A node that has a parent is left out because it is already reached through that parent;
        // listing it as well would make it appear twice.
        if (model.nodes[r].parent == -1) model.roots.push_back(r);
      }
    } else {
      for (size_t i = 0; i < n; ++i)
        if (model.nodes[i].parent == -1) model.roots.push_back(static_cast<int>(i));
    }
  }

  // Takes either a 4x4 matrix or separate translation, rotation and scale; parts that are absent
  // keep the identity values set here. The work is done in double and narrowed to float after the
  // check for finite values.
  void read_transform(const tinygltf::Node& g, ModelNode& node) {
    glm::dvec3 t(0), s(1);
    glm::dquat r(1, 0, 0, 0);
    if (g.matrix.size() == 16) {
      glm::dmat4 m;
      // glTF stores matrices by column, as glm does: elements 12 to 14 are the translation, and
      // the lengths of the first three columns are the scale.
      for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) m[c][k] = g.matrix[c * 4 + k];
      t = glm::dvec3(m[3]);
      s = {glm::length(glm::dvec3(m[0])), glm::length(glm::dvec3(m[1])), glm::length(glm::dvec3(m[2]))};
      // The columns are divided by their lengths to leave a pure rotation. If one has no length,
      // the rotation stays the identity instead of dividing by zero.
      if (s.x > 0 && s.y > 0 && s.z > 0)
        r = glm::quat_cast(glm::dmat3(glm::dvec3(m[0]) / s.x, glm::dvec3(m[1]) / s.y, glm::dvec3(m[2]) / s.z));
    } else {
      if (g.translation.size() == 3) t = {g.translation[0], g.translation[1], g.translation[2]};
      if (g.scale.size() == 3) s = {g.scale[0], g.scale[1], g.scale[2]};
      // glTF orders a quaternion x, y, z, w, while this constructor takes w first.
      if (g.rotation.size() == 4) r = glm::dquat(g.rotation[3], g.rotation[0], g.rotation[1], g.rotation[2]);
    }
    for (double v : {t.x, t.y, t.z, s.x, s.y, s.z, r.x, r.y, r.z, r.w})
      if (!std::isfinite(v)) fail(fmt::format("node \"{}\" has a transform that is not a number", node.name));
    node.position = mirrored(Vec3(t));
    // Scale along the axes is the same in the mirror image, so unlike the position it is taken
    // over unchanged.
    node.scale = Vec3(s);
    // The mirror image of a rotation turns the other way about the mirrored axis.
    Quat q(static_cast<float>(r.w), static_cast<float>(r.x), static_cast<float>(-r.y), static_cast<float>(-r.z));
    float len = glm::length(q);
    // Normalised because the file may hold a rotation of any length; one close to zero has no
    // direction and becomes the identity.
    node.rotation = len > 1e-6f ? q / len : quat_identity;
  }

  const tinygltf::Model& gltf_;
  const ModelLimits& limits_;
  std::vector<TexturePtr> textures_;
  MaterialPtr default_material_;
  size_t vertices_ = 0;
  size_t triangles_ = 0;
  bool needs_normals_ = false;
};

// The cache holds weak pointers, so it does not keep a model alive: once the last user lets go,
// the next find loads the file again. The mutex guards both containers.
struct NamedModels {
  std::mutex mutex;
  std::unordered_map<std::string, std::weak_ptr<const Model>> by_name;
  std::unordered_set<std::string> reported;
};
NamedModels& named_models() {
  static NamedModels cache;
  return cache;
}

}  // namespace

// When several nodes share a name the first one in file order is returned; -1 means that there is
// none.
int Model::find_node(std::string_view node_name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == node_name) return static_cast<int>(i);
  return -1;
}

MaterialPtr Model::find_material(std::string_view material_name) const {
  for (const MaterialPtr& m : materials)
    if (m && m->name() == material_name) return m;
  return nullptr;
}

// Counts each mesh once, however many nodes place it, so this is not the number of triangles
// drawn.
size_t Model::triangle_count() const {
  size_t n = 0;
  for (const ModelMesh& m : meshes)
    if (m.mesh) n += m.mesh->indices.size() / 3;
  return n;
}

// Returns null on failure and writes the reason to error if the caller passed one. The cheap
// header checks come first, so a wrong or shortened file gets a clear message before the parser
// runs.
std::shared_ptr<Model> Model::from_bytes(std::span<const uint8_t> bytes, std::string_view label, std::string* error,
                                         const ModelLimits& limits) {
  auto failed = [&](const std::string& what) -> std::shared_ptr<Model> {
    if (error) *error = fmt::format("model {}: {}", label, what);
    return nullptr;
  };
  if (bytes.size() > limits.max_file_bytes)
    return failed(fmt::format("{} bytes (at most {})", bytes.size(), limits.max_file_bytes));
  // 20 bytes are the 12 of the file header plus the 8 that open the first chunk, so the reads at
  // offsets 4 and 8 below stay inside.
  if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0)
    return failed("not a glTF binary file (.glb): it does not start with \"glTF\"");
  uint32_t container = 0, length = 0;
  std::memcpy(&container, bytes.data() + 4, 4);
  std::memcpy(&length, bytes.data() + 8, 4);
  if (container != 2) return failed(fmt::format("glTF binary container version {} (only 2 is read)", container));
  if (length > bytes.size())
    return failed(fmt::format("the file says it is {} bytes long but holds {} (cut short?)", length, bytes.size()));

  tinygltf::TinyGLTF loader;
  // Must be set before loading, as the loader's built-in picture decoding is compiled out.
  loader.SetImageLoader(&keep_image_bytes, nullptr);
  tinygltf::Model gltf;
  std::string err, warn;
  if (!loader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()))) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    // With file access compiled out, the loader reports a reference to another file as a missing
    // callback; this puts it in words that help whoever exported the model.
    if (err.find("FS callback") != std::string::npos)
      err = "it refers to files outside itself (a .glb holds its buffers and pictures inside)";
    return failed(err.empty() ? std::string("the file cannot be read") : err);
  }
  try {
    Reader reader(gltf, limits);
    std::shared_ptr<Model> model = reader.read();
    model->name = std::string(label);
    return model;
  } catch (const LoadFailure& f) {
    return failed(f.what);
  } catch (const std::exception& e) {
    return failed(e.what());
  }
}

// Uses the error code forms of the filesystem calls, so a file that is missing or cannot be read
// gives null and a message rather than an exception. The size is checked before memory is reserved
// for it.
std::shared_ptr<Model> Model::load(const std::filesystem::path& file, std::string* error, const ModelLimits& limits) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    if (error) *error = fmt::format("model {}: no such file", file.string());
    return nullptr;
  }
  auto size = std::filesystem::file_size(file, ec);
  if (ec || size > limits.max_file_bytes) {
    if (error) *error = fmt::format("model {}: {}", file.string(), ec ? ec.message() : fmt::format("{} bytes (at most {})", size, limits.max_file_bytes));
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes(size);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    if (error) *error = fmt::format("model {}: cannot be read", file.string());
    return nullptr;
  }
  return from_bytes(bytes, file.string(), error, limits);
}

// Returns the model already in use under this name, or loads it. The lock is not held while
// loading, so a slow file does not block lookups of other models.
std::shared_ptr<const Model> Model::find(std::string_view name) {
  if (name.empty()) return nullptr;
  NamedModels& cache = named_models();
  std::string key(name);
  {
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.by_name.find(key); it != cache.by_name.end())
      if (auto m = it->second.lock()) return m;
  }
  std::shared_ptr<Model> model;
  std::string error;
  // Refuses names that could lead out of the models directory. A plain name such as "jeep_blue"
  // becomes models/jeep_blue.glb; front() needs the check for an empty name above.
  if (key.find("..") != std::string::npos || key.find('\\') != std::string::npos || key.front() == '/') {
    error = fmt::format("model \"{}\": not a model name (a file name under assets/models, without .glb)", key);
  } else {
    model = load(default_shipped_data_dir() / "models" / (key + ".glb"), &error);
    // Replaces the file path that load used as the label.
    if (model) model->name = key;
  }
  std::lock_guard lock(cache.mutex);
  if (!model) {
    // insert reports true only for a name not seen before, so each bad name is logged once,
    // although its file is tried again on every call.
    if (cache.reported.insert(key).second) log_error(error);
    return nullptr;
  }
  // Another thread may have loaded the same model in the meantime. Its copy is returned and this
  // one dropped, so that callers share one object.
  if (auto existing = cache.by_name[key].lock()) return existing;
  cache.by_name[key] = model;
  return model;
}

}  // namespace offroad
