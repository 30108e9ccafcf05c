#pragma once
// A small world for the configuration reader: an engine whose shipped data folder is a
// scratch folder, a loopback server for the online documents, a log capture, and helpers
// to write enciphered documents.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/net/local_file_server.h"
#include "remoteconfig/remoteconfig.h"

namespace offroad::test {

inline constexpr const char* test_pass_phrase = "Zq8testPass4you";

// The reader's fields as they were when its object was destroyed (the reader destroys
// itself at the end of a run, so the tests read its last values here).
struct ReaderSnapshot {
  bool taken = false;
  XMLType type_xml = XMLType::local;
  float time_MainLoading = 0;
  bool is_Available_adscallerobj = false;
  std::string Game_UR, Account_UR, Inster_AdOrder, ICON_AdA, Fullscreen_AdA;
};

// Sits beside the reader on its object and takes the snapshot.
struct ReaderProbe : Component {
  ReaderProbe(PromoConfigReader* r, ReaderSnapshot* s) : reader(r), snapshot(s) {}
  PromoConfigReader* reader;  // its sibling: still in memory while the object's hooks run
  ReaderSnapshot* snapshot;
  void on_destroy() override {
    *snapshot = {true, reader->type_xml, reader->time_MainLoading, reader->is_Available_adscallerobj,
                 reader->Game_UR, reader->Account_UR, reader->Inster_AdOrder, reader->ICON_AdA,
                 reader->Fullscreen_AdA};
  }
};

class RemoteConfigTest : public testing::Test {
 protected:
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 fmt::format("offroad_rc_{}_{}", ::getpid(), counter()++);
  std::filesystem::path shipped = folder / "shipped";
  std::filesystem::path online = folder / "online";
  LogCapture capture;
  std::unique_ptr<LocalFileServer> server;
  ReaderSnapshot last;  // filled when a reader's object is destroyed
  Engine engine;

  RemoteConfigTest() {
    std::filesystem::create_directories(shipped);
    std::filesystem::create_directories(online);
    capture.set_forward(false);
    PromoAdIds::reset();
    engine.app().shipped_data_path = shipped;
    engine.app().override_reachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    engine.settings().set("remoteconfig.pass_phrase", test_pass_phrase);
    engine.settings().set("remoteconfig.request_timeout_seconds", 2.0);
  }
  ~RemoteConfigTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    PromoAdIds::reset();
  }

  static int& counter() {
    static int n = 0;
    return n;
  }

  static void write_file(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  // An enciphered document of "ADDIDs" records with these attribute lists.
  static std::string document(const std::string& records_xml) {
    return "<?xml version=\"1.0\"?>\n<Config>" + records_xml + "</Config>";
  }
  void write_shipped(const std::string& xml, const std::string& pass = test_pass_phrase) {
    write_file(shipped / "Data.xml", StringCipher::Encrypt(xml, pass));
  }
  void write_online(const std::string& name, const std::string& xml, const std::string& pass = test_pass_phrase) {
    write_file(online / name, StringCipher::Encrypt(xml, pass));
  }
  std::string serve(const std::string& name) {
    if (!server) server = std::make_unique<LocalFileServer>(LocalFileServerSettings{.root = online});
    return server->url(name);
  }

  PromoConfigReader* add_reader() {
    GameObject& object = engine.create_object("PromoConfigReader");
    auto* reader = object.add_component<PromoConfigReader>();
    object.add_component<ReaderProbe>(reader, &last);
    return reader;
  }

  // Runs frames (with real time passing, for the web requests) until `done` or the limit.
  template <class Predicate>
  bool run_until(Predicate done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.tick(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool reader_gone() const { return !PromoConfigReader::instance; }

  // The reader's own console lines, in order.
  std::vector<std::string> reader_lines() const {
    std::vector<std::string> lines;
    for (const auto& line : capture.lines()) {
      if (line.rfind("GG >>", 0) == 0 || line.rfind("ex-", 0) == 0 || line == "adiconloader") lines.push_back(line);
    }
    return lines;
  }

  static std::vector<std::string> list_items(int order) {
    std::vector<std::string> items;
    for (const auto& entry : PromoAdIds::adorderhandler.instance.ad_list) {
      if (entry.AdOrder == order) items.push_back(fmt::format("{}:{}", entry.AdNumber, entry.AdOrderName));
    }
    return items;
  }
};

}  // namespace offroad::test
