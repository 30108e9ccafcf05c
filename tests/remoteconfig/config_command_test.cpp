/*
 * Runs the config command as a user would, through command-line arguments, and checks its exit
 * status, its output files and its messages. The fixture gives each test a temporary folder,
 * helpers to write and read files there, and run, which builds a new parser each time. The tests
 * go from a round trip of encrypt and decrypt to wrong pass phrases, unusable paths and oversized
 * files.
 */
#include "app/config_command.h"

#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "remoteconfig/string_cipher.h"

namespace offroad {
namespace {

namespace fs = std::filesystem;

struct ConfigCommand : testing::Test {
  // The process id keeps test processes that run at the same time out of each other's folder.
  fs::path folder = fs::temp_directory_path() / fmt::format("offroad_cfgcmd_{}", ::getpid());
  ConfigCommand() { fs::create_directories(folder); }
  ~ConfigCommand() override { fs::remove_all(folder); }

  std::string path(const char* name) const { return (folder / name).string(); }
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // command opens it. Binary mode keeps line breaks byte for byte.
  void write(const char* name, const std::string& text) const { std::ofstream(folder / name, std::ios::binary) << text; }
  std::string read(const char* name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Returns the command's own status, or 100 for a usage error, a number the tests do not expect
  // from the command itself. A result of -1 means that no command set a status.
  int run(std::vector<std::string> args) {
    CLI::App app("offroad");
    int exit_code = -1;
    add_config_command(app, exit_code);
    std::vector<const char*> argv{"offroad"};
    // These pointers refer to the strings in args, which is held by value and stays unchanged
    // until run returns.
    for (const auto& a : args) argv.push_back(a.c_str());
    try {
      app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
      // CLI11 also ends a help request by throwing, with exit code 0, so that case is passed on as
      // success.
      return app.exit(e) == 0 ? 0 : 100;  // a usage error
    }
    return exit_code;
  }
};

TEST_F(ConfigCommand, EncryptsAndDecryptsWithAPassFile) {
  write("pass.txt", "Tkvpa7ubwnz3c41\n");
  const std::string xml = "<Config><ADDIDs FPS_AdOrder=\"6,16,22,26,30\"/></Config>";
  write("plain.xml", xml);
  ASSERT_EQ(run({"config", "encrypt", "--pass-file", path("pass.txt"), path("plain.xml"), path("doc.txt")}), 0);
  std::string document = read("doc.txt");
  EXPECT_EQ(document.find("ADDIDs"), std::string::npos);
  // The line break of the pass file is not part of the pass phrase.
  EXPECT_EQ(StringCipher::Decrypt(document, "Tkvpa7ubwnz3c41"), xml);

  ASSERT_EQ(run({"config", "decrypt", "--pass-file", path("pass.txt"), path("doc.txt"), path("back.xml")}), 0);
  EXPECT_EQ(read("back.xml"), xml);
}

TEST_F(ConfigCommand, FailuresGiveNonZeroStatus) {
  write("pass.txt", "right\n");
  write("wrong.txt", "wrong\n");
  write("empty.txt", "\n");
  write("doc.txt", StringCipher::Encrypt("<Config/>", "right"));
  // A pass phrase that does not fit gives 1 and must leave no output file; inputs that are missing
  // or empty give 2.
  EXPECT_EQ(run({"config", "decrypt", "--pass-file", path("wrong.txt"), path("doc.txt"), path("out.xml")}), 1);
  EXPECT_FALSE(fs::exists(folder / "out.xml"));
  // This file holds just a line break, and with that stripped the pass phrase is empty.
  EXPECT_EQ(run({"config", "decrypt", "--pass-file", path("empty.txt"), path("doc.txt"), path("out.xml")}), 2);
  EXPECT_EQ(run({"config", "decrypt", "--pass-file", path("nope.txt"), path("doc.txt"), path("out.xml")}), 2);
  EXPECT_EQ(run({"config", "encrypt", "--pass-file", path("pass.txt"), path("nope.xml"), path("out.txt")}), 2);
  EXPECT_EQ(run({"config", "encrypt", path("doc.txt"), path("out.txt")}), 100);  // no pass file
  // The folder is missing in both calls, so the port alone makes the difference between status 2
  // and 1.
  EXPECT_EQ(run({"config", "serve", path("no-such-folder"), "--port", "0"}), 2);
  EXPECT_EQ(run({"config", "serve", path("no-such-folder"), "--port", "8"}), 1);
}

// A folder where a file belongs, or a file far larger than any document, is a clear message
// and exit 2, never an abort.
TEST_F(ConfigCommand, FoldersAndOversizedInputsAreInputErrors) {
  write("pass.txt", "right\n");
  write("doc.txt", StringCipher::Encrypt("<Config/>", "right"));
  fs::create_directories(folder / "a folder");
  // Both files lie just past their own limit: 5242880 bytes against 4194304 for a document, and
  // 102400 against 65536 for a pass file.
  write("huge.txt", std::string(5 * 1024 * 1024, 'A'));
  write("huge_pass.txt", std::string(100 * 1024, 'p'));
  testing::internal::CaptureStderr();
  EXPECT_EQ(run({"config", "decrypt", "--pass-file", path("a folder"), path("doc.txt"), path("out.xml")}), 2);
  EXPECT_EQ(run({"config", "decrypt", "--pass-file", path("pass.txt"), path("a folder"), path("out.xml")}), 2);
  EXPECT_EQ(run({"config", "encrypt", "--pass-file", path("pass.txt"), path("a folder"), path("out.txt")}), 2);
  EXPECT_EQ(run({"config", "decrypt", "--pass-file", path("pass.txt"), path("huge.txt"), path("out.xml")}), 2);
  EXPECT_EQ(run({"config", "decrypt", "--pass-file", path("huge_pass.txt"), path("doc.txt"), path("out.xml")}), 2);
  // Here the folder stands in the place of the output, which must be reported in the same way as a
  // bad input.
  EXPECT_EQ(run({"config", "decrypt", "--pass-file", path("pass.txt"), path("doc.txt"), path("a folder")}), 2);
  // Fetching the text also ends the capture, so later output reaches the real error stream again.
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("a folder is a folder, not a file"), std::string::npos) << messages;
  EXPECT_NE(messages.find("huge.txt is larger than 4194304 bytes"), std::string::npos) << messages;
  EXPECT_NE(messages.find("huge_pass.txt is larger than 65536 bytes"), std::string::npos) << messages;
  EXPECT_FALSE(fs::exists(folder / "out.xml"));
}

}  // namespace
}  // namespace offroad
