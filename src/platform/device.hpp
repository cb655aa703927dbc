#pragma once
// Device identity and run-wide platform facts.
//
// - DeviceId(): a UUID v4 (lower case, 36 characters) kept in "<data folder>/device_id".
//   Created once, on first use; a missing or damaged file gets a new id. When the file cannot
//   be written the id still holds for the session (and a warning is logged).
// - ApplicationId(): the application identifier (a setting; "com.notefall.game" unless set).
// - Profile: Device (phone-like: haptics, store prompt expected) or Desktop.
// - Quit: a request flag plus callbacks (the frame loop ends the run when it sees it).
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nf::platform {

std::string DeviceId();
bool IsUuidV4(std::string_view text);
std::string NewUuidV4();

std::string ApplicationId();
void SetApplicationId(std::string id);

enum class Profile { Device, Desktop };
Profile CurrentProfile();
void SetProfile(Profile profile);
std::optional<Profile> ParseProfile(std::string_view text);  // "device" / "desktop"

class Quit {
public:
    static void Request();             // sets the flag; callbacks run on the first request only
    static bool Requested();
    static int OnRequest(std::function<void()> callback);
    static void RemoveOnRequest(int id);
    static void ResetForTests();
};

}  // namespace nf::platform
