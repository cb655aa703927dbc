/*
 * Gathers the demo's and the showcase's component registration into one call and gives the
 * showcase's advert hook its action.
 */
#include "examples/examples.hpp"

#include "examples/showcase.hpp"
#include "platform/placeholder_advert.hpp"

namespace nf {
void RegisterDemoComponents();
}  // namespace nf

namespace nf::examples {

void RegisterExampleComponents() {
    RegisterDemoComponents();
    RegisterShowcaseComponents();
    SetShowcaseAdvertAction([] { ads::WatchShowcaseAdvert(5.0f); });
}

}  // namespace nf::examples
