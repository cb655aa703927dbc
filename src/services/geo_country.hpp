#pragma once
// The device's country, asked of an IP-geolocation service (ServiceSettings::GeoCountryUrl():
// https unless the address is this machine). Used only by the contact-administrator notice.
//
//   owner->StartCoroutine(GeoCountry::GetCurrentGeoCountry([](bool ok, std::optional<std::string> code) {...}));
//
// Outcomes (the callback runs at most once):
//   ISCLLAPI <= 0                        no request, no callback
//   no address, a plain-http address     logged; (false, "")
//   no answer, HTTP error status         the error text logged; (false, "")
//   answer not JSON, not an object, or over kMaxAnswerBytes   logged; no callback
//   a JSON object                        (status == "success", countryCode text or nullopt)
// No retry; the time limit is the web layer's (timeoutSeconds).
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"

namespace nf {

class GeoCountry {
public:
    using Callback = std::function<void(bool success, std::optional<std::string> countryCode)>;
    static constexpr size_t kMaxAnswerBytes = 16 * 1024;
    static inline double timeoutSeconds = 30.0;

    static Coroutine GetCurrentGeoCountry(Callback callback);
    // The answer's reading (steps 4 of the lookup): nullopt when the text is no JSON object.
    struct Answer {
        bool success = false;
        std::optional<std::string> countryCode;
    };
    static std::optional<Answer> ParseAnswer(const std::string& body, std::string* why = nullptr);
};

// The contact-administrator notice: shows `bg` when the country lookup answers one of the
// comma-separated codes of COUNTRYNCA exactly (no trimming: " CN" is not "CN").
class NoticeContactAdmin : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "NoticeContactAdmin";
    Handle<SceneObject> bg;

    // The decision on a lookup's answer.
    static bool ShouldShow(bool ok, const std::optional<std::string>& code, const std::string& countries);
    void OnCountry(bool ok, const std::optional<std::string>& code);

    static void VisitFields(FieldVisitor& v, NoticeContactAdmin& c) { v.field("bg", c.bg); }

protected:
    void Start() override;
};

}  // namespace nf
