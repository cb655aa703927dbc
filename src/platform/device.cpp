/*
 * Supplies the device id, application id, profile and quit request, each held in process-wide
 * state without locks. The device id comes from memory, then from its file, and is generated when
 * neither gives a valid one. Quit keeps a flag and numbered callbacks, and the flag stays set
 * until the test reset.
 */
#include "platform/device.hpp"
#include "engine/core/process_state.hpp"

#include <cctype>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/files.hpp"

namespace nf::platform {

// Accepts the 8-4-4-4-12 layout, so the dashes sit at 8, 13, 18 and 23. Upper-case hex is refused,
// matching what NewUuidV4 writes.
bool IsUuidV4(std::string_view t) {
    if (t.size() != 36) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    // Character 14 is the version digit. Character 19 carries the variant, whose top bits are 10,
    // which leaves 8, 9, a or b.
    return t[14] == '4' && (t[19] == '8' || t[19] == '9' || t[19] == 'a' || t[19] == 'b');
}

std::string NewUuidV4() {
    std::random_device rd;
    unsigned char b[16];
    for (int i = 0; i < 16; i += 4) {
        unsigned v = rd();
        for (int k = 0; k < 4; ++k) b[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    // The masks force the version and variant bits and keep the rest random: 0xab becomes 0x4b
    // here, and 0xff becomes 0xbf in the next line.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[b[i] >> 4];
        out += hex[b[i] & 15];
    }
    return out;
}

std::string DeviceId() {
    static std::string cachedFor, cached;
    auto file = files::PersistentDataPath() / "device_id";
    // The cache is tied to the path, so a changed data folder is read again instead of returning
    // the other folder's id.
    if (!cached.empty() && cachedFor == file.string()) return cached;
    std::string id;
    if (auto text = files::ReadFileText(file)) {
        // The file is written with a newline, which would make 37 characters and fail the check,
        // so trailing blanks are cut first.
        std::string_view t = *text;
        while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ')) t.remove_suffix(1);
        if (IsUuidV4(t)) id = std::string(t);
        else Debug::LogWarning("device id: " + file.string() + " is damaged; making a new id");
    }
    if (id.empty()) {
        id = NewUuidV4();
        if (!files::WriteFileAtomic(file, id + "\n"))
            Debug::LogWarning("device id: cannot keep the id in " + file.string() + "; it holds for this session only");
    }
    // Cached even when the write failed, so later calls return the same id.
    cachedFor = file.string();
    cached = id;
    return id;
}

namespace {
std::string& appId() {
    static std::string id = "com.notefall.game";
    return id;
}
Profile g_profile = Profile::Desktop;

struct QuitState {
    bool requested = false;
    std::vector<std::pair<int, std::function<void()>>> callbacks;
    int nextId = 1;
};
QuitState& quit() {
    static QuitState q;
    return q;
}
}  // namespace

std::string ApplicationId() { return appId(); }
void SetApplicationId(std::string id) { appId() = std::move(id); }

Profile CurrentProfile() { return g_profile; }
void SetProfile(Profile profile) { g_profile = profile; }
std::optional<Profile> ParseProfile(std::string_view text) {
    if (text == "device") return Profile::Device;
    if (text == "desktop") return Profile::Desktop;
    return std::nullopt;
}

void Quit::Request() {
    auto& q = quit();
    if (q.requested) return;
    // Set before the callbacks run, so a callback that calls Request again returns early instead
    // of recursing.
    q.requested = true;
    // Iterating a copy lets callbacks add or remove entries freely. Such changes do not affect
    // this round: one removed midway is still called.
    auto callbacks = q.callbacks;
    for (auto& [id, cb] : callbacks)
        if (cb) cb();
}
bool Quit::Requested() { return quit().requested; }
int Quit::OnRequest(std::function<void()> callback) {
    auto& q = quit();
    int id = q.nextId++;
    q.callbacks.emplace_back(id, std::move(callback));
    return id;
}
void Quit::RemoveOnRequest(int id) {
    std::erase_if(quit().callbacks, [id](const auto& p) { return p.first == id; });
}
void Quit::ResetForTests() {
    quit().requested = false;
    quit().callbacks.clear();
}

NF_REGISTER_RESET("platform.quit", [] { Quit::ResetForTests(); });

}  // namespace nf::platform
