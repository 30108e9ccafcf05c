/*
 * Feeds script text to parse_script and compares the resulting steps or error messages. with_env()
 * supplies a fixed environment in place of the process's own and, where a test needs it, the type
 * registry of a DemoWorld. With the registry, call lines are checked against real component
 * operations at parse time, so no scene is loaded and no step runs here.
 */
#include <gtest/gtest.h>

#include "app/automation/script.h"
#include "demo_scene.h"

namespace offroad::test {
namespace {

// Only OUT is defined, and its value holds a space, which shows that a substituted value is not
// split into words. The registry is passed as a plain pointer, so the DemoWorld it belongs to must
// live through the parse.
ScriptParseOptions with_env(const TypeRegistry* registry = nullptr) {
  ScriptParseOptions o;
  o.registry = registry;
  o.environment = [](std::string_view name) -> std::optional<std::string> {
    if (name == "OUT") return std::string("/tmp/run 1");
    return std::nullopt;
  };
  return o;
}

TEST(ScriptParse, WordsQuotesCommentsAndEnvironment) {
  auto r = parse_script(
      "# a whole-line comment\n"
      "\n"
      "  click \"Canvas/Main Menu/Play\"   # after a space: a comment\n"
      "expect-text Canvas/Title \"Say \\\"hi\\\" #1\"\r\n"
      "screenshot $OUT/shot.png\n"
      "data-dir ${OUT}x\n"
      "expect-log \"cost \\$5\"\n"
      "expect-text Canvas/Empty \"\"\n",
      with_env());
  // The message is evaluated only on failure, so indexing errors[0] is fine when the list is
  // empty.
  ASSERT_TRUE(r.ok()) << r.errors[0].to_string();
  const auto& s = r.script.steps;
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s[0].line, 3);
  EXPECT_EQ(s[0].args, (std::vector<std::string>{"Canvas/Main Menu/Play"}));
  // The step's text loses its indentation and trailing comment but keeps its quotes, while args
  // holds the unquoted word.
  EXPECT_EQ(s[0].text, "click \"Canvas/Main Menu/Play\"");
  // Inside quotes, a # after a space does not start a comment, and \" gives a plain quote.
  EXPECT_EQ(s[1].args[1], "Say \"hi\" #1");
  EXPECT_EQ(s[2].args[0], "/tmp/run 1/shot.png");
  // The braces end the variable's name; without them the parser would be looking at a longer name,
  // OUTx.
  EXPECT_EQ(s[3].args[0], "/tmp/run 1x");
  // The script itself contains \$5; the backslash keeps the dollar sign from starting a variable.
  EXPECT_EQ(s[4].args[0], "cost $5");
  // An empty pair of quotes still counts as an argument.
  EXPECT_EQ(s[5].args[1], "");
}

TEST(ScriptParse, EveryMalformedLineIsReportedWithItsNumber) {
  DemoWorld world;
  auto r = parse_script(
      "load-scene Demo\n"                       // 1 fine
      "clik Canvas/Main/Play\n"                 // 2
      "wait\n"                                  // 3
      "wait soon\n"                             // 4
      "frames 2.5\n"                            // 5
      "set-pref int Coins 12x\n"                // 6
      "set-pref double Coins 1\n"               // 7
      "key-down Hyperspace\n"                   // 8
      "screenshot $NOPE/a.png\n"                // 9
      "click \"Canvas/Main\n"                   // 10
      "call DemoMenu.Fly\n"                     // 11
      "call DemoMenu.SelectLevel two\n"         // 12
      "call DemoMenu.Back 1\n"                  // 13
      "call Ghost.Walk\n"                       // 14
      "autopilot maybe\n"                       // 15
      "expect-event web Start\n"                // 16
      "click a b\n"                             // 17
      "call Menu DemoMenu.SelectLevel\n"        // 18
      "wait-for-pref Coins 3 -1\n"              // 19
      "set-pref float Speed 1e39\n"             // 20
      "pointer-down 100 top\n"                  // 21
      "pointer-move 40\n"                       // 22
      "pointer-move 40 0 -2\n"                  // 23
      "pointer-up now\n"                        // 24
      "expect-heading-change Stage/Car left\n"  // 25
      "expect-heading-change Stage/Car 80 -1\n",  // 26
      with_env(&world.engine.registry()));
  std::vector<std::string> messages;
  for (const auto& e : r.errors) messages.push_back(e.to_string());
  // The whole list is compared, so the parser must go on after an error, report one message per
  // bad line and keep them in script order.
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "line 2: unknown command 'clik'",
                          "line 3: wait is missing an argument (write: wait SECONDS)",
                          "line 4: wait: 'soon' is not a number of seconds",
                          "line 5: frames: '2.5' is not a count of frames",
                          "line 6: set-pref: '12x' is not a 32-bit integer",
                          "line 7: set-pref: 'double' is not int, float or string",
                          "line 8: key-down: no key is called 'Hyperspace'",
                          "line 9: $NOPE is not set in the environment",
                          "line 10: a double quote is not closed",
                          "line 11: call: DemoMenu has no operation Fly",
                          "line 12: call: 'two' is not an integer (for DemoMenu.SelectLevel)",
                          "line 13: call: DemoMenu.Back takes no argument",
                          "line 14: call: unknown component type Ghost",
                          "line 15: autopilot: 'maybe' is not on or off",
                          "line 16: expect-event: 'web' is not game or app",
                          "line 17: click has too many arguments (write: click PATH)",
                          "line 18: call: DemoMenu.SelectLevel needs an integer",
                          "line 19: wait-for-pref: '-1' seconds is negative",
                          "line 20: set-pref: '1e39' is out of a float's range",
                          "line 21: pointer-down: 'top' is not a screen coordinate in pixels",
                          "line 22: pointer-move is missing an argument (write: pointer-move DX DY [SECONDS])",
                          "line 23: pointer-move: '-2' seconds is negative",
                          "line 24: pointer-up has too many arguments (write: pointer-up)",
                          "line 25: expect-heading-change: 'left' is not a number of degrees",
                          "line 26: expect-heading-change: '-1' is not a tolerance in degrees",
                      }));
  EXPECT_EQ(r.script.steps.size(), 1u);
}

// A byte order mark at the start of a UTF-8 file is not part of the first command.
TEST(ScriptParse, AByteOrderMarkIsSkipped) {
  // The last hex escape ends at the l of load-scene. A command starting with a letter from a to f
  // would be read as part of the escape.
  auto r = parse_script("\xEF\xBB\xBFload-scene Demo\nwait 1\n", with_env());
  ASSERT_TRUE(r.ok()) << r.errors[0].to_string();
  ASSERT_EQ(r.script.steps.size(), 2u);
  EXPECT_EQ(r.script.steps[0].args, (std::vector<std::string>{"Demo"}));
}

// The first two scripts both have two words after call, yet they parse differently:
// "DemoMenu.SelectLevel 2" is an operation with its argument, "Menu DemoMenu.Back" a path with an
// operation. The result has one layout, path first, then operation, then the argument if given,
// with an empty path when the script names none.
TEST(ScriptParse, CallTellsAPathFromAnArgument) {
  DemoWorld world;
  auto r = parse_script(
      "call DemoMenu.SelectLevel 2\n"
      "call Menu DemoMenu.Back\n"
      "call Menu DemoMenu.SelectLevel 1\n"
      "call DemoMenu.Back\n"
      "call Canvas/Main GameObject.set_active false\n",
      with_env(&world.engine.registry()));
  ASSERT_TRUE(r.ok()) << r.errors[0].to_string();
  const auto& s = r.script.steps;
  EXPECT_EQ(s[0].args, (std::vector<std::string>{"", "DemoMenu.SelectLevel", "2"}));
  EXPECT_EQ(s[1].args, (std::vector<std::string>{"Menu", "DemoMenu.Back"}));
  EXPECT_EQ(s[2].args, (std::vector<std::string>{"Menu", "DemoMenu.SelectLevel", "1"}));
  EXPECT_EQ(s[3].args, (std::vector<std::string>{"", "DemoMenu.Back"}));
  EXPECT_EQ(s[4].args[1], "GameObject.set_active");
}

}  // namespace
}  // namespace offroad::test
