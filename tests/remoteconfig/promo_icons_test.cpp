// Promotion pictures: the loader's cache in the data folder, the menu icon and the house
// ad, with pictures served by a loopback server.
#include <atomic>
#include <filesystem>
#include <set>

#include "platform/render/texture.h"
#include "platform/ui/raw_image.h"
#include "remoteconfig_fixture.h"

namespace offroad::test {
namespace {

namespace fs = std::filesystem;

// Starts from white, opaque pixels and overwrites only the first byte of each, the red one. The
// picture takes a detour through a temporary file because write_png writes to a path; the process
// id in the name keeps test processes running side by side from overwriting each other's file.
std::string png_bytes(int width, int height, uint8_t red) {
  Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 255)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.at(x, y)[0] = red;
  fs::path file = fs::temp_directory_path() / fmt::format("offroad_png_{}.png", ::getpid());
  write_png(file, picture);
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(file);
  return bytes;
}

// Every file under `root`, relative to it.
std::set<std::string> files_under(const fs::path& root) {
  // A sorted set makes the comparison independent of the order in which the directory is listed,
  // and generic_string() gives forward slashes on any platform. Directories themselves are not
  // reported.
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) names.insert(fs::relative(e.path(), root).generic_string());
  return names;
}

// Most tests here skip the reader: the constructor sets the state a finished configuration run
// would leave, and the tests fill the picture lists themselves.
class PromoIconsTest : public RemoteConfigTest {
 protected:
  fs::path data = folder / "data";
  // Counted in the server's callback, which may run on another thread than the test, hence atomic.
  std::atomic<int> requests{0};

  PromoIconsTest() {
    fs::create_directories(data);
    engine.app().persistent_data_path = data;
    engine.settings().set("promotion.request_timeout_seconds", 2.0);
    // The opener does nothing, so a click starts no browser; the address can still be read from
    // last_opened_url().
    engine.app().set_url_opener([](const std::string&) {});
    // The two keys become part of the cache file names, as in "com.example.alpha#icon.png".
    PromoAdIds::icon_linkKey = "#icon";
    PromoAdIds::fullinters_linkKey = "%fulladd";
    PromoAdIds::checkAdIcon = true;
    PromoAdIds::is_ParsingDone = true;
  }
  void start_server() {
    server = std::make_unique<LocalFileServer>(LocalFileServerSettings{
        .root = online, .on_request = [this](std::string_view, std::string_view, int) { ++requests; }});
  }
  // An entry for picture `file` on the server promoting `package`.
  std::string entry(const std::string& file, const std::string& package) {
    // The package part is appended to the picture's own URL, so an entry looks like
    // ".../a.png/com.example.alpha.png". Taking off the last part gives back the address of a.png,
    // and the part itself yields the package id.
    return server->url(file) + "/" + package + ".png";
  }
  PromoIconLoader* add_loader() {
    return engine.create_object("PromoIconLoader").add_component<PromoIconLoader>();
  }
  // The loader removes itself when its work is done, so its absence is the sign that it has
  // finished.
  bool loader_gone() const { return engine.find_object_of_type<PromoIconLoader>(true) == nullptr; }

  // The menu icon: a picture, a first child standing for the next icon.
  PromoIconShower* add_shower(bool rotation = true) {
    GameObject& icon = engine.create_object("PromoIcon");
    // Made inactive before the components are added, so the shower does not start until the test
    // has filled the lists and activates it.
    icon.set_active(false);
    icon.add_component<RawImage>();
    // Without rotation there is neither a child for the next icon nor the switch that asks for
    // one; the two have to agree.
    if (rotation) engine.create_object("NextIcon", &icon);
    auto* shower = icon.add_component<PromoIconShower>();
    shower->AdiconSwitch = rotation;
    return shower;
  }
  // The house ad's picture (inactive until the test switches it on).
  FullScreen_IntersController* add_house_ad() {
    GameObject& picture = engine.create_object("Picture");
    picture.set_active(false);
    picture.add_component<RawImage>();
    return picture.add_component<FullScreen_IntersController>();
  }
  static RawImage* picture_of(PromoIconShower* s) { return s->game_object().get_component<RawImage>(); }
  void run_game_seconds(double seconds) {
    // Counts frames of 1/60 s, not real time: half a second is 30 ticks. With the time scale at 0
    // the same frames pass but no game time does.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.tick(1.0 / 60);
  }
};

// The first loader fills the cache from the server, the second has to manage with the cache alone,
// and then the icon does too.
TEST_F(PromoIconsTest, LoaderCachesEveryPictureThenWorksWithNoNetwork) {
  start_server();
  write_file(online / "a.png", png_bytes(8, 8, 10));
  write_file(online / "b.png", png_bytes(8, 8, 20));
  write_file(online / "full.png", png_bytes(16, 9, 30));
  PromoAdIds::Iconlist = {entry("a.png", "com.example.alpha"), entry("b.png", "com.example.beta")};
  // The same package appears as icon and as full-screen picture. The key in the file name keeps
  // the two cached files apart.
  PromoAdIds::FullInst_list = {entry("full.png", "com.example.alpha")};

  add_loader();
  ASSERT_TRUE(run_until([&] { return loader_gone(); }));
  EXPECT_TRUE(PromoAdIds::icon_firstload && PromoAdIds::icon_iterate);
  EXPECT_TRUE(PromoAdIds::fullinters_firstload);
  EXPECT_EQ(files_under(data), (std::set<std::string>{"com.example.alpha#icon.png", "com.example.beta#icon.png",
                                                       "com.example.alpha%fulladd.png"}));

  // The next run finds them all cached: no request, same outcome.
  server.reset();
  // Cleared so that the true values checked below can only come from the second loader.
  PromoAdIds::icon_firstload = PromoAdIds::icon_iterate = false;
  const int before = requests;
  add_loader();
  ASSERT_TRUE(run_until([&] { return loader_gone(); }));
  EXPECT_TRUE(PromoAdIds::icon_firstload && PromoAdIds::icon_iterate);
  EXPECT_EQ(requests, before);

  // And the icon shows one of them with no network.
  PromoIconShower* shower = add_shower(false);
  shower->game_object().set_active(true);
  ASSERT_TRUE(run_until([&] { return picture_of(shower)->enabled(); }));
  EXPECT_TRUE(shower->game_object().active_self());
  // Icons are 8 pixels wide and the full-screen picture 16, so the width tells which kind was
  // loaded.
  EXPECT_EQ(picture_of(shower)->texture()->width(), 8);
}

// A request that fails on the first entry stops the loader: the second picture could be fetched
// but is not, and the list is not searched for a replacement.
TEST_F(PromoIconsTest, AFailedFirstDownloadCachesNothingAndTheIconStaysHidden) {
  start_server();
  write_file(online / "b.png", png_bytes(8, 8, 20));
  PromoAdIds::Iconlist = {entry("missing.png", "com.example.alpha"), entry("b.png", "com.example.beta")};
  add_loader();
  ASSERT_TRUE(run_until([&] { return capture.contains("Icon not find."); }));
  // Gives a loader that went on to b.png time to store it before the folder is checked.
  run_game_seconds(0.5);
  EXPECT_FALSE(PromoAdIds::icon_firstload);
  EXPECT_TRUE(files_under(data).empty());
  EXPECT_FALSE(loader_gone());  // it stops for the run, without removing itself

  PromoIconShower* shower = add_shower();
  shower->game_object().set_active(true);
  run_game_seconds(1);
  // The object stays active while it has nothing to show; only its picture is disabled.
  EXPECT_TRUE(shower->game_object().active_self());
  EXPECT_FALSE(picture_of(shower)->enabled());
}

TEST_F(PromoIconsTest, PicturesThatDoNotDecodeAreNeitherKeptNorShown) {
  start_server();
  std::string good = png_bytes(8, 8, 50);
  // In a PNG the width is stored at byte 16 and the height at byte 20, after the 8-byte signature
  // and the length and type of the first chunk. Both are big-endian, so 00 01 86 A0 is 100000. At
  // four bytes a pixel such a picture would need 40 GB.
  std::string huge = good;
  // The header claims 100000 x 100000 pixels.
  const char side[4] = {0x00, 0x01, static_cast<char>(0x86), static_cast<char>(0xA0)};
  huge.replace(16, 4, side, 4);
  huge.replace(20, 4, side, 4);
  write_file(online / "text.png", "<html>not found</html>");
  write_file(online / "cut.png", good.substr(0, good.size() / 2));
  write_file(online / "huge.png", huge);
  write_file(online / "good.png", good);
  // Three unusable answers come before the good one. Unlike a failed request, each only costs its
  // own entry: it leaves the list and the loader goes on.
  PromoAdIds::Iconlist = {entry("text.png", "com.example.text"), entry("cut.png", "com.example.cut"),
                          entry("huge.png", "com.example.huge"), entry("good.png", "com.example.good")};
  add_loader();
  ASSERT_TRUE(run_until([&] { return loader_gone(); }));
  EXPECT_EQ(files_under(data), (std::set<std::string>{"com.example.good#icon.png"}));
  EXPECT_EQ(PromoAdIds::Iconlist, (std::vector<std::string>{entry("good.png", "com.example.good")}));
  EXPECT_TRUE(PromoAdIds::icon_firstload);  // the good picture moved up to the first place
}

// Package ids become file names and parts of store links, so an id that does not follow the rules
// must produce neither. The entries take the normal route through an enciphered game document and
// the reader.
TEST_F(PromoIconsTest, PackageIdsFromACraftedConfigurationNeverLeaveTheDataFolder) {
  start_server();
  write_file(online / "p.png", png_bytes(8, 8, 70));
  // The crafted configuration: the icon entries of an enciphered game document.
  const std::string base = server->url("p.png");
  // Cut at the last dot, these give the ids "..\..\evil", "..", "..%2F..%2Fevil", "com.example..x"
  // and ".hidden", which are refused, and "com.example.ok", which is accepted.
  const std::vector<std::string> crafted = {base + "/..\\..\\evil.png", base + "/...png", base + "/..%2F..%2Fevil.png",
                                            base + "/com.example..x.png", base + "/.hidden.png", base + "/com.example.ok.png"};
  std::string attributes;
  // Adding the index to 'A' names the attributes PakgeA to PakgeF, one for each entry.
  for (size_t i = 0; i < crafted.size(); ++i) attributes += fmt::format(" Pakge{}=\"{}\"", char('A' + i), crafted[i]);
  write_online("game.xml", document("<ADDIDs CheckAdIcon=\"true\"" + attributes + "/>"));
  write_shipped(document(fmt::format("<ADDIDs GO_UR=\"{}\" AO_UR=\"{}\"/>", serve("game.xml"), serve("game.xml"))));
  // Takes back the constructor's value, so that only the reader of this run can set it.
  PromoAdIds::is_ParsingDone = false;
  add_reader();
  add_loader();
  ASSERT_TRUE(run_until([&] { return reader_gone() && loader_gone(); }));
  ASSERT_TRUE(PromoAdIds::is_ParsingDone);
  // Only the valid id was written, inside the data folder; nothing anywhere else.
  EXPECT_EQ(files_under(data), (std::set<std::string>{"com.example.ok#icon.png"}));
  // Looks at the whole test folder, so a file written beside the data folder would show up as an
  // extra name.
  std::set<std::string> outside = files_under(folder);
  EXPECT_EQ(outside, (std::set<std::string>{"data/com.example.ok#icon.png", "online/game.xml", "online/p.png",
                                            "shipped/Data.xml"}));

  struct Case {
    const char* id;
    bool valid;
  };
  // Letters, digits, "_" and "." are accepted; a dot may not stand at either end or next to
  // another one. store_link() must give a link for exactly the ids that pass this check.
  for (const Case& c : {Case{"com.example.game", true}, Case{"a_b.C9", true}, Case{"..", false}, Case{"a/b", false},
                        Case{"a\\b", false}, Case{"a..b", false}, Case{".a", false}, Case{"a.", false}, Case{"", false},
                        Case{"a b", false}, Case{"a%2Fb", false}, Case{"\xc3\xa9t\xc3\xa9", false}}) {
    EXPECT_EQ(promo::is_valid_package_id(c.id), c.valid) << c.id;
    EXPECT_EQ(promo::store_link(engine, c.id).has_value(), c.valid) << c.id;
  }
  EXPECT_EQ(*promo::store_link(engine, "com.example.game"), "market://details?id=com.example.game");
  engine.settings().set("promotion.store_link_prefix", "https://play.google.com/store/apps/details?id=");
  EXPECT_EQ(*promo::store_link(engine, "com.a"), "https://play.google.com/store/apps/details?id=com.a");
  // A prefix setting is used only if it is acceptable: the web store address above is taken, while
  // this script address is ignored in favour of the market link.
  engine.settings().set("promotion.store_link_prefix", "javascript:alert(1)//id=");
  EXPECT_EQ(*promo::store_link(engine, "com.a"), "market://details?id=com.a");
}

// The picture exists and would decode, so only the kind of address can be the reason for the
// refusal. It ends like a failed request, with the same message and nothing cached.
TEST_F(PromoIconsTest, PicturesComeOnlyFromTheWeb) {
  write_file(data / "local.png", png_bytes(8, 8, 1));
  PromoAdIds::Iconlist = {"file://" + (data / "local.png").string() + "/com.example.local.png"};
  add_loader();
  ASSERT_TRUE(run_until([&] { return capture.contains("Icon not find."); }));
  EXPECT_FALSE(fs::exists(data / "com.example.local#icon.png"));
}

// The menu icon and the house ad fetch what the cache lacks: an answer that is no picture
// leaves its list and the next entry takes its place; a good one is shown and kept.
TEST_F(PromoIconsTest, IconAndHouseAdFetchWhatTheCacheLacks) {
  start_server();
  write_file(online / "text.png", "<html>not found</html>");
  write_file(online / "icon.png", png_bytes(8, 8, 40));
  write_file(online / "full.png", png_bytes(16, 9, 30));
  // The first entry of each list answers with text instead of a picture, so both components have
  // to drop it and move on to the second.
  PromoAdIds::Iconlist = {entry("text.png", "com.example.text"), entry("icon.png", "com.example.icon")};
  PromoAdIds::FullInst_list = {entry("text.png", "com.example.text"), entry("full.png", "com.example.full")};
  PromoAdIds::icon_firstload = PromoAdIds::fullinters_firstload = true;  // the first entries are taken first

  PromoIconShower* shower = add_shower(false);
  shower->game_object().set_active(true);
  FullScreen_IntersController* house = add_house_ad();
  house->game_object().set_active(true);
  RawImage* house_picture = house->game_object().get_component<RawImage>();
  // Icon and house ad each do their own fetching, so the wait covers both pictures.
  ASSERT_TRUE(run_until([&] { return picture_of(shower)->enabled() && house_picture->enabled(); }));
  EXPECT_EQ(picture_of(shower)->texture()->width(), 8);
  EXPECT_EQ(house_picture->texture()->width(), 16);
  // The remembered package has to follow the entry that is actually shown; otherwise a click would
  // promote the dropped one.
  EXPECT_EQ(shower->temp_addpackage, "com.example.icon");
  EXPECT_EQ(house->temp_addpackage, "com.example.full");
  EXPECT_EQ(PromoAdIds::Iconlist, (std::vector<std::string>{entry("icon.png", "com.example.icon")}));
  EXPECT_EQ(PromoAdIds::FullInst_list, (std::vector<std::string>{entry("full.png", "com.example.full")}));
  EXPECT_EQ(files_under(data), (std::set<std::string>{"com.example.icon#icon.png", "com.example.full%fulladd.png"}));
}

// A request that fails hides the icon and the house ad; the entry stays for the next run.
TEST_F(PromoIconsTest, APictureThatCannotBeFetchedHidesIconAndHouseAd) {
  start_server();
  PromoAdIds::Iconlist = {entry("missing.png", "com.example.gone")};
  PromoAdIds::FullInst_list = {entry("missing.png", "com.example.gone")};
  PromoAdIds::icon_firstload = PromoAdIds::fullinters_firstload = true;
  PromoIconShower* shower = add_shower(false);
  shower->game_object().set_active(true);
  FullScreen_IntersController* house = add_house_ad();
  house->game_object().set_active(true);
  // Both start active and hide themselves once their request has failed.
  ASSERT_TRUE(run_until([&] { return !shower->game_object().active_self() && !house->game_object().active_self(); }));
  // The entry survives a failed request, while an answer that does not decode removes it.
  EXPECT_EQ(PromoAdIds::Iconlist.size(), 1u);
  EXPECT_EQ(PromoAdIds::FullInst_list.size(), 1u);
  EXPECT_TRUE(files_under(data).empty());
}

// The waiting time is game time: it stands still during a pause and counts only frames with the
// time scale at 1.
TEST_F(PromoIconsTest, ClosingTheIconHidesItForTenSecondsOfGameTime) {
  start_server();
  write_file(online / "a.png", png_bytes(8, 8, 10));
  PromoAdIds::Iconlist = {entry("a.png", "com.example.alpha")};
  add_loader();
  ASSERT_TRUE(run_until([&] { return loader_gone(); }));
  PromoIconShower* shower = add_shower();
  shower->game_object().set_active(true);
  ASSERT_TRUE(run_until([&] { return picture_of(shower)->enabled(); }));

  shower->on_Icon_Click();
  EXPECT_EQ(engine.app().last_opened_url(), "market://details?id=com.example.alpha");

  shower->OnCrossbtn();
  EXPECT_FALSE(shower->game_object().active_self());
  engine.time().time_scale = 0;  // paused: the ten seconds do not run
  // Twelve seconds' worth of frames would be more than enough if the pause were ignored.
  run_game_seconds(12);
  EXPECT_FALSE(shower->game_object().active_self());
  engine.time().time_scale = 1;
  // 9.5 seconds are just short of the ten, and the 0.6 that follow bring the total to 10.1, so the
  // return is pinned down from both sides.
  run_game_seconds(9.5);
  EXPECT_FALSE(shower->game_object().active_self());
  run_game_seconds(0.6);
  EXPECT_TRUE(shower->game_object().active_self());
  EXPECT_TRUE(run_until([&] { return picture_of(shower)->enabled(); }));  // picked anew
}

TEST_F(PromoIconsTest, TheNextIconIsDrawnUntilItDiffers) {
  PromoIconShower* shower = add_shower();
  PromoAdIds::Iconlist = {"http://127.0.0.1:9/x/com.example.one.png"};
  // The only entry is already the current one, so no draw can differ. The search gives up after
  // five draws, keeps the entry and still fills in its package id.
  shower->tempChild_iconurl = PromoAdIds::Iconlist[0];
  shower->loadnextimage();
  EXPECT_EQ(shower->last_draw_count(), 5);
  EXPECT_EQ(shower->tempChild_iconurl, PromoAdIds::Iconlist[0]);
  EXPECT_EQ(shower->tempChild_addpackage, "com.example.one");

  PromoAdIds::Iconlist = {"http://h/x/com.a.png", "http://h/x/com.b.png", "http://h/x/com.c.png"};
  for (int i = 0; i < 20; ++i) {
    const std::string before = shower->tempChild_iconurl;
    shower->loadnextimage();
    // With three entries a draw can repeat the current one several times in a row. An unchanged
    // icon is therefore accepted, but only when all five draws were used up.
    EXPECT_TRUE(shower->tempChild_iconurl != before || shower->last_draw_count() == 5);
  }
}

TEST_F(PromoIconsTest, PromotionsOffHideTheIconAtOnce) {
  // The list and the first-load flag are in place, so the switched-off promotions are the only
  // reason left for hiding.
  PromoAdIds::Iconlist = {"http://h/x/com.a.png"};
  PromoAdIds::icon_firstload = true;
  PromoAdIds::Ads_Purchase = true;
  PromoIconShower* shower = add_shower();
  shower->game_object().set_active(true);
  // No frame has run since the activation: the icon hides itself while it is being switched on, so
  // it never reaches the screen.
  EXPECT_FALSE(shower->game_object().active_self());
  // Nor is there anything to show before the configuration is read.
  PromoAdIds::Ads_Purchase = false;
  PromoAdIds::is_ParsingDone = false;
  shower->game_object().set_active(true);
  EXPECT_FALSE(shower->game_object().active_self());
}

}  // namespace
}  // namespace offroad::test
