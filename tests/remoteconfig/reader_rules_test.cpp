// The reader's rules one at a time: the per-stage "CheckAdIcon" switch, the ad-order lists
// and the stage table, on a reader that is awake but not started.
#include "remoteconfig_fixture.h"

namespace offroad::test {
namespace {

using Lines = std::vector<std::string>;

// The tests call the reader's methods directly and look at the PromoAdIds statics it writes. Those
// statics are reset by the fixture between tests but not between the rows of a table, so each
// table loop sets the ones it checks before using them.
class ReaderRules : public RemoteConfigTest {
 protected:
  // ParsingDoneTable overrides this for each row; there, without a network parsing_done() leaves
  // the stage as it was.
  ReaderRules() { engine.app().override_reachability(NetworkReachability::NotReachable); }

  // The engine's object owns the reader, so the pointer is good only until that object is
  // destroyed. The stage must be set before parsing, because it decides which attributes are read
  // and what they do.
  PromoConfigReader* idle_reader(XMLType stage) {
    PromoConfigReader* reader = add_reader();
    reader->set_enabled(false);  // no start: the test drives it
    reader->type_xml = stage;
    return reader;
  }
};

TEST_F(ReaderRules, CheckAdIconLettersPerStage) {
  struct Case {
    XMLType stage;
    std::optional<std::string> value;  // nothing: no attribute
    bool before;
    bool after;
    bool lists_rebuilt;
    bool icons_emptied;
  };
  // At the local stage both values tried leave the switch off, even "true". At the account stage
  // "NO" leaves a true switch on, while at the Global stage "no" and "N" turn it off. A "t"
  // anywhere in the text is enough, so "not all" counts as yes.
  const Case cases[] = {
      {XMLType::local, "true", true, false, false, false},
      {XMLType::local, "no", false, false, false, false},
      {XMLType::local, std::nullopt, true, true, false, false},
      {XMLType::Acount, "True", false, true, true, false},
      {XMLType::Acount, "yes it is", false, true, true, false},
      {XMLType::Acount, "not all", false, true, true, false},
      {XMLType::Acount, "no", false, false, false, false},
      {XMLType::Acount, "NO", true, true, false, false},
      {XMLType::Acount, "", true, true, false, false},
      {XMLType::Global, "t", false, true, true, false},
      {XMLType::Global, "ent", false, true, true, false},  // "t" wins over "n"
      {XMLType::Global, "no", true, false, false, true},
      {XMLType::Global, "N", true, false, false, true},
      {XMLType::Global, "maybe", true, true, false, false},
      {XMLType::Global, std::nullopt, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << static_cast<int>(c.stage) << " value "
                                    << c.value.value_or("(none)"));
    PromoAdIds::checkAdIcon = c.before;
    // Marker entries show which of three things happened: still there means untouched, gone with
    // nothing new means emptied, replaced means rebuilt.
    PromoAdIds::Iconlist = {"old icon"};
    PromoAdIds::FullInst_list = {"old full"};
    // No value writes no attribute, while an empty string writes CheckAdIcon="", so the two cases
    // stay distinct.
    std::string check = c.value ? fmt::format(R"( CheckAdIcon="{}")", *c.value) : "";
    PromoConfigReader* reader = idle_reader(c.stage);
    reader->Parsing_Xml(document(fmt::format(
        R"(<ADDIDs{} PakgeA="https://c.example/i/com.new.icon.png" FULAdA="https://c.example/f/com.new.full.png"/>)",
        check)));
    EXPECT_EQ(PromoAdIds::checkAdIcon, c.after);
    if (c.lists_rebuilt) {
      EXPECT_EQ(PromoAdIds::Iconlist, (Lines{"https://c.example/i/com.new.icon.png"}));
      EXPECT_EQ(PromoAdIds::FullInst_list, (Lines{"https://c.example/f/com.new.full.png"}));
    } else {
      EXPECT_EQ(PromoAdIds::Iconlist, c.icons_emptied ? Lines{} : Lines{"old icon"});
      EXPECT_EQ(PromoAdIds::FullInst_list, (Lines{"old full"}));  // never emptied by "n"
    }
  }
}

TEST_F(ReaderRules, IconListsLeaveOutInstalledAppsAndEntriesWithoutAPackage) {
  bool query_fails = false;
  // The lambda holds query_fails by reference, so setting it later makes the same query start
  // throwing.
  engine.app().set_package_query([&](const std::string& package) {
    if (query_fails) throw std::runtime_error("package manager is gone");
    return package == "com.installed";
  });
  PromoConfigReader* reader = idle_reader(XMLType::Acount);
  reader->ICON_AdA = "https://c.example/i/com.first.png";
  reader->ICON_AdB = "https://c.example/i/com.installed.png";
  reader->ICON_AdC = "";
  reader->ICON_AdD = "https://c.example/i/.png";    // empty package id
  reader->ICON_AdE = "https://c.example/nodot";     // no package id
  reader->ICON_AdJ = "https://c.example/i/com.last.png";
  reader->Fullscreen_AdF = "https://c.example/f/com.full.png";
  reader->add_icon_inList();
  // The entries follow slot order, A before J, and the slots never filled add nothing. The package
  // id is the file name without its extension, "com.first" for slot A.
  EXPECT_EQ(PromoAdIds::Iconlist, (Lines{"https://c.example/i/com.first.png", "https://c.example/i/com.last.png"}));
  EXPECT_EQ(PromoAdIds::FullInst_list, (Lines{"https://c.example/f/com.full.png"}));

  // A failing query counts as "not installed".
  query_fails = true;
  // isapppresent() must swallow the exception from the query; otherwise it would escape through
  // add_icon_inList() as well.
  EXPECT_FALSE(reader->isapppresent("com.installed"));
  reader->add_icon_inList();
  // Slots A, B and J now pass. The count also shows that the list is rebuilt on each call:
  // appending to the earlier two would give 5.
  EXPECT_EQ(PromoAdIds::Iconlist.size(), 3u);
}

TEST_F(ReaderRules, AdOrderListsAreReplacedOneAtATime) {
  PromoConfigReader* reader = idle_reader(XMLType::local);
  reader->add_adorderHandler(0, "all,all,all,fs,no");
  reader->add_adorderHandler(1, "6,16,22,26,30");
  reader->add_adorderHandler(1, "5,10");
  // List 0 keeps its entries and their places at the front.
  auto& list = PromoAdIds::adorderhandler.instance.ad_list;
  // Five entries of list 0 plus the two of "5,10". The second call for list 1 removed its earlier
  // five, otherwise there would be 12.
  ASSERT_EQ(list.size(), 7u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(list[k].AdOrder, 0);
    EXPECT_EQ(list[k].AdNumber, k);
  }
  EXPECT_EQ(list_items(1), (Lines{"0:5", "1:10"}));

  // Items are split at every comma, untrimmed, empty ones kept.
  reader->add_adorderHandler(0, " a,,b,");
  EXPECT_EQ(list_items(0), (Lines{"0: a", "1:", "2:b", "3:"}));
  // Replacing a list removes its old entries and appends the new ones at the back, so positions in
  // ad_list shift and entries have to be found by AdOrder.
  EXPECT_EQ(list[0].AdOrder, 1);  // list 1 is now in front
  reader->add_adorderHandler(1, "");
  // Splitting empty text gives one empty item, so the list is not left without entries.
  EXPECT_EQ(list_items(1), (Lines{"0:"}));

  AdOrderHandler handler;
  // add_data() stores one entry as given, with order, name and number in that sequence and no
  // splitting.
  handler.add_data(3, "x", 9);
  ASSERT_EQ(handler.instance.ad_list.size(), 1u);
  EXPECT_EQ(handler.instance.ad_list[0].AdOrder, 3);
  EXPECT_EQ(handler.instance.ad_list[0].AdOrderName, "x");
  EXPECT_EQ(handler.instance.ad_list[0].AdNumber, 9);
}

TEST_F(ReaderRules, StagesReadTheirOwnAttributes) {
  const std::string record = document(R"(<ADDIDs GO_UR="g" AO_UR="a" ADPF_AdOrder="ba" FPS_AdOrder="1"
                                          FULAdA="f" PakgeJ="j"/>)");
  PromoConfigReader* account = idle_reader(XMLType::Acount);
  // Seeded values tell a field that is skipped from one that is overwritten when the document is
  // read.
  account->Game_UR = "kept";
  account->ICON_AdA = "replaced";
  account->Parsing_Xml(record);
  EXPECT_EQ(account->Game_UR, "kept");  // the account document names no URLs
  EXPECT_TRUE(PromoAdIds::adorderhandler.instance.ad_list.empty());
  // The record has no PakgeA, and a missing icon attribute clears the field instead of keeping its
  // old value.
  EXPECT_EQ(account->ICON_AdA, "");
  EXPECT_EQ(account->ICON_AdJ, "j");
  EXPECT_EQ(account->Fullscreen_AdA, "f");

  PromoConfigReader* game = idle_reader(XMLType::Global);
  game->Parsing_Xml(record);
  EXPECT_EQ(game->Game_UR, "g");
  EXPECT_EQ(game->Account_UR, "a");
  // ADPF_AdOrder fills list 0 and FPS_AdOrder fills list 1; the latter's text is also kept whole
  // in Inster_AdOrder.
  EXPECT_EQ(list_items(0), (Lines{"0:ba"}));
  EXPECT_EQ(list_items(1), (Lines{"0:1"}));
  EXPECT_EQ(game->Inster_AdOrder, "1");

  // Several records: each is read in document order, the last one's values stay.
  PromoConfigReader* local = idle_reader(XMLType::local);
  local->Parsing_Xml(document(R"(<ADDIDs PakgeA="first" FPS_AdOrder="1,2"/><Other PakgeA="no"/><ADDIDs PakgeB="second"/>)"));
  EXPECT_EQ(local->ICON_AdA, "");
  EXPECT_EQ(local->ICON_AdB, "second");
  // The second record has no FPS_AdOrder, and the list ends with five items found in neither
  // record, not with the first record's "1,2".
  EXPECT_EQ(list_items(1), (Lines{"0:6", "1:16", "2:22", "3:26", "4:30"}));
}

TEST_F(ReaderRules, ParsingDoneTable) {
  struct Case {
    bool net;
    XMLType stage;
    bool check_ad_icon, ads_purchase, already_announced;
    XMLType stage_after;
    Lines lines;
    std::optional<bool> parsing_done;  // nothing: left as it was
    float loading;
    bool destroyed;
  };
  // With a network, local moves to Acount and Acount to Global, and the reader lives on; the other
  // rows end it. In the Global rows "adiconloader" is missing when the ads are purchased and the
  // switch is off, or when the announcement was already made.
  const Case cases[] = {
      {true, XMLType::local, false, false, false, XMLType::Acount, {"GG >> localcomplete", "GG >> xml path is null"}, std::nullopt, 20, false},
      {true, XMLType::Acount, false, false, false, XMLType::Global, {"GG >> Accountcomplete", "GG >> xml path is null"}, std::nullopt, 20, false},
      {false, XMLType::local, false, false, false, XMLType::local, {}, false, 2, true},
      {true, XMLType::Global, false, false, false, XMLType::Global, {"GG >> globalcomplete", "adiconloader"}, true, 5, true},
      {true, XMLType::Global, true, true, false, XMLType::Global, {"GG >> globalcomplete", "adiconloader"}, true, 5, true},
      {true, XMLType::Global, false, true, false, XMLType::Global, {"GG >> globalcomplete"}, true, 5, true},
      {true, XMLType::Global, true, false, true, XMLType::Global, {}, true, 5, true},
      {false, XMLType::Acount, false, false, false, XMLType::Acount, {}, false, 20, true},
      {false, XMLType::Global, false, false, false, XMLType::Global, {}, false, 20, true},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << row++);
    // Without this, reader_lines() would also return the lines of earlier rows.
    capture.clear();
    engine.app().override_reachability(c.net ? NetworkReachability::ReachableViaCarrierDataNetwork
                                              : NetworkReachability::NotReachable);
    PromoAdIds::checkAdIcon = c.check_ad_icon;
    PromoAdIds::Ads_Purchase = c.ads_purchase;
    // For a row that expects no change this gives true, so an unwanted reset to false would show.
    bool before = !c.parsing_done.value_or(false);  // the opposite, to see it set
    PromoAdIds::is_ParsingDone = before;
    PromoConfigReader* reader = idle_reader(c.stage);
    reader->is_Available_adscallerobj = c.already_announced;
    EXPECT_TRUE(reader->isNetConnected() == c.net);
    reader->parsing_done();
    EXPECT_EQ(reader->type_xml, c.stage_after);
    EXPECT_EQ(reader_lines(), c.lines);
    EXPECT_EQ(PromoAdIds::is_ParsingDone, c.parsing_done.value_or(before));
    EXPECT_EQ(reader->time_MainLoading, c.loading);
    // Destruction shows after a tick, so the reader's fields are checked above, while the pointer
    // is still good.
    engine.tick(1.0 / 60);
    EXPECT_EQ(reader_gone(), c.destroyed);
    if (!c.destroyed) {
      // A surviving reader is removed by hand, so that reader_gone() in the next row does not see
      // this one.
      engine.destroy(&reader->game_object());
      engine.tick(1.0 / 60);
    }
  }
}

}  // namespace
}  // namespace offroad::test
