/*
 * The keys are worked out when Travel asks, not when travelTo is called, because both the Esc
 * count and the menu row depend on the place told by then.
 */
#include "host/core/travel/travel_to.h"

#include "catalogue/commands.h"

namespace host {

void travelTo(Travel& travel, const catalogue::Destination& destination) {
  travel.startFrom([destination](const formats::ReaderPlace& from) {
    std::vector<platform::KeyStroke> keys = keysBackToMenu(from);
    const std::vector<platform::KeyStroke> way =
        catalogue::keyStrokes(catalogue::keyPath(destination, menuRowAfterEsc(from)));
    keys.insert(keys.end(), way.begin(), way.end());
    return keys;
  });
}

}  // namespace host
