/*
 * Exercises materials, the renderers that hold them and textures, from property defaults to JSON
 * descriptions, per-renderer copies and pictures made from bytes. Descriptions go through
 * FieldTraits read together with a FieldReader; a bad one throws a FieldError, and the tests
 * search its text for the part that names the mistake. Lookups by name should return the same
 * object on a second call, so pointers are compared there, not contents. One test changes the
 * process-wide OFFROAD_ASSETS variable and has to put it back before it asserts anything.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/core.h"
#include "platform/render/render.h"

namespace offroad {
namespace {

// Satisfies the reader argument without a scene behind it. A description that did ask for a game
// object would throw here, which fails a plain read and gives error_of the wrong text.
struct NoRefs : FieldReader {
  GameObject* resolve_object(std::string_view) const override { throw FieldError("no references"); }
};

TEST(Material, NamedPropertiesWithTheirDefaultsAndTiling) {
  Material m("car_paint");
  EXPECT_EQ(m.color(), (Color{1, 1, 1, 1}));  // "_Color" starts white
  // A property that was not set still reads as a zero value, so has_property is what tells "not
  // set" from "set to zero".
  EXPECT_EQ(m.get_color("_DecalColor"), (Color{0, 0, 0, 0}));
  EXPECT_EQ(m.get_float("_DecalUVScale"), 0.f);
  EXPECT_FALSE(m.has_property("_Decal"));
  m.set_color("_PearlescentColor", {0, 1, 1, 1});
  m.set_texture("_Decal", Texture::find("decal_flames"));
  m.set_float("_DecalUVScale", 25);
  m.set_main_texture_offset({0.5f, 0});
  EXPECT_TRUE(m.has_property("_Decal"));
  EXPECT_EQ(m.get_color("_PearlescentColor").g, 1.f);
  EXPECT_EQ(m.get_texture("_Decal")->name(), "decal_flames");
  EXPECT_EQ(m.get_float("_DecalUVScale"), 25.f);
  EXPECT_EQ(m.main_texture_offset(), Vec2(0.5f, 0));
  EXPECT_EQ(m.main_texture_scale(), Vec2(1, 1));
  m.set_texture("_Decal", nullptr);  // clearing a decal
  EXPECT_EQ(m.get_texture("_Decal"), nullptr);
}

TEST(Material, SceneDescriptionsByNameOrInlineWithClearErrors) {
  NoRefs refs;
  MaterialPtr m;
  FieldTraits<MaterialPtr>::read(m, nlohmann::json::parse(R"({"shader": "standard", "color": "#ff0000",
      "main_texture": "grass", "main_texture_scale": [4, 2], "floats": {"_Glossiness": 0.3},
      "colors": {"_EmissionColor": [0.1, 0.1, 0.1]}, "textures": {"_Detail": "noise"}})"), refs);
  EXPECT_EQ(m->shader(), "standard");
  // The six-digit "#ff0000" gives no alpha, and the colour is expected to come out opaque.
  EXPECT_EQ(m->color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(m->main_texture_scale(), Vec2(4, 2));
  EXPECT_FLOAT_EQ(m->get_float("_Glossiness"), 0.3f);
  EXPECT_EQ(m->get_texture("_Detail")->name(), "noise");

  MaterialPtr sky_a, sky_b;
  FieldTraits<MaterialPtr>::read(sky_a, "sky_night", refs);
  FieldTraits<MaterialPtr>::read(sky_b, "sky_night", refs);
  EXPECT_EQ(sky_a, sky_b);  // one shared material per name
  EXPECT_EQ(sky_a->shader(), "sky");
  EXPECT_EQ(FieldTraits<MaterialPtr>::write(sky_a), "sky_night");

  // Returns an empty string when nothing is thrown. Searching that for a reason gives npos, so a
  // description accepted by mistake fails its expectation as well.
  auto error_of = [&](const char* text) {
    try {
      MaterialPtr x;
      FieldTraits<MaterialPtr>::read(x, nlohmann::json::parse(text), refs);
    } catch (const FieldError& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_NE(error_of(R"("no_such_material")").find("no material named"), std::string::npos);
  EXPECT_NE(error_of(R"({"colour": [1, 0, 0]})").find("unknown material key \"colour\""), std::string::npos);
  EXPECT_NE(error_of(R"({"main_texture": "no_such_texture"})").find("main_texture"), std::string::npos);
  // A bad value inside a group is reported by its path, group first and then the key, so the
  // author of a scene can find it.
  EXPECT_NE(error_of(R"({"floats": {"_Glossiness": "high"}})").find("floats._Glossiness"), std::string::npos);
  EXPECT_NE(error_of("42").find("a material is a name or an object"), std::string::npos);
}

// A material file in the shipped data nested far deeper than any real one is refused with a
// short error naming the file; reading it never runs the stack out.
TEST(Material, DeeplyNestedMaterialFileIsRefusedWithAShortError) {
  const auto dir = std::filesystem::temp_directory_path() / fmt::format("offroad_material_depth_{}", ::getpid());
  std::filesystem::create_directories(dir / "materials");
  {
    std::ofstream deep(dir / "materials" / "deep_paint.json");
    // The brackets balance, 100000 opened and 100000 closed, so the depth is what gets the file
    // refused and not a syntax error.
    deep << R"({"shader": "standard", "floats": )" << std::string(100000, '[') << std::string(100000, ']') << "}";
  }
  const char* previous = std::getenv("OFFROAD_ASSETS");
  // The text is copied because setenv may invalidate the pointer getenv returned. From here on,
  // previous only tells whether the variable was set at all.
  const std::string kept = previous ? previous : "";
  setenv("OFFROAD_ASSETS", dir.string().c_str(), 1);
  LogCapture log;
  log.set_forward(false);
  MaterialPtr deep = Material::find("deep_paint");
  // Clean up before the checks: a failing ASSERT leaves the function at once, and later tests
  // would then look for their assets in the scratch directory.
  if (previous)
    setenv("OFFROAD_ASSETS", kept.c_str(), 1);
  else
    unsetenv("OFFROAD_ASSETS");
  std::filesystem::remove_all(dir);

  EXPECT_EQ(deep, nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("deep_paint.json: arrays and objects nested deeper than 200 levels"), std::string::npos)
      << log.lines()[0].substr(0, 300);
  EXPECT_LT(log.lines()[0].size(), 300u);
}

TEST(MeshRenderer, OwnMaterialCopiesLeaveTheSharedOneAlone) {
  Engine engine;
  auto shared = Material::create("standard");
  shared->set_name("Body");
  GameObject& a = engine.create_object("A");
  GameObject& b = engine.create_object("B");
  auto* ra = a.add_component<MeshRenderer>();
  auto* rb = b.add_component<MeshRenderer>();
  // One pointer in all three slots: only separate copies per slot can make all[1] and all[2]
  // differ below.
  ra->set_shared_materials({shared, shared, shared});
  rb->set_shared_material(shared);

  Material* own = ra->material();
  own->set_main_texture_offset({0.25f, 0});
  EXPECT_EQ(ra->material(), own);  // the copy is made once
  EXPECT_EQ(shared->main_texture_offset(), Vec2(0, 0));
  EXPECT_EQ(rb->shared_material(), shared);
  EXPECT_EQ(own->name(), "Body (Instance)");
  // Every slot gets its own copy (paint applied to each part of a body).
  std::vector<Material*> all = ra->materials();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_NE(all[1], all[2]);
  all[2]->set_color({0, 0, 1, 1});
  EXPECT_EQ(shared->color(), (Color{1, 1, 1, 1}));
  // Changing the shared material changes every renderer that still uses it.
  shared->set_color({1, 0, 0, 1});
  EXPECT_EQ(rb->shared_material()->color(), (Color{1, 0, 0, 1}));

  NoRefs refs;
  MaterialList list;
  FieldTraits<MaterialList>::read(list, "glass", refs);
  EXPECT_EQ(list.items.size(), 1u);
  // Reading into a list that already holds "glass" replaces its contents: two items are expected,
  // not three.
  FieldTraits<MaterialList>::read(list, nlohmann::json::parse(R"(["glass", {"shader": "unlit"}])"), refs);
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[1]->shader(), "unlit");
}

TEST(Textures, EveryBuiltInPictureIsMadeAndSharedByName) {
  for (std::string_view name : procedural_texture_names()) {
    SCOPED_TRACE(std::string(name));
    TexturePtr t = Texture::find(name);
    ASSERT_TRUE(t);
    // Four bytes per pixel. Casting the width first makes the whole product a size_t.
    EXPECT_EQ(t->pixels().size(), static_cast<size_t>(t->width()) * t->height() * 4);
    EXPECT_EQ(Texture::find(name), t);
  }
  // Sprites are white shapes on transparent ground: a circle's corner is clear, its centre
  // solid.
  TexturePtr circle = Texture::find("circle");
  EXPECT_EQ(circle->get_pixel(0, 0).a, 0.f);
  EXPECT_EQ(circle->get_pixel(64, 64).a, 1.f);
  EXPECT_EQ(Texture::find("no_such_picture"), nullptr);
  EXPECT_EQ(sprite_border("rounded_rect"), Vec4(32, 32, 32, 32));
}

TEST(Textures, PicturesFromBytesAndBadBytes) {
  // Top row red and green, bottom row blue and white, so a flipped or swapped picture cannot pass
  // unnoticed.
  Picture p{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
  ASSERT_TRUE(write_png("/tmp/offroad_texture_test.png", p));
  std::string error;
  TexturePtr t = Texture::from_file("/tmp/offroad_texture_test.png", &error);
  ASSERT_TRUE(t) << error;
  // The file's top row becomes the texture's top (row 1).
  EXPECT_EQ(t->get_pixel(0, 1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(t->get_pixel(0, 0), (Color{0, 0, 1, 1}));
  // to_image undoes the flip: its rows run from the top again and match the bytes that were
  // written.
  EXPECT_EQ(t->to_image().pixels, p.pixels);

  std::vector<uint8_t> junk{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
  EXPECT_EQ(Texture::from_image_bytes(junk, &error), nullptr);
  EXPECT_NE(error.find("not a picture"), std::string::npos);
  TexturePtr keep = Texture::create(250, 250);
  // Taken before the failing load, so that the comparison afterwards shows the load did not count
  // as a change.
  uint64_t version = keep->version();
  EXPECT_FALSE(keep->load_image_bytes(junk));
  EXPECT_EQ(keep->width(), 250);  // a failed download keeps the old picture
  EXPECT_EQ(keep->version(), version);
}

}  // namespace
}  // namespace offroad
