// The reader's whole runs: the shipped document, then the account and game documents from
// a loopback server started by the test.
#include "remoteconfig_fixture.h"

namespace offroad::test {
namespace {

using Lines = std::vector<std::string>;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class PromoConfigReaderRun : public RemoteConfigTest {};

// Both files are opened in binary mode, because the deciphered text has to match the plain copy
// byte for byte.
TEST_F(PromoConfigReaderRun, ShippedAssetDeciphersWithTheDefaultPassPhraseToTheDefaults) {
  std::ifstream shipped_asset(std::string(OFFROAD_ASSETS_DIR) + "/Data.xml", std::ios::binary);
  std::string cipher_text((std::istreambuf_iterator<char>(shipped_asset)), std::istreambuf_iterator<char>());
  std::ifstream plain_file(std::string(OFFROAD_REMOTECONFIG_TEST_DATA) + "/Data.plain.xml", std::ios::binary);
  std::string plain((std::istreambuf_iterator<char>(plain_file)), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as an empty string here, so a wrong path is caught before
  // the deciphering is blamed.
  ASSERT_FALSE(cipher_text.empty());
  ASSERT_EQ(StringCipher::Decrypt(cipher_text, "Tkvpa7ubwnz3c41"), plain);

  XmlElement record = parse_xml(plain).first_child("ADDIDs");
  EXPECT_EQ(record.attribute("ADPF_AdOrder"), "all,all,all,fs,no");
  EXPECT_EQ(record.attribute("FPS_AdOrder"), "6,16,22,26,30");
  EXPECT_EQ(record.attribute("AO_UR"), "http://127.0.0.1:8765/Account.xml");
  EXPECT_EQ(record.attribute("GO_UR"), "http://127.0.0.1:8765/Game.xml");
}

// With no network the run ends after the shipped document, although that document names a game
// URL: is_ParsingDone stays false and no stage line is logged.
TEST_F(PromoConfigReaderRun, OfflineLaunchReadsOnlyTheShippedDocument) {
  engine.app().override_reachability(NetworkReachability::NotReachable);
  // No ad-order attributes: both lists take their defaults.
  write_shipped(document(R"(<ADDIDs GO_UR="http://127.0.0.1:1/g" CheckAdIcon="true"
                                   PakgeA="https://cdn.example/i/com.a.game.png"/>)"));
  auto* reader = add_reader();
  EXPECT_EQ(PromoConfigReader::instance.get(), reader);
  engine.tick(1.0 / 60);  // start reads the shipped document; the run ends in that frame

  EXPECT_TRUE(reader_gone());
  // The reader has destroyed itself by now, so its fields are checked through `last`; they mean
  // something only if the copy was taken.
  ASSERT_TRUE(last.taken);
  EXPECT_EQ(PromoAdIds::icon_linkKey, "#icon");
  EXPECT_EQ(PromoAdIds::fullinters_linkKey, "%fulladd");
  EXPECT_FALSE(PromoAdIds::is_ParsingDone);
  EXPECT_FALSE(PromoAdIds::checkAdIcon);  // the shipped stage always switches it off
  // The loading time tells how a run ended: 2 after an offline run, 5 after three finished stages,
  // and 20 when the shipped document could not be read.
  EXPECT_EQ(last.time_MainLoading, 2);
  EXPECT_EQ(last.type_xml, XMLType::local);
  EXPECT_EQ(last.Game_UR, "http://127.0.0.1:1/g");
  EXPECT_EQ(last.ICON_AdA, "https://cdn.example/i/com.a.game.png");
  EXPECT_EQ(list_items(0), (Lines{"0:all", "1:all", "2:all", "3:fs", "4:no"}));
  EXPECT_EQ(list_items(1), (Lines{"0:6", "1:16", "2:22", "3:26", "4:30"}));
  // This field holds the threshold list as one text, not the plan list; here it is the default,
  // since the document has no such attribute.
  EXPECT_EQ(last.Inster_AdOrder, "6,16,22,26,30");
  EXPECT_TRUE(reader_lines().empty());
}

// Follows one run through its three documents. The shipped one supplies both URLs, the account
// document is read next, and the game document comes last and has the final word on the picture
// lists and both ad-order lists.
TEST_F(PromoConfigReaderRun, ThreeStagesFromALocalServer) {
  // Makes exactly one package count as installed, so that the entry promoting it has to be
  // dropped.
  engine.app().set_package_query([](const std::string& package) { return package == "com.installed.app"; });
  // The GO_UR here is no usable address. Had the account stage taken it over, the game document
  // could not be fetched and the run would fail.
  write_online("Account.xml", document(R"(<ADDIDs CheckAdIcon="True"
      GO_UR="ignored in this stage" ADPF_AdOrder="ads,ads,ads,ads,ads"
      PakgeA="https://cdn.example/i/com.account.one.png"
      FULAdA="https://cdn.example/f/com.account.full.jpg"/>)"));
  // Of the four icon entries two survive. PakgeB promotes the installed app and PakgeC has no "/"
  // to find a package id behind. The gaps close up, so PakgeJ becomes the second item, and FULAdF
  // is the first and only full-screen one.
  write_online("Game.xml", document(R"(<ADDIDs CheckAdIcon="yes it is" FPS_AdOrder="5,10"
      PakgeA="https://cdn.example/i/com.game.one.png"
      PakgeB="https://cdn.example/i/com.installed.app.png"
      PakgeC="no-package-here"
      PakgeJ="https://www.dropbox.example/s/k/com.game.ten.png?dl=1"
      FULAdF="https://cdn.example/f/com.game.full.png"/>)"));
  // This plan differs from the default in order and content, so finding the default plan at the
  // end proves that the game stage filled list 0 again.
  write_shipped(document(fmt::format(R"(<ADDIDs AO_UR="{}" GO_UR="{}" ADPF_AdOrder="no,bn,ba,fs,all"/>)",
                                     serve("Account.xml"), serve("Game.xml"))));
  add_reader();
  ASSERT_TRUE(run_until([&] { return reader_gone(); }));

  EXPECT_EQ(reader_lines(), (Lines{"GG >> localcomplete", "GG >> Accountcomplete", "GG >> globalcomplete",
                                   "adiconloader"}));
  EXPECT_TRUE(PromoAdIds::is_ParsingDone);
  EXPECT_TRUE(PromoAdIds::checkAdIcon);
  // The game document replaced every entry; the installed app and the entry without a
  // package id are left out.
  EXPECT_EQ(PromoAdIds::Iconlist, (Lines{"https://cdn.example/i/com.game.one.png",
                                         "https://www.dropbox.example/s/k/com.game.ten.png?dl=1"}));
  EXPECT_EQ(PromoAdIds::FullInst_list, (Lines{"https://cdn.example/f/com.game.full.png"}));
  // The game document read both lists again (its plan absent: the default plan).
  EXPECT_EQ(list_items(0), (Lines{"0:all", "1:all", "2:all", "3:fs", "4:no"}));
  // Two thresholds replace five; a shorter list leaves no old items behind.
  EXPECT_EQ(list_items(1), (Lines{"0:5", "1:10"}));
  EXPECT_EQ(last.time_MainLoading, 5);
  EXPECT_TRUE(last.is_Available_adscallerobj);
  EXPECT_EQ(last.type_xml, XMLType::Global);
  EXPECT_EQ(last.Inster_AdOrder, "5,10");
  EXPECT_EQ(last.Account_UR, "");  // the game document names none
}

// The switch does not stop the reading. The three stages complete as usual and only the closing
// "adiconloader" line is left out.
TEST_F(PromoConfigReaderRun, AdiconloaderIsNotAnnouncedWhenAdsSwitchedPromotionsOff) {
  PromoAdIds::Ads_Purchase = true;
  write_online("A.xml", document("<ADDIDs/>"));
  write_online("G.xml", document("<ADDIDs/>"));
  write_shipped(document(fmt::format(R"(<ADDIDs AO_UR="{}" GO_UR="{}"/>)", serve("A.xml"), serve("G.xml"))));
  add_reader();
  ASSERT_TRUE(run_until([&] { return reader_gone(); }));
  EXPECT_EQ(reader_lines(), (Lines{"GG >> localcomplete", "GG >> Accountcomplete", "GG >> globalcomplete"}));
}

// The document's own URLs point to a port where nothing is expected to answer, so the run can only
// finish through the two settings.
TEST_F(PromoConfigReaderRun, UrlSettingsReplaceTheShippedDocumentsUrls) {
  write_online("A.xml", document("<ADDIDs/>"));
  write_online("G.xml", document("<ADDIDs/>"));
  engine.settings().set("remoteconfig.account_url", serve("A.xml"));
  engine.settings().set("remoteconfig.game_url", serve("G.xml"));
  write_shipped(document(R"(<ADDIDs AO_UR="http://127.0.0.1:1/nothing" GO_UR="http://127.0.0.1:1/nothing"/>)"));
  add_reader();
  ASSERT_TRUE(run_until([&] { return reader_gone(); }));
  EXPECT_TRUE(PromoAdIds::is_ParsingDone);
}

// The game document is never written, so its fetch fails after the account stage has been applied.
// Nothing is rolled back: the icon switch and the icon list keep the account's values, while
// is_ParsingDone stays false.
TEST_F(PromoConfigReaderRun, AFailedFetchEndsTheRunAndDestroysTheReader) {
  write_online("A.xml", document(R"(<ADDIDs CheckAdIcon="t" PakgeA="https://c.example/i/com.a.b.png"/>)"));
  write_shipped(document(fmt::format(R"(<ADDIDs AO_UR="{}" GO_UR="{}"/>)", serve("A.xml"), serve("missing.xml"))));
  add_reader();
  ASSERT_TRUE(run_until([&] { return reader_gone(); }));
  EXPECT_EQ(reader_lines(), (Lines{"GG >> localcomplete", "GG >> Accountcomplete", "GG >> filenotfound"}));
  EXPECT_FALSE(PromoAdIds::is_ParsingDone);
  // What the account document said stays in force.
  EXPECT_TRUE(PromoAdIds::checkAdIcon);
  EXPECT_EQ(PromoAdIds::Iconlist, (Lines{"https://c.example/i/com.a.b.png"}));
}

TEST_F(PromoConfigReaderRun, TimeoutAndOversizedDocumentsAreRequestErrors) {
  engine.settings().set("remoteconfig.request_timeout_seconds", 0.2);
  engine.settings().set("remoteconfig.max_document_bytes", 4000);
  // The answer comes after 600 ms against a limit of 200 ms. The server is put in place before
  // serve() is called, so the URL in the shipped document belongs to this slow one.
  server = std::make_unique<LocalFileServer>(LocalFileServerSettings{.root = online, .response_delay = std::chrono::milliseconds(600)});
  write_online("A.xml", document("<ADDIDs/>"));
  write_shipped(document(fmt::format(R"(<ADDIDs AO_UR="{}"/>)", serve("A.xml"))));
  add_reader();
  ASSERT_TRUE(run_until([&] { return reader_gone(); }));
  EXPECT_EQ(reader_lines(), (Lines{"GG >> localcomplete", "GG >> filenotfound"}));

  // A document over the size cap.
  capture.clear();
  // Dropping the slow server and allowing 2 seconds leaves the size as the only cause of the
  // second failure.
  server.reset();
  engine.settings().set("remoteconfig.request_timeout_seconds", 2.0);
  // The attribute value alone has 5000 characters, above the cap of 4000 bytes before enciphering
  // adds its share.
  write_online("Huge.xml", document(fmt::format("<ADDIDs PakgeA=\"{}\"/>", std::string(5000, 'x'))));
  write_shipped(document(fmt::format(R"(<ADDIDs AO_UR="{}"/>)", serve("Huge.xml"))));
  add_reader();
  ASSERT_TRUE(run_until([&] { return reader_gone(); }));
  EXPECT_EQ(reader_lines(), (Lines{"GG >> localcomplete", "GG >> filenotfound"}));
}

// Here the fetch succeeds but the text is unusable. Unlike a failed request, this neither logs
// "filenotfound" nor destroys the reader, which stays at the account stage.
TEST_F(PromoConfigReaderRun, FetchedDocumentsThatDoNotReadLeaveTheReaderIdle) {
  struct Case {
    const char* what;
    std::string file_text;
  };
  // The damaged text stays valid Base64 of the same length; only its first four characters, three
  // decoded bytes, are changed. The last case deciphers and fails later, because XML does not
  // allow an attribute to appear twice.
  const Case cases[] = {
      {"wrong pass phrase", StringCipher::Encrypt(document("<ADDIDs/>"), "another pass")},
      {"damaged text", "AAAA" + StringCipher::Encrypt(document("<ADDIDs/>"), test_pass_phrase).substr(4)},
      {"not Base64", "<Config><ADDIDs/></Config>"},
      {"deciphers to text that is not XML", StringCipher::Encrypt("GO_UR=http://x", test_pass_phrase)},
      {"a record with a repeated attribute", StringCipher::Encrypt(document(R"(<ADDIDs PakgeA="a" PakgeA="b"/>)"), test_pass_phrase)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    capture.clear();
    PromoAdIds::reset();
    // Written as it stands, since each case has already prepared the exact bytes to be served.
    write_file(online / "A.xml", c.file_text);
    write_shipped(document(fmt::format(R"(<ADDIDs AO_UR="{}" FPS_AdOrder="1,2"/>)", serve("A.xml"))));
    PromoConfigReader* reader = add_reader();
    // The failure ends the fetch's sequence; the engine reports it, the reader says nothing.
    ASSERT_TRUE(run_until([&] { return capture.contains("XML "); }));
    // Two more frames give a reader that would still destroy itself the chance to do so before it
    // is checked.
    engine.run_frames(2);
    ASSERT_EQ(PromoConfigReader::instance.get(), reader);  // alive and idle
    EXPECT_EQ(reader->type_xml, XMLType::Acount);
    EXPECT_EQ(reader_lines(), (Lines{"GG >> localcomplete"}));
    EXPECT_FALSE(PromoAdIds::is_ParsingDone);
    EXPECT_EQ(list_items(1), (Lines{"0:1", "1:2"}));  // the shipped values stay
    // The tick after destroy() lets the removal take effect, so the next case starts without this
    // reader.
    engine.destroy(&reader->game_object());
    engine.tick(1.0 / 60);
  }
}

// An empty URL is not treated like a failed fetch: the run stops with its own message, but the
// reader stays alive.
TEST_F(PromoConfigReaderRun, AnEmptyUrlLeavesTheReaderIdle) {
  write_shipped(document("<ADDIDs/>"));
  PromoConfigReader* reader = add_reader();
  engine.run_frames(3);
  EXPECT_EQ(reader_lines(), (Lines{"GG >> localcomplete", "GG >> xml path is null"}));
  EXPECT_EQ(PromoConfigReader::instance.get(), reader);
  EXPECT_FALSE(PromoAdIds::is_ParsingDone);
}

// A shipped document that cannot be read ends the run at the first stage with a single "ex-" line
// and no attempt at the online documents.
TEST_F(PromoConfigReaderRun, ShippedDocumentFailuresAreReportedAndStopTheRun) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    // Only the start of the line is compared, since the rest can vary, for example with the file's
    // path.
    std::string line_starts;
  };
  // Each case puts its own file in place, so the order does not matter. Removing a file that does
  // not exist is no error for std::filesystem::remove.
  const Case cases[] = {
      {"missing", [&] { std::filesystem::remove(shipped / "Data.xml"); }, "ex-Could not find file"},
      // (nearly always deciphers to "", which has no root; rarely to bytes that do not parse)
      {"wrong pass phrase", [&] { write_shipped(document("<ADDIDs/>"), "not the pass"); }, "ex-XML "},
      {"bad Base64", [&] { write_file(shipped / "Data.xml", "%%%"); }, "ex-XML document has no root element"},
      {"short input", [&] { write_file(shipped / "Data.xml", "AAAA"); }, "ex-XML document has no root element"},
      {"over the size cap", [&] { write_file(shipped / "Data.xml", std::string(2 * 1024 * 1024, 'A')); }, "ex-"},
      {"not XML", [&] { write_shipped("just text"); }, "ex-XML document has text outside its root element"},
      {"two roots", [&] { write_shipped("<a/><b/>"); }, "ex-XML document has more than one root element"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    capture.clear();
    c.prepare();
    PromoConfigReader* reader = add_reader();
    engine.run_frames(2);
    Lines lines = reader_lines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(lines[0].rfind(c.line_starts, 0), 0u) << lines[0];
    EXPECT_EQ(PromoConfigReader::instance.get(), reader);  // stopped, not destroyed
    // Neither the 2 of an offline run nor the 5 of a complete one has been set.
    EXPECT_EQ(reader->time_MainLoading, 20);
    engine.destroy(&reader->game_object());
    engine.tick(1.0 / 60);
  }
}

// The shipped path is a file URL here, which a plain file open could not use, so the document has
// to go through the request path. That works although the network is reported as unreachable, and
// the single threshold shows that the document was read.
TEST_F(PromoConfigReaderRun, OnAndroidTheShippedDocumentIsFetchedToo) {
  engine.app().platform = "Android";
  engine.app().override_reachability(NetworkReachability::NotReachable);
  write_shipped(document(R"(<ADDIDs FPS_AdOrder="7"/>)"));
  engine.app().shipped_data_path = "file://" + shipped.string();
  add_reader();
  ASSERT_TRUE(run_until([&] { return reader_gone(); }));
  EXPECT_EQ(list_items(1), (Lines{"0:7"}));
}

// Only the shipped document is enciphered with the configured phrase, so the first stage succeeds
// and the account stage fails to decipher. That failure produces an error line, which must not
// contain the phrase.
TEST_F(PromoConfigReaderRun, ThePassPhraseNeverReachesTheLog) {
  const std::string secret = "S3cretPhrase999";
  engine.settings().set("remoteconfig.pass_phrase", secret);
  write_online("A.xml", StringCipher::Encrypt(document("<ADDIDs/>"), "other"));
  write_shipped(document(fmt::format(R"(<ADDIDs AO_UR="{}"/>)", serve("A.xml"))), secret);
  add_reader();
  ASSERT_TRUE(run_until([&] { return capture.contains("XML "); }));
  EXPECT_EQ(reader_lines(), (Lines{"GG >> localcomplete"}));
  EXPECT_FALSE(capture.contains(secret));
}

}  // namespace
}  // namespace offroad::test
