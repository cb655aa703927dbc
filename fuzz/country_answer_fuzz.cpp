// Fuzz target: arbitrary bytes as the country lookup's answer, and the notice's decision on it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.hpp"
#include "services/geo_country.hpp"

namespace {
struct Quiet {
    Quiet() { nf::Debug::SetStderrEnabled(false); }
} quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (auto a = nf::GeoCountry::ParseAnswer(text, &why))
        (void)nf::NoticeContactAdmin::ShouldShow(a->success, a->countryCode, "VN, CN,US");
    (void)nf::NoticeContactAdmin::ShouldShow(true, text, text);
    return 0;
}
