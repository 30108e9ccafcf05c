#pragma once
// The ad-order table: two comma lists from the remote configuration, kept as numbered
// entries. List 0 holds the ad plan codes (one per performance band), list 1 the
// frame-rate thresholds of the bands.
#include <cstdint>
#include <string>
#include <vector>

namespace offroad {

struct AdOrderData {
  AdOrderData(std::int32_t order, std::string name, std::int32_t number)
      : AdOrder(order), AdOrderName(std::move(name)), AdNumber(number) {}

  std::int32_t AdOrder;     // 0 = ad plan codes, 1 = frame-rate thresholds
  std::string AdOrderName;  // one item of the comma list
  std::int32_t AdNumber;    // the item's position in its list, from 0
};

class AdOrderList {
 public:
  std::vector<AdOrderData> ad_list;  // in insertion order

  void add_Addata(std::int32_t order, std::string name, std::int32_t number) {
    ad_list.emplace_back(order, std::move(name), number);
  }
};

class AdOrderHandler {
 public:
  AdOrderList instance;

  void add_data(std::int32_t order, std::string name, std::int32_t number) {
    instance.add_Addata(order, std::move(name), number);
  }
};

}  // namespace offroad
