// Models from glTF binaries: a small hand-made file read into meshes, materials, nodes and
// lights (mirrored into our left-handed world), broken files refused with the file's name
// and the reason, and ModelInstance putting a model (or its fallback box) into a scene.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/core/core.h"
#include "platform/render/render.h"
#include "support/temp_dir.h"

namespace offroad {
namespace {

// A .glb from its JSON and binary chunk.
std::vector<uint8_t> glb(const nlohmann::json& doc, std::vector<uint8_t> bin) {
  // Both chunks of a .glb must end on a multiple of four. Spaces are harmless after JSON and zeros
  // after binary data. The fixture's 150 bytes become 152 here while its JSON still declares 150,
  // which the format allows.
  std::string text = doc.dump();
  while (text.size() % 4) text += ' ';
  while (bin.size() % 4) bin.push_back(0);
  std::vector<uint8_t> out;
  // Copies the number as it lies in memory, so the file is right on a little-endian machine, the
  // byte order a .glb uses.
  auto u32 = [&](uint32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
  };
  out.insert(out.end(), {'g', 'l', 'T', 'F'});
  u32(2);
  // The total covers the 12-byte header and both chunks, each with 8 bytes of length and type in
  // front. It has to be worked out after the padding, or the stated length would not match the
  // bytes.
  u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
  u32(static_cast<uint32_t>(text.size()));
  out.insert(out.end(), {'J', 'S', 'O', 'N'});
  out.insert(out.end(), text.begin(), text.end());
  u32(static_cast<uint32_t>(bin.size()));
  out.insert(out.end(), {'B', 'I', 'N', 0});
  out.insert(out.end(), bin.begin(), bin.end());
  return out;
}

// The element type is named at each call because it sets the width in the file: 4 bytes for a
// float, 2 for a uint16_t index. Left to deduction, a list such as {0, 1, 2} would be written as
// ints.
template <class T>
void append(std::vector<uint8_t>& bin, std::initializer_list<T> values) {
  for (T v : values) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    bin.insert(bin.end(), b, b + sizeof(T));
  }
}

// One triangle facing glTF's +z under a parent node, with normals, UVs, vertex colours, a
// painted material and a spot light: the parts an exported vehicle has.
struct Fixture {
  // Both parts stay open to change until bytes() packs them. Nothing keeps them in step: a test
  // that adds binary data must also add its buffer view and raise the buffer's byteLength.
  nlohmann::json doc;
  std::vector<uint8_t> bin;

  Fixture() {
    // The order and sizes of these blocks must agree with the bufferViews below. Three vertices of
    // three floats take 3 * 3 * 4 = 36 bytes, so the normals start at 36; the three indices take
    // the last 6 bytes.
    append<float>(bin, {0, 0, 0, 1, 0, 0, 0, 1, 0});          // positions, 0..36
    append<float>(bin, {0, 0, 1, 0, 0, 1, 0, 0, 1});          // normals, 36..72
    append<float>(bin, {0, 0, 1, 0, 0, 1});                   // uvs, 72..96
    append<float>(bin, {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1});  // colours, 96..144
    append<uint16_t>(bin, {0, 1, 2});                         // indices, 144..150
    doc = nlohmann::json::parse(R"({
      "asset": {"version": "2.0"},
      "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [
        {"name": "Body", "translation": [1, 2, 3], "children": [1, 2]},
        {"name": "Shell", "mesh": 0, "rotation": [0, 0.7071068, 0, 0.7071068], "scale": [2, 2, 2]},
        {"name": "HeadBeam", "extensions": {"KHR_lights_punctual": {"light": 0}}}
      ],
      "meshes": [{"name": "Shell", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2, "COLOR_0": 3},
                                                  "indices": 4, "material": 0}]}],
      "materials": [
        {"name": "Paint", "pbrMetallicRoughness": {"baseColorFactor": [0.2158605, 0.2158605, 1, 1], "metallicFactor": 0.4,
                                                   "roughnessFactor": 0.25},
         "emissiveFactor": [1, 0, 0]},
        {"name": "Glass", "alphaMode": "BLEND", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 0.3]}}
      ],
      "extensions": {"KHR_lights_punctual": {"lights": [{"type": "spot", "color": [1, 1, 1], "intensity": 3, "range": 25,
                                                          "spot": {"outerConeAngle": 0.5}}]}},
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
        {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
        {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC2"},
        {"bufferView": 3, "componentType": 5126, "count": 3, "type": "VEC4"},
        {"bufferView": 4, "componentType": 5123, "count": 3, "type": "SCALAR"}
      ],
      "bufferViews": [
        {"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36},
        {"buffer": 0, "byteOffset": 72, "byteLength": 24}, {"buffer": 0, "byteOffset": 96, "byteLength": 48},
        {"buffer": 0, "byteOffset": 144, "byteLength": 6}
      ],
      "buffers": [{"byteLength": 150}]
    })");
  }
  std::vector<uint8_t> bytes() const { return glb(doc, bin); }
};

TEST(Model, ReadsMeshesMaterialsNodesAndLightsMirroredIntoOurWorld) {
  std::string error;
  auto model = Model::from_bytes(Fixture().bytes(), "fixture.glb", &error);
  ASSERT_TRUE(model) << error;

  ASSERT_EQ(model->meshes.size(), 1u);
  const Mesh& mesh = *model->meshes[0].mesh;
  EXPECT_EQ(mesh.name, "Shell");
  // x is mirrored, texture rows counted from the bottom, colours kept per vertex.
  EXPECT_EQ(mesh.positions[1], Vec3(-1, 0, 0));
  // The file has (0, 0) for this vertex; v becomes 1 - v, so the top of the picture is at 1.
  EXPECT_EQ(mesh.uvs[0], Vec2(0, 1));
  EXPECT_EQ(mesh.colors[1], (Color{0, 1, 0, 1}));
  // The triangle still faces +z by our winding rule: cross(b - a, c - a).
  Vec3 a = mesh.positions[mesh.indices[0]], b = mesh.positions[mesh.indices[1]], c = mesh.positions[mesh.indices[2]];
  // Mirroring x alone would turn the triangle round: in the file's order a is (0, 0, 0), b is (-1,
  // 0, 0) and c is (0, 1, 0), whose cross product has z = -1. The index order has to be reversed
  // along with the positions for this to be positive.
  EXPECT_GT(glm::cross(b - a, c - a).z, 0.f);
  EXPECT_EQ(mesh.normals[0], Vec3(0, 0, 1));

  // PBR values onto our shaders: linear colour to display, roughness to glossiness.
  MaterialPtr paint = model->find_material("Paint");
  ASSERT_TRUE(paint);
  EXPECT_EQ(paint->shader(), "car_paint");
  // By the sRGB curve 0.2158605 linear is 128/255, about 0.502 on display, which the tolerance of
  // 0.01 accepts as 0.5.
  EXPECT_NEAR(paint->color().r, 0.5f, 0.01f);
  // Glossiness is the opposite of roughness: 1 - 0.25 = 0.75.
  EXPECT_NEAR(paint->get_float("_Glossiness"), 0.75f, 1e-5f);
  EXPECT_NEAR(paint->get_float("_Metallic"), 0.4f, 1e-5f);
  EXPECT_NEAR(paint->get_color("_EmissionColor").r, 1.f, 1e-5f);
  EXPECT_EQ(model->find_material("Glass")->shader(), "transparent");
  EXPECT_NEAR(model->find_material("Glass")->color().a, 0.3f, 1e-5f);
  EXPECT_EQ(model->meshes[0].materials[0], paint);

  // The tree: positions mirrored, a quarter turn about y turns the other way.
  ASSERT_EQ(model->roots, std::vector<int>{0});
  const ModelNode& body = model->nodes[0];
  EXPECT_EQ(body.position, Vec3(-1, 2, 3));
  EXPECT_EQ(body.children, (std::vector<int>{1, 2}));
  const ModelNode& shell = model->nodes[1];
  EXPECT_EQ(shell.parent, 0);
  EXPECT_EQ(shell.mesh, 0);
  EXPECT_EQ(shell.scale, Vec3(2, 2, 2));
  Vec3 turned = shell.rotation * Vec3(0, 0, 1);
  EXPECT_NEAR(turned.x, -1.f, 1e-4f);  // glTF's +z to +x is our +z to -x
  const ModelNode& beam = model->nodes[model->find_node("HeadBeam")];
  ASSERT_EQ(beam.light, 0);
  EXPECT_EQ(model->lights[0].type, LightType::Spot);
  // glTF gives the half angle in radians, from the axis to the edge, while spot_angle is the full
  // cone in degrees: 2 * 0.5 rad is about 57.3.
  EXPECT_NEAR(model->lights[0].spot_angle, 57.3f, 0.1f);
  EXPECT_EQ(model->lights[0].range, 25.f);
}

TEST(Model, EmbeddedPicturesBecomeTheBaseColourTexture) {
  test::TempDir dir;
  Picture red{2, 2, std::vector<uint8_t>(16, 255)};
  // The picture starts with all 16 bytes at 255, opaque white. Clearing green and blue in its four
  // pixels leaves opaque red.
  for (int i = 0; i < 4; ++i) red.pixels[i * 4 + 1] = red.pixels[i * 4 + 2] = 0;
  ASSERT_TRUE(write_png(dir / "red.png", red));
  std::ifstream in(dir / "red.png", std::ios::binary);
  std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  Fixture f;
  // Start the picture on a multiple of four: 150 % 4 is 2, so two bytes are added and it begins at
  // 152. The outer % 4 keeps an already even length from growing by four.
  size_t at = f.bin.size() + (4 - f.bin.size() % 4) % 4;
  f.bin.resize(at);
  f.bin.insert(f.bin.end(), png.begin(), png.end());
  // The fixture has views 0 to 4, so this one becomes number 5, the index the image entry uses.
  f.doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", at}, {"byteLength", png.size()}});
  // The buffer must declare its new length, or the new view would reach past the 150 bytes stated
  // before.
  f.doc["buffers"][0]["byteLength"] = f.bin.size();
  // The depth of the braces decides the JSON made: three levels give an array holding one object,
  // as images and textures need, while two levels, as for baseColorTexture, give a plain object.
  f.doc["images"] = {{{"bufferView", 5}, {"mimeType", "image/png"}, {"name", "paint_red"}}};
  f.doc["textures"] = {{{"source", 0}}};
  f.doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
  std::string error;
  auto model = Model::from_bytes(f.bytes(), "textured.glb", &error);
  ASSERT_TRUE(model) << error;
  TexturePtr t = model->find_material("Paint")->main_texture();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->get_pixel(0, 0), (Color{1, 0, 0, 1}));
}

TEST(Model, BrokenFilesAreRefusedWithTheFileAndTheReason) {
  // what labels a failure, bytes builds the damaged file when its turn comes, and reason is a
  // piece of text the error must contain.
  struct Case {
    const char* what;
    std::function<std::vector<uint8_t>()> bytes;
    const char* reason;
  };
  // Wraps one change to the fixture into a builder. The change is captured by value because the
  // builder is called after with has returned, and each call starts from a fresh Fixture, so one
  // case cannot leak into the next.
  auto with = [](std::function<void(Fixture&)> change) {
    return [change] {
      Fixture f;
      change(f);
      return f.bytes();
    };
  };
  // Each row spoils one thing. "cut short" drops 40 bytes while the header keeps the old total.
  // "container 1" overwrites byte 4, the low byte of the container version. "count past the data"
  // asks for 300 positions of 12 bytes, 3600 in all, from a view of 36. "index out of range"
  // writes to byte 146, the low byte of the second index, since indices start at 144 and take two
  // bytes each. "node loop" makes node 0 a child of its own child, node 1.
  const Case cases[] = {
      {"not a glb", [] { return std::vector<uint8_t>{'{', '}', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}; },
       "does not start with \"glTF\""},
      {"cut short", [] { auto b = Fixture().bytes(); b.resize(b.size() - 40); return b; }, "cut short"},
      {"glTF 1", with([](Fixture& f) { f.doc["asset"]["version"] = "1.0"; }), "version 1.0"},
      {"container 1", [] { auto b = Fixture().bytes(); b[4] = 1; return b; }, "container version 1"},
      {"absurd count", with([](Fixture& f) { f.doc["accessors"][0]["count"] = 4000000000u; }), "claims 4000000000 elements"},
      {"count past the data", with([](Fixture& f) { f.doc["accessors"][0]["count"] = 300; }), "past the end"},
      {"index out of range", with([](Fixture& f) { f.bin[146] = 9; }), "index 9 but only 3 vertices"},
      {"node loop", with([](Fixture& f) { f.doc["nodes"][1]["children"] = {0}; }), "loop"},
      {"missing mesh", with([](Fixture& f) { f.doc["nodes"][1]["mesh"] = 7; }), "mesh 7, which does not exist"},
      {"missing light", with([](Fixture& f) { f.doc["nodes"][2]["extensions"]["KHR_lights_punctual"]["light"] = 3; }),
       "light 3, which does not exist"},
      {"outside file", with([](Fixture& f) { f.doc["buffers"][0]["uri"] = "../../secret.bin"; }), "files outside itself"},
      {"no such buffer view", with([](Fixture& f) { f.doc["accessors"][1]["bufferView"] = 42; }), "buffer view 42 does not exist"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The path is only a label here, as the bytes come from memory. It must turn up at the front
    // of the reason.
    EXPECT_FALSE(Model::from_bytes(c.bytes(), "cars/broken.glb", &error)) << c.what;
    EXPECT_NE(error.find("model cars/broken.glb: "), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  // More than a model may hold.
  std::string error;
  // The same bytes load under the default limits; the triangle's three vertices are one more than
  // this allows.
  EXPECT_FALSE(Model::from_bytes(Fixture().bytes(), "big.glb", &error, ModelLimits{.max_vertices = 2}));
  EXPECT_NE(error.find("more than 2 vertices"), std::string::npos) << error;
  EXPECT_FALSE(Model::load("/no/such/model.glb", &error));
  // Comparing the whole message, not a piece of it, also shows that the text left from the call
  // before was replaced.
  EXPECT_EQ(error, "model /no/such/model.glb: no such file");
}

TEST(Model, DamagedBytesNeverCrashTheLoader) {
  // Every cut of the file, and many single-byte changes, are read or refused: no crash, and
  // a refusal always says why.
  const std::vector<uint8_t> good = Fixture().bytes();
  // Success is fine too, since a changed byte may just give another colour or name. What is
  // required is that a refusal leaves a message.
  auto check = [](const std::vector<uint8_t>& bytes) {
    std::string error;
    if (!Model::from_bytes(bytes, "damaged.glb", &error)) {
      EXPECT_FALSE(error.empty());
    }
  };
  // Starts with no bytes at all and ends one byte short of the whole file.
  for (size_t n = 0; n < good.size(); ++n) check(std::vector<uint8_t>(good.begin(), good.begin() + n));
  // A fixed seed gives the same 3000 changes on every run, so a failure can be repeated. The
  // unsigned arithmetic wraps at 32 bits by definition.
  uint32_t seed = 12345;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    std::vector<uint8_t> bytes = good;
    // The remainder picks the place and the top eight bits the new value. Each round starts from
    // the good file, so at most one byte differs.
    bytes[seed % bytes.size()] = static_cast<uint8_t>(seed >> 24);
    check(bytes);
  }
}

TEST(Model, ShippedVehiclesFollowTheNamingTheGameUses) {
  for (const char* name : {"jeep_blue", "monster_truck", "offroad_vigo"}) {
    ModelPtr m = Model::find(name);
    ASSERT_TRUE(m) << name;
    // find_node returns an index, and 0 is a real node, so the test is for 0 or more.
    for (const char* node : {"Body", "Lights", "HeadLights", "TailLights", "WheelFL", "WheelFR", "WheelRL", "WheelRR", "Rim_0",
                             "Rim_1", "Rim_2", "Tyre"})
      EXPECT_GE(m->find_node(node), 0) << name << " has no " << node;
    ASSERT_TRUE(m->find_material("Paint"));
    EXPECT_EQ(m->find_material("Paint")->shader(), "car_paint");
    EXPECT_GT(m->triangle_count(), 1500u);
    EXPECT_LT(m->triangle_count(), 8000u);
  }
  EXPECT_FALSE(Model::find("../textures/grass"));
}

class ModelInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override { register_render_components(engine.registry()); }
  // Gives the vehicle just Body and WheelFL as holders. Tests can then tell parts hung on an
  // object that was already there from those the model brings along, such as WheelRR. The fallback
  // fields matter when the model cannot be loaded.
  GameObject& car(const std::string& model) {
    GameObject& root = engine.create_object("Car");
    root.set_active(false);  // woken once its fields are set, as a scene file's object
    engine.create_object("Body", &root);
    engine.create_object("WheelFL", &root).transform().set_local_position({-0.8f, 0.45f, 1.2f});
    auto* instance = root.add_component<ModelInstance>();
    instance->model = model;
    instance->fallback_size = {1.8f, 0.8f, 3.8f};
    instance->fallback_wheels = {"WheelFL"};
    root.set_active(true);
    return root;
  }
  Engine engine;
};

TEST_F(ModelInstanceTest, PartsFillTheVehiclesOwnChildrenAndOnlyTheFirstRimShows) {
  GameObject& root = car("jeep_blue");
  GameObject* shell = root.find("Body/Shell");
  ASSERT_NE(shell, nullptr);
  auto* renderer = shell->get_component<MeshRenderer>();
  // A mesh inside a model is named by the model, a colon and the mesh's own name.
  EXPECT_EQ(renderer->mesh, "jeep_blue:Shell");
  ASSERT_TRUE(renderer->resolved_mesh());
  EXPECT_GT(renderer->resolved_mesh()->indices.size(), 300u);
  // the wheel's parts go on the wheel the physics moves, where it stands
  EXPECT_EQ(root.find("WheelFL")->transform().local_position(), Vec3(-0.8f, 0.45f, 1.2f));
  EXPECT_NE(root.find("WheelFL/Tyre"), nullptr);
  EXPECT_TRUE(root.find("WheelFL/Rim_0")->active_self());
  EXPECT_FALSE(root.find("WheelFL/Rim_1")->active_self());
  // wheels the template has no holder for are still made, as the model places them
  EXPECT_NE(root.find("WheelRR/Tyre"), nullptr);
  EXPECT_NE(root.find("Lights/HeadBeam_L/Light")->get_component<Light>(), nullptr);

  auto* instance = root.get_component<ModelInstance>();
  // One call switches the style on all wheels, so a front wheel and a rear one are looked at.
  EXPECT_TRUE(instance->show_variant("Rim", 2));
  EXPECT_FALSE(root.find("WheelFL/Rim_0")->active_self());
  EXPECT_TRUE(root.find("WheelRR/Rim_2")->active_self());
  EXPECT_FALSE(instance->show_variant("Rim", 9));  // no such style: the shown one stays
  EXPECT_TRUE(root.find("WheelRR/Rim_2")->active_self());

  // A copy of a built vehicle keeps its parts once, not twice.
  GameObject* copy = engine.instantiate(root);
  size_t shells = 0;
  // Adds 1 for each direct child of that name. Waking the copy's ModelInstance must not add a
  // second Shell beside the copied one.
  for (const auto& c : copy->find("Body")->children()) shells += c->name() == "Shell";
  EXPECT_EQ(shells, 1u);
  EXPECT_TRUE(copy->find("Body/Shell")->get_component<MeshRenderer>()->resolved_mesh());
}

TEST_F(ModelInstanceTest, AMissingModelLeavesABoxAndWheelsAndSaysWhichFile) {
  // Capturing has to start before car(), because the model is looked for, and its absence logged,
  // while the object wakes.
  LogCapture log;
  log.set_forward(false);
  GameObject& root = car("no_such_vehicle");
  GameObject* box = root.find("Fallback");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->get_component<MeshRenderer>()->mesh, "box");
  // The box takes fallback_size as its scale, and each wheel listed in fallback_wheels gets a
  // "Fallback" child of its own.
  EXPECT_EQ(box->transform().local_scale(), Vec3(1.8f, 0.8f, 3.8f));
  EXPECT_EQ(root.find("WheelFL/Fallback")->get_component<MeshRenderer>()->mesh, "wheel");
  EXPECT_TRUE(log.contains("no_such_vehicle.glb: no such file"));
}

TEST_F(ModelInstanceTest, HeadLightsComeOnWhenTheSceneIsDark) {
  GameObject& root = car("jeep_blue");
  auto* lights = root.add_component<VehicleLights>();
  RenderSettings& look = RenderSettings::current(engine);
  // One frame lets the lights settle on the bright scene first, so that the change seen later
  // comes from the sky.
  engine.run_frames(1);
  GameObject* beam = root.find("Lights/HeadBeam_L/Light");
  auto* head = root.find("Lights/HeadLights")->get_component<MeshRenderer>();
  EXPECT_FALSE(lights->lights_on());
  EXPECT_FALSE(beam->active_self());
  EXPECT_LT(head->shared_material()->get_color("_EmissionColor").r, 0.1f);

  look.skybox = Material::find("sky_night");
  // At 60 frames a second 40 frames are about 0.67 s, longer than the half second between two
  // looks.
  engine.run_frames(40);  // looked at twice a second
  EXPECT_TRUE(lights->lights_on());
  EXPECT_TRUE(beam->active_self());
  EXPECT_GT(head->shared_material()->get_color("_EmissionColor").r, 0.8f);
  // the model's own material is not touched: another vehicle of it is still dark
  EXPECT_NE(head->shared_material(), Model::find("jeep_blue")->find_material("HeadLight"));

  lights->SwitchOff();
  // No frame is run in between: SwitchOff has to act at once and not at the next look.
  EXPECT_FALSE(beam->active_self());
}

}  // namespace
}  // namespace offroad
