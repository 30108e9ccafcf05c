#pragma once
// Reads the remote configuration at launch, in up to three stages: the document shipped
// with the game (shipped data folder + "/Data.xml"), then the account document and the game
// document, fetched from the URLs the earlier documents name. Each document is enciphered
// (StringCipher); what it says lands in PromoAdIds and in this component's fields. The
// reader keeps its object across scene loads while it works and destroys it when the run
// is over.
//
// Settings (assets/settings.json):
//   remoteconfig.pass_phrase              the documents' pass phrase (never logged)
//   remoteconfig.account_url / game_url   when not empty, replace the stage URLs the
//                                         shipped document names (for local testing)
//   remoteconfig.request_timeout_seconds  limit for each fetch (15)
//   remoteconfig.max_document_bytes       larger documents are refused (1048576)
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/core.h"
#include "platform/net/web_request.h"
#include "platform/xml/xml.h"

namespace offroad {

// Stage of the document being read.
enum class XMLType { local = 0, Acount = 1, Global = 2 };

class PromoConfigReader : public Component {
 public:
  static inline Handle<PromoConfigReader> instance;

  std::string xmlpath;              // path or URL of the document being read
  std::string encryption_password;  // the pass phrase, from the settings
  XMLType type_xml = XMLType::local;
  XmlElement xmlObj;                // root element of the last parsed document
  bool is_Available_adscallerobj = false;
  std::string Fullscreen_AdA, Fullscreen_AdB, Fullscreen_AdC, Fullscreen_AdD, Fullscreen_AdE,
      Fullscreen_AdF;
  std::string ICON_AdA, ICON_AdB, ICON_AdC, ICON_AdD, ICON_AdE, ICON_AdF, ICON_AdG, ICON_AdH,
      ICON_AdI, ICON_AdJ;
  std::string Game_UR;     // URL of the game document
  std::string Account_UR;  // URL of the account document
  std::string Inster_AdOrder;
  float time_MainLoading = 20;

  void awake() override;
  void start() override;

  // Fetches, deciphers and parses a document (a delayed sequence).
  Sequence get_onlineXmlPath(std::string xml_path);
  // Reads, deciphers and parses a local document at once.
  void get_localXmlPath(const std::string& xml_path);
  void Parsing_Xml(const std::string& xmldata);
  void getAdValues();
  // Replaces ad-order list `order` with the comma items of `text`.
  void add_adorderHandler(int order, const std::string& text);
  // Rebuilds PromoAdIds::Iconlist and FullInst_list from the entries read.
  void add_icon_inList();
  // Moves to the next stage or ends the run.
  void parsing_done();
  bool isNetConnected() const;
  // Whether the promoted app is installed (the application's package query; every failure
  // counts as "not installed", and on desktop no Android package ever is).
  bool isapppresent(const std::string& app_packagename) const;

  static std::optional<std::string> Get_package(std::string_view getstring, std::string_view endkey);
  static std::optional<std::string> Get_link(std::string_view getstring);

 private:
  void read_settings();
  void read_record(const XmlElement& record);
  WebRequestOptions request_options() const;

  std::string account_url_setting_;
  std::string game_url_setting_;
  std::chrono::milliseconds request_timeout_{15000};
  std::size_t max_document_bytes_ = 1024 * 1024;
};

}  // namespace offroad
