// Scene-wide searches answer from a cache between hierarchy changes: every change that can
// alter an answer must show in the next search, even when the same question was just asked.
#include <gtest/gtest.h>

#include "platform/core/core.h"

namespace offroad::test {
namespace {

struct Listener : Component {};

TEST(FindCache, TypeSearchesFollowEveryChangeOfTheHierarchy) {
  Engine engine;
  engine.registry().add<Listener>("Listener");
  GameObject& holder = engine.create_object("Holder");
  EXPECT_EQ(engine.find_object_of_type<Listener>(), nullptr);  // a cached miss

  auto* first = holder.add_component<Listener>();
  EXPECT_EQ(engine.find_object_of_type<Listener>(), first);

  holder.set_active(false);
  EXPECT_EQ(engine.find_object_of_type<Listener>(), nullptr);
  EXPECT_EQ(engine.find_object_of_type<Listener>(true), first);  // inactive ones on request
  holder.set_active(true);
  EXPECT_EQ(engine.find_object_of_type<Listener>(), first);

  // A copy: both are found, in scene order.
  GameObject* copy = engine.instantiate(holder);
  auto* second = copy->get_component<Listener>();
  EXPECT_EQ(engine.find_objects_of_type<Listener>(), (std::vector<Listener*>{first, second}));

  // A component marked for destruction is no longer found, at once and after the frame.
  engine.destroy(first);
  EXPECT_EQ(engine.find_object_of_type<Listener>(), second);
  engine.tick(1.0 / 60);
  EXPECT_EQ(engine.find_objects_of_type<Listener>(), (std::vector<Listener*>{second}));

  // Under an inactive parent, then the whole object destroyed.
  GameObject& shelf = engine.create_object("Shelf");
  shelf.set_active(false);
  EXPECT_EQ(engine.find_object_of_type<Listener>(), second);
  copy->set_parent(&shelf);
  EXPECT_EQ(engine.find_object_of_type<Listener>(), nullptr);
  copy->set_parent(nullptr);
  EXPECT_EQ(engine.find_object_of_type<Listener>(), second);
  engine.destroy(copy);
  EXPECT_EQ(engine.find_object_of_type<Listener>(), nullptr);
  engine.tick(1.0 / 60);
  EXPECT_EQ(engine.find_object_of_type<Listener>(true), nullptr);
}

TEST(FindCache, NameAndTagSearchesFollowRenamesRetagsAndSceneLoads) {
  Engine engine;
  engine.scenes().set_build_list({"Course"});
  engine.scenes().register_scene("Course", [](Scene& s, std::string&) {
    s.create_object("Checkpoint").set_tag("CheckPoint");
    return true;
  });
  GameObject& car = engine.create_object("Jeep");
  engine.dont_destroy_on_load(car);  // stays through the load below
  EXPECT_EQ(engine.find("Player"), nullptr);
  EXPECT_TRUE(engine.find_objects_with_tag("Player").empty());
  EXPECT_EQ(engine.find_with_tag("Player"), nullptr);

  car.set_tag("Player");
  car.set_name("Player");
  EXPECT_EQ(engine.find("Player"), &car);
  EXPECT_EQ(engine.find("Jeep"), nullptr);
  EXPECT_EQ(engine.find_with_tag("Player"), &car);
  EXPECT_EQ(engine.find_objects_with_tag("Player"), (std::vector<GameObject*>{&car}));

  EXPECT_EQ(engine.find_with_tag("CheckPoint"), nullptr);
  ASSERT_TRUE(engine.scenes().load_scene_now("Course"));
  GameObject* checkpoint = engine.find_with_tag("CheckPoint");
  ASSERT_NE(checkpoint, nullptr);
  EXPECT_EQ(checkpoint->name(), "Checkpoint");
  EXPECT_EQ(engine.find_with_tag("Player"), &car);

  GameObject* clone = engine.instantiate(*checkpoint);
  EXPECT_EQ(engine.find("Checkpoint(Clone)"), clone);
  EXPECT_EQ(engine.find_objects_with_tag("CheckPoint").size(), 2u);

  // Loading the scene again replaces its objects: the old ones are not found.
  ASSERT_TRUE(engine.scenes().load_scene_now("Course"));
  EXPECT_EQ(engine.find("Checkpoint(Clone)"), nullptr);
  GameObject* reloaded = engine.find_with_tag("CheckPoint");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(engine.find_objects_with_tag("CheckPoint"), (std::vector<GameObject*>{reloaded}));
  car.set_tag("Untagged");
  EXPECT_TRUE(engine.find_objects_with_tag("Player").empty());
}

}  // namespace
}  // namespace offroad::test
