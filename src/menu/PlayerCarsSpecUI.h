#pragma once
// The row of stats panels, one per showroom vehicle in catalogue order; the
// showroom's paging buttons page it too. It opens on the saved selection, while the
// showroom itself opens on vehicle 0.
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class PlayerCarsSpecUI : public Component {
 public:
  std::vector<Handle<GameObject>> List;
  int carIndex = 0;

  void start() override;
  // Keeps the shown panel's price line true: "OWNED" once the vehicle is bought or awarded,
  // "ON TRIAL" while it is lent for one drive, its price (or "FREE") otherwise.
  void update() override;
  void PositiveCarIndex();
  void PositiveCarIndex(int Index);
  void NegativeCarIndex();
  // The button form: no argument pages forward, a number shows that panel.
  void PositiveCarIndexButton(const std::string& index);

 private:
  void show(int index, bool active);
  void refresh_price(int index);
  int count() const { return static_cast<int>(List.size()); }
};

}  // namespace offroad
