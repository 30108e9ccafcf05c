/*
 * Works through up to three enciphered documents, one after the other, and turns them into
 * ad-order lists, promotion lists and switches in PromoAdIds. Each text is deciphered, then goes
 * through Parsing_Xml(), getAdValues() and read_record(); parsing_done() looks at type_xml and the
 * network and either starts the next download or ends the run. type_xml is thus both the stage
 * counter and the key to which attributes count. awake() has to come before start(), which already
 * uses the pass phrase and limits. PromoIconLoader watches instance and is_ParsingDone to learn
 * that the run is over.
 */
#include "remoteconfig/promo_config_reader.h"

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/net/web_client.h"
#include "remoteconfig/promo_ad_ids.h"
#include "remoteconfig/promo_entry.h"
#include "remoteconfig/string_cipher.h"

namespace offroad {
namespace {

constexpr std::string_view default_ad_plan = "all,all,all,fs,no";
constexpr std::string_view default_fps_thresholds = "6,16,22,26,30";

// An empty item keeps its place, because add_adorderHandler() numbers the items by position:
// "a,,b" gives "a", "" and "b", "a," gives "a" and "", and an empty text gives one empty item.
std::vector<std::string> split_commas(const std::string& text) {
  std::vector<std::string> items;
  std::size_t begin = 0;
  while (true) {
    std::size_t comma = text.find(',', begin);
    items.push_back(text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
    if (comma == std::string::npos) return items;
    begin = comma + 1;
  }
}

bool contains_any(std::string_view text, std::string_view letters) {
  return text.find_first_of(letters) != std::string_view::npos;
}

std::string read_document_file(const std::string& path, std::size_t max_bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Could not find file \"" + path + "\"");
  std::string text;
  std::array<char, 64 * 1024> chunk;
  while (in) {
    in.read(chunk.data(), chunk.size());
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    // Testing after each 64 KiB piece keeps an oversized file from being loaded whole: at most one
    // piece beyond max_bytes is held when it is refused.
    if (text.size() > max_bytes) {
      throw std::runtime_error(fmt::format("\"{}\" is larger than {} bytes", path, max_bytes));
    }
  }
  // Reaching the end of the file also leaves the stream in a failed state; bad() tells a real read
  // error from that.
  if (in.bad()) throw std::runtime_error("Could not read file \"" + path + "\"");
  return text;
}

}  // namespace

void PromoConfigReader::awake() {
  instance = this;
  engine().dont_destroy_on_load(game_object());
  read_settings();
}

void PromoConfigReader::read_settings() {
  const Settings& settings = engine().settings();
  // A pass phrase already set on the component wins; the setting only fills an empty one.
  if (encryption_password.empty()) encryption_password = settings.get_string("remoteconfig.pass_phrase");
  if (encryption_password.empty()) {
    log_warning("Remote configuration: no pass phrase is set (setting remoteconfig.pass_phrase)");
  }
  account_url_setting_ = settings.get_string("remoteconfig.account_url");
  game_url_setting_ = settings.get_string("remoteconfig.game_url");
  double timeout = settings.get<double>("remoteconfig.request_timeout_seconds", 15.0);
  // Zero or a negative number keeps the 15 s default; 2.5 becomes 2500 ms.
  if (timeout > 0) request_timeout_ = std::chrono::milliseconds(static_cast<long long>(timeout * 1000));
  long long max_bytes = settings.get<long long>("remoteconfig.max_document_bytes", 1024 * 1024);
  if (max_bytes > 0) max_document_bytes_ = static_cast<std::size_t>(max_bytes);
}

WebRequestOptions PromoConfigReader::request_options() const {
  WebRequestOptions options;
  options.timeout = request_timeout_;
  // Connecting is part of the request, so it is not given longer than the whole.
  options.connect_timeout = std::min(request_timeout_, options.connect_timeout);
  options.max_bytes = max_document_bytes_;
  return options;
}

void PromoConfigReader::start() {
  is_Available_adscallerobj = false;
  PromoAdIds::icon_linkKey = "#icon";
  PromoAdIds::fullinters_linkKey = "%fulladd";
  type_xml = XMLType::local;
  xmlpath = engine().app().shipped_data_path.string() + "/Data.xml";
  time_MainLoading = 20;
  try {
    if (engine().app().platform == "Android") {
      // There the shipped folder lies inside the application package: only a web request
      // can read it.
      start_sequence(get_onlineXmlPath(xmlpath));
    } else {
      get_localXmlPath(xmlpath);
    }
  } catch (const std::exception& e) {
    log(std::string("ex-") + e.what());
  }
}

// The location is taken by value so that the coroutine frame holds its own copy; parsing_done()
// passes Account_UR and Game_UR, which a later record may overwrite.
Sequence PromoConfigReader::get_onlineXmlPath(std::string xml_path) {
  xmlpath = xml_path;
  if (xmlpath.empty()) {
    log("GG >> xml path is null");
    co_return;
  }
  // Only the shipped document may be a local file (where the shipped folder is reachable only
  // as a location); the documents it names come from outside and must be http(s).
  WebRequestOptions options = request_options();
  options.allow_local_files = xmlpath == engine().app().shipped_data_path.string() + "/Data.xml";
  std::shared_ptr<WebRequest> request = web_client_of(engine()).get(xmlpath, options);
  // Named, not a temporary inside co_await: g++ 12 destroys a capturing lambda temporary
  // of a co_await expression twice (the request would be released too early).
  auto response_arrived = wait_until([request] { return request->is_done(); });
  co_await response_arrived;
  if (request->is_error()) {
    log("GG >> filenotfound");
    // Destroying the object is what ends PromoIconLoader's wait here, as this path does not set
    // is_ParsingDone.
    engine().destroy(&game_object());
    co_return;
  }
  // A document that does not decipher becomes "", which does not parse: the failure ends
  // this sequence and the run stays at this stage.
  Parsing_Xml(StringCipher::Decrypt(request->text(), encryption_password));
}

void PromoConfigReader::get_localXmlPath(const std::string& xml_path) {
  std::string text = read_document_file(xml_path, max_document_bytes_);
  Parsing_Xml(StringCipher::Decrypt(text, encryption_password));
}

void PromoConfigReader::Parsing_Xml(const std::string& xmldata) {
  // type_xml must already name this document's stage, since the steps after the parse branch on
  // it.
  xmlObj = parse_xml(xmldata, XmlLimits{max_document_bytes_});
  getAdValues();
}

void PromoConfigReader::getAdValues() {
  for (const XmlElement& record : xmlObj.children("ADDIDs")) read_record(record);
  if (type_xml == XMLType::local) {
    // Applied after the records, so the settings win over the shipped URLs. The account stage
    // leaves both fields alone, so a replaced Game_UR still holds when the third document is
    // requested.
    if (!account_url_setting_.empty()) Account_UR = account_url_setting_;
    if (!game_url_setting_.empty()) Game_UR = game_url_setting_;
  }
  parsing_done();
}

void PromoConfigReader::read_record(const XmlElement& record) {
  if (type_xml == XMLType::local || type_xml == XMLType::Global) {
    Game_UR = record.attribute_or("GO_UR", "");
    Account_UR = record.attribute_or("AO_UR", "");
    // Inster_AdOrder serves both lists in turn and ends up holding the thresholds. The account
    // stage skips this block, so the shipped lists stay until the game document replaces them,
    // with the defaults where it lacks an attribute.
    Inster_AdOrder = record.attribute_or("ADPF_AdOrder", default_ad_plan);
    add_adorderHandler(0, Inster_AdOrder);
    Inster_AdOrder = record.attribute_or("FPS_AdOrder", default_fps_thresholds);
    add_adorderHandler(1, Inster_AdOrder);
  }

  // Every stage replaces every entry ("" when absent).
  Fullscreen_AdA = record.attribute_or("FULAdA", "");
  Fullscreen_AdB = record.attribute_or("FULAdB", "");
  Fullscreen_AdC = record.attribute_or("FULAdC", "");
  Fullscreen_AdD = record.attribute_or("FULAdD", "");
  Fullscreen_AdE = record.attribute_or("FULAdE", "");
  Fullscreen_AdF = record.attribute_or("FULAdF", "");
  ICON_AdA = record.attribute_or("PakgeA", "");
  ICON_AdB = record.attribute_or("PakgeB", "");
  ICON_AdC = record.attribute_or("PakgeC", "");
  ICON_AdD = record.attribute_or("PakgeD", "");
  ICON_AdE = record.attribute_or("PakgeE", "");
  ICON_AdF = record.attribute_or("PakgeF", "");
  ICON_AdG = record.attribute_or("PakgeG", "");
  ICON_AdH = record.attribute_or("PakgeH", "");
  ICON_AdI = record.attribute_or("PakgeI", "");
  ICON_AdJ = record.attribute_or("PakgeJ", "");

  // The switch's value is searched for letters, not parsed: "True", "yes it is" and
  // "not all" all contain a "t".
  std::optional<std::string_view> check = record.attribute("CheckAdIcon");
  // Without the attribute, the switch and the lists stay as an earlier stage or record left them.
  if (!check) return;
  switch (type_xml) {
    case XMLType::local:
      // The shipped document can only switch promotion off, whatever the attribute says.
      PromoAdIds::checkAdIcon = false;
      break;
    case XMLType::Acount:
      // This stage can only switch promotion on: "false" has no "t" and changes nothing. The lists
      // are built from the entry fields, so those have to be assigned first.
      if (contains_any(*check, "tT")) {
        PromoAdIds::checkAdIcon = true;
        add_icon_inList();
      }
      break;
    case XMLType::Global:
      // The order of the tests decides mixed values: "not" counts as on because its "t" is looked
      // for first, "no" switches off, and "false" has neither letter and keeps what was decided
      // before.
      if (contains_any(*check, "tT")) {
        PromoAdIds::checkAdIcon = true;
        add_icon_inList();
      } else if (contains_any(*check, "nN")) {
        PromoAdIds::Iconlist.clear();
        PromoAdIds::checkAdIcon = false;
      }
      break;
  }
}

void PromoConfigReader::add_adorderHandler(int order, const std::string& text) {
  auto& list = PromoAdIds::adorderhandler.instance.ad_list;
  // Removing the old entries of this order first lets a later stage replace the list instead of
  // adding to it. For order 1, the default "6,16,22,26,30" then gives five entries, from "6" at
  // position 0 to "30" at position 4.
  std::erase_if(list, [order](const AdOrderData& entry) { return entry.AdOrder == order; });
  std::vector<std::string> items = split_commas(text);
  for (std::size_t k = 0; k < items.size(); ++k) {
    PromoAdIds::adorderhandler.add_data(order, std::move(items[k]), static_cast<int>(k));
  }
}

void PromoConfigReader::add_icon_inList() {
  PromoAdIds::Iconlist.clear();
  PromoAdIds::FullInst_list.clear();
  auto keep_if_not_installed = [this](const std::string& entry, std::vector<std::string>& list) {
    // An empty package id would name no app and no cache file: such entries are left out
    // like those without one.
    std::optional<std::string> package = offroad::Get_package(entry, ".");
    if (package && !package->empty() && !isapppresent(*package)) list.push_back(entry);
  };
  // The order A to J is kept, because the loader fetches in list order and the icon relies on
  // entry 0 while the rest are not cached. Empty fields drop out, having no "/".
  for (const std::string* entry : {&ICON_AdA, &ICON_AdB, &ICON_AdC, &ICON_AdD, &ICON_AdE, &ICON_AdF,
                                   &ICON_AdG, &ICON_AdH, &ICON_AdI, &ICON_AdJ}) {
    keep_if_not_installed(*entry, PromoAdIds::Iconlist);
  }
  for (const std::string* entry : {&Fullscreen_AdA, &Fullscreen_AdB, &Fullscreen_AdC, &Fullscreen_AdD,
                                   &Fullscreen_AdE, &Fullscreen_AdF}) {
    keep_if_not_installed(*entry, PromoAdIds::FullInst_list);
  }
}

void PromoConfigReader::parsing_done() {
  try {
    bool net = isNetConnected();
    if (net && type_xml == XMLType::local) {
      // The stage moves on before the request starts, since read_record() goes by type_xml when
      // the document arrives.
      type_xml = XMLType::Acount;
      log("GG >> localcomplete");
      start_sequence(get_onlineXmlPath(Account_UR));
    } else if (net && type_xml == XMLType::Acount) {
      type_xml = XMLType::Global;
      log("GG >> Accountcomplete");
      start_sequence(get_onlineXmlPath(Game_UR));
    } else if (!net && type_xml == XMLType::local) {
      PromoAdIds::is_ParsingDone = false;
      time_MainLoading = 2;
      engine().destroy(&game_object());
    } else if (net && type_xml == XMLType::Global) {
      // Set before the object goes, so that whoever waits for the end of the run finds the result
      // in place.
      PromoAdIds::is_ParsingDone = true;
      time_MainLoading = 5;
      if (!is_Available_adscallerobj) {
        is_Available_adscallerobj = true;
        log("GG >> globalcomplete");
        if (PromoAdIds::checkAdIcon || !PromoAdIds::Ads_Purchase) log("adiconloader");
      }
      engine().destroy(&game_object());
    } else {
      // The network went away during the account or game stage.
      PromoAdIds::is_ParsingDone = false;
      engine().destroy(&game_object());
    }
  } catch (const std::exception& e) {
    log(std::string("ex-") + e.what());
  }
}

bool PromoConfigReader::isNetConnected() const {
  NetworkReachability reachability = engine().app().internet_reachability();
  return reachability == NetworkReachability::ReachableViaLocalAreaNetwork ||
         reachability == NetworkReachability::ReachableViaCarrierDataNetwork;
}

bool PromoConfigReader::isapppresent(const std::string& app_packagename) const {
  try {
    return engine().app().is_package_installed(app_packagename);
  } catch (...) {
    return false;
  }
}

// The offroad:: qualifier is needed: the bare name would find this member and call itself without
// end.
std::optional<std::string> PromoConfigReader::Get_package(std::string_view getstring, std::string_view endkey) {
  return offroad::Get_package(getstring, endkey);
}

std::optional<std::string> PromoConfigReader::Get_link(std::string_view getstring) {
  return offroad::Get_link(getstring);
}

}  // namespace offroad
