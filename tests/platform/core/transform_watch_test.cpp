/*
 * Checks which changes reach a watcher attached to a transform: its own moves and those of its
 * ancestors, its own layer, and a new parent at its own level or above. Each test attaches a
 * Watcher, changes objects around it and compares the notes. Reading them with take also empties
 * the list, so an expectation covers only what happened since the previous one.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/core.h"

namespace offroad {
namespace {

// Writes down what it is told, as "<object>.<what>".
struct Watcher : TransformWatcher {
  std::vector<std::string> told;
  void transform_changed(Transform& t) override { told.push_back(t.game_object().name() + ".moved"); }
  void layer_changed(Transform& t) override { told.push_back(t.game_object().name() + ".layer"); }
  void hierarchy_changed(Transform& t) override { told.push_back(t.game_object().name() + ".parent"); }
  std::vector<std::string> take() { return std::exchange(told, {}); }
};

using Told = std::vector<std::string>;

TEST(TransformWatch, TellsOfOwnAndParentsMovesLayerAndNewParentOnly) {
  Engine engine;
  Watcher w;
  GameObject& root = engine.create_object("Root");
  GameObject& mid = engine.create_object("Mid", &root);
  GameObject& leaf = engine.create_object("Leaf", &mid);
  GameObject& other = engine.create_object("Other", &root);
  leaf.transform().set_watcher(&w);

  leaf.transform().set_local_position({1, 0, 0});
  root.transform().rotate({0, 90, 0});
  // One note for each change, both under the name of the watched Leaf, although the second move
  // was made two levels up.
  EXPECT_EQ(w.take(), (Told{"Leaf.moved", "Leaf.moved"}));
  other.transform().set_position({5, 0, 0});  // a sibling's subtree
  mid.set_layer(3);                           // a parent's layer is not its own
  leaf.set_layer(0);                          // no change
  EXPECT_EQ(w.take(), Told{});
  leaf.set_layer(4);
  EXPECT_EQ(w.take(), Told{"Leaf.layer"});

  // Mid moves, not Leaf, yet the watcher below is told. With false there is a parent note and no
  // move.
  mid.set_parent(&other, false);
  EXPECT_EQ(w.take(), Told{"Leaf.parent"});
  leaf.transform().set_watcher(nullptr);
  leaf.transform().set_position({0, 0, 0});
  EXPECT_EQ(w.take(), Told{});
}

TEST(TransformWatch, AWatchedObjectMovedToAnotherParentListensThereAndNoLongerAtTheOld) {
  Engine engine;
  Watcher w;
  GameObject& a = engine.create_object("A");
  GameObject& b = engine.create_object("B");
  GameObject& child = engine.create_object("Child", &a);
  GameObject& grandchild = engine.create_object("Grandchild", &child);
  grandchild.transform().set_watcher(&w);

  child.set_parent(&b);  // keeps its world pose: told of the new parent (and the pose kept)
  ASSERT_FALSE(w.take().empty());
  a.transform().set_position({1, 2, 3});
  EXPECT_EQ(w.take(), Told{});
  b.transform().set_position({1, 2, 3});
  EXPECT_EQ(w.take(), Told{"Grandchild.moved"});

  // Once the only watched transform goes, moving its parents tells nobody.
  grandchild.transform().set_watcher(nullptr);
  Watcher other;
  // Child now hangs under B, so moves of B and Child must not reach a watcher on A.
  a.transform().set_watcher(&other);
  b.transform().set_position({0, 0, 0});
  child.transform().set_position({0, 0, 0});
  EXPECT_EQ(w.take(), Told{});
  EXPECT_EQ(other.take(), Told{});
  // The watcher is destroyed before the engine, so it is detached while both are alive.
  a.transform().set_watcher(nullptr);
}

}  // namespace
}  // namespace offroad
