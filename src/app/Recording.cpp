#include "app/Recording.h"

#include "app/InputScript.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/StoredSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace arena {
namespace {

constexpr int kFormat = 1;
constexpr const char *kFormatKey = "dummyArenaRecording";

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void *p, size_t n) {
        const auto *b = static_cast<const unsigned char *>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Text(std::string_view s) {
        Bytes(s.data(), s.size());
        Bytes("", 1);  // "ab"+"c" and "a"+"bc" hash apart
    }
    void Float(float f) {
        if (f == 0.0f) f = 0.0f;  // -0 and +0 are one state
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Vec(const Vector3 &v) { Float(v.x), Float(v.y), Float(v.z); }
    std::string Hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
        return text;
    }
};

bool HashFile(const std::filesystem::path &file, Fnv &fnv) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        fnv.Bytes(buffer, static_cast<size_t>(in.gcount()));
    }
    return true;
}

const char *InputName(InputSource::Event::Kind k) {
    using K = InputSource::Event::Kind;
    switch (k) {
        case K::ScreenSize: return "size";
        case K::Down: return "down";
        case K::Move: return "move";
        case K::Up: return "up";
        case K::Cancel: return "cancel";
        case K::Key: return "key";
        case K::Axis: return "axis";
    }
    return "?";
}

nlohmann::json ValueJson(const Value &v) {
    if (const bool *b = std::get_if<bool>(&v)) return *b;
    if (const int *i = std::get_if<int>(&v)) return *i;
    if (const float *f = std::get_if<float>(&v)) return static_cast<double>(*f);
    if (const std::string *s = std::get_if<std::string>(&v)) return *s;
    if (const Vector3 *p = std::get_if<Vector3>(&v)) return {p->x, p->y, p->z};
    return nullptr;  // scripts cannot pass objects, so a recording never holds one
}

nlohmann::json ActJson(const RecordedAct &a) {
    using K = RecordedAct::Kind;
    switch (a.kind) {
        case K::Click: return {"click", a.text};
        case K::FocusLost: return nlohmann::json::array({"focusLost"});
        case K::Select: return {"select", a.text};
        case K::Call: {
            nlohmann::json args = nlohmann::json::array();
            for (const Value &v : a.args) args.push_back(ValueJson(v));
            return {"call", a.text, std::move(args), a.on};
        }
        case K::Input: break;
    }
    const InputSource::Event &e = a.input;
    using E = InputSource::Event::Kind;
    switch (e.kind) {
        case E::ScreenSize: return {"size", e.id, e.extra};
        case E::Cancel: return {"cancel", e.id};
        case E::Key: return {"key", e.id, e.extra};
        case E::Axis: return {"axis", e.axis, static_cast<double>(e.x)};
        default: return {InputName(e.kind), e.id, static_cast<double>(e.x), static_cast<double>(e.y)};
    }
}

bool IntAt(const nlohmann::json &j, size_t i, int &out) {
    if (i >= j.size() || !j[i].is_number_integer()) return false;
    const long long v = j[i].get<long long>();
    if (v < -(1ll << 31) || v >= (1ll << 31)) return false;
    out = static_cast<int>(v);
    return true;
}

bool FloatAt(const nlohmann::json &j, size_t i, float &out) {
    if (i >= j.size() || !j[i].is_number()) return false;
    out = static_cast<float>(j[i].get<double>());
    return true;
}

bool TextAt(const nlohmann::json &j, size_t i, std::string &out) {
    if (i >= j.size() || !j[i].is_string()) return false;
    out = j[i].get<std::string>();
    return true;
}

bool ParseAct(const nlohmann::json &j, RecordedAct &a) {
    std::string kind;
    if (!j.is_array() || !TextAt(j, 0, kind)) return false;
    using E = InputSource::Event::Kind;
    InputSource::Event &e = a.input;
    if (kind == "click" || kind == "select") {
        a.kind = kind == "click" ? RecordedAct::Kind::Click : RecordedAct::Kind::Select;
        return TextAt(j, 1, a.text);
    }
    if (kind == "focusLost") return a.kind = RecordedAct::Kind::FocusLost, true;
    if (kind == "call") {
        a.kind = RecordedAct::Kind::Call;
        if (!TextAt(j, 1, a.text) || j.size() < 4 || !j[2].is_array() || !TextAt(j, 3, a.on)) return false;
        for (const auto &v : j[2]) {
            Value value;
            if (!ValueFromJson(v, value)) return false;
            a.args.push_back(std::move(value));
        }
        return true;
    }
    a.kind = RecordedAct::Kind::Input;
    if (kind == "size") return e.kind = E::ScreenSize, IntAt(j, 1, e.id) && IntAt(j, 2, e.extra);
    if (kind == "cancel") return e.kind = E::Cancel, IntAt(j, 1, e.id);
    if (kind == "key") return e.kind = E::Key, IntAt(j, 1, e.id) && IntAt(j, 2, e.extra);
    if (kind == "axis") return e.kind = E::Axis, TextAt(j, 1, e.axis) && FloatAt(j, 2, e.x);
    for (E k : {E::Down, E::Move, E::Up})
        if (kind == InputName(k)) return e.kind = k, IntAt(j, 1, e.id) && FloatAt(j, 2, e.x) && FloatAt(j, 3, e.y);
    return false;
}

bool ParseHeader(const nlohmann::json &j, RecordingHeader &h, std::string &error) {
    if (!j.is_object() || !j.contains(kFormatKey)) return error = "not a recording of this game", false;
    if (j[kFormatKey] != kFormat) return error = "a recording of another format (" + j[kFormatKey].dump() + ", this build reads " + std::to_string(kFormat) + ")", false;
    try {
        h.seed = j.at("seed").get<std::uint32_t>();
        h.scene = j.at("scene").get<std::string>();
        h.testMode = j.at("testMode").get<bool>();
        h.dataHash = j.at("data").get<std::string>();
        h.build = j.at("build").get<std::string>();
        h.frameTime = j.at("frameTime").get<float>();
        for (const auto &[k, v] : j.at("settings").at("values").items()) h.values[k] = v.get<int>();
        for (const auto &[k, v] : j.at("settings").at("texts").items()) h.texts[k] = v.get<std::string>();
    } catch (const nlohmann::json::exception &e) {
        return error = std::string("its first line is damaged: ") + e.what(), false;
    }
    if (!(h.frameTime > 0.0f && h.frameTime < 1.0f)) return error = "its frame time is out of range", false;
    return true;
}

}  // namespace

bool Recording::Load(const std::filesystem::path &file, Recording &out, std::string &error) {
    out = Recording();
    std::ifstream in(file, std::ios::binary);
    if (!in) return error = "cannot read " + file.string(), false;
    std::string line;
    if (!std::getline(in, line)) return error = file.string() + " is empty", false;
    nlohmann::json header = nlohmann::json::parse(line, nullptr, false);
    if (!ParseHeader(header, out.header, error)) return error = file.string() + ": " + error, false;
    long long lineNumber = 1;
    while (std::getline(in, line)) {
        ++lineNumber;
        const bool whole = !in.eof();  // the last line of a file cut mid-write has no newline
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        auto cut = [&](const std::string &why) { out.truncation = "its line " + std::to_string(lineNumber) + " " + why; };
        if (j.is_discarded() || !j.is_object() || !whole) {
            cut(whole ? "is damaged" : "is cut off");
            return true;
        }
        if (j.contains("end")) {
            if (!j["end"].is_number_integer() || !j.contains("stateHash") || !j["stateHash"].is_string()) {
                cut("is a damaged end mark");
                return true;
            }
            out.endFrame = j["end"].get<long long>();
            out.endHash = j["stateHash"].get<std::string>();
            return true;
        }
        RecordedFrame f;
        if (!j.contains("f") || !j["f"].is_number_integer() || j["f"].get<long long>() < 0 ||
            (!out.frames.empty() && j["f"].get<long long>() <= out.frames.back().frame)) {
            cut("has no frame after the previous one");
            return true;
        }
        f.frame = j["f"].get<long long>();
        if (j.contains("dt")) {
            if (!j["dt"].is_number() || !(j["dt"].get<double>() > 0.0 && j["dt"].get<double>() <= 1.0)) {
                cut("has a frame time out of range");
                return true;
            }
            f.dt = j["dt"].get<float>();
        }
        if (j.contains("in")) {
            if (!j["in"].is_array()) {
                cut("has a damaged input list");
                return true;
            }
            for (const auto &a : j["in"]) {
                RecordedAct act;
                if (!ParseAct(a, act)) {
                    cut("has an input this build cannot read: " + a.dump());
                    return true;
                }
                f.acts.push_back(std::move(act));
            }
        }
        out.frames.push_back(std::move(f));
    }
    out.truncation = "the file stops after line " + std::to_string(lineNumber) + ", before its end mark";
    return true;
}

long long Recording::FramesToPlay() const {
    if (endFrame) return *endFrame;
    if (frames.empty()) return 0;
    // The last frame written went by: a frame's line is written only once it was ticked.
    return frames.back().frame + 1;
}

Recorder::~Recorder() {
    if (IsOpen()) InputSource::SetTap({});
}

bool Recorder::Open(const std::filesystem::path &file, const RecordingHeader &header, std::string &error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    m_out.open(file, std::ios::binary | std::ios::trunc);
    if (!m_out) return error = "cannot write the recording " + file.string(), false;
    m_file = file;
    m_header = header;
    nlohmann::json values = nlohmann::json::object(), texts = nlohmann::json::object();
    for (const auto &[k, v] : header.values) values[k] = v;
    for (const auto &[k, v] : header.texts) texts[k] = v;
    WriteLine({{kFormatKey, kFormat},
               {"seed", header.seed},
               {"scene", header.scene},
               {"testMode", header.testMode},
               {"data", header.dataHash},
               {"build", header.build},
               {"frameTime", header.frameTime},
               {"settings", {{"values", values}, {"texts", texts}}}});
    InputSource::SetTap([this](const InputSource::Event &e) {
        RecordedAct act;
        act.input = e;
        m_pending.push_back(std::move(act));
        return true;
    });
    return true;
}

void Recorder::NoteAct(RecordedAct act) {
    if (IsOpen()) m_pending.push_back(std::move(act));
}

void Recorder::EndFrame(float dt) {
    if (!IsOpen()) return;
    if (!m_pending.empty() || dt != m_header.frameTime) {
        nlohmann::json line = {{"f", m_frame}};
        if (dt != m_header.frameTime) line["dt"] = dt;
        if (!m_pending.empty()) {
            nlohmann::json acts = nlohmann::json::array();
            for (const RecordedAct &a : m_pending) acts.push_back(ActJson(a));
            line["in"] = std::move(acts);
        }
        m_pending.clear();
        WriteLine(line);
    }
    ++m_frame;
}

void Recorder::Close(const std::string &stateHash) {
    if (!IsOpen()) return;
    InputSource::SetTap({});
    // What came after the last tick (a script's final steps) is kept too: a replay feeds it after the end.
    if (!m_pending.empty()) {
        nlohmann::json acts = nlohmann::json::array();
        for (const RecordedAct &a : m_pending) acts.push_back(ActJson(a));
        WriteLine({{"f", m_frame}, {"in", std::move(acts)}});
        m_pending.clear();
    }
    WriteLine({{"end", m_frame}, {"stateHash", stateHash}});
    m_out.close();
    if (m_failed) std::fprintf(stderr, "dummy-arena: writing the recording %s failed; it is incomplete\n", m_file.string().c_str());
}

void Recorder::WriteLine(const nlohmann::json &line) {
    m_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    m_out.flush();
    if (!m_out && !m_failed) {
        m_failed = true;
        std::fprintf(stderr, "dummy-arena: writing the recording %s failed\n", m_file.string().c_str());
    }
}

std::string HashDataFolder(const std::filesystem::path &assets) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(assets, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(assets));
    std::sort(files.begin(), files.end());
    Fnv fnv;
    for (const std::filesystem::path &f : files) {
        fnv.Text(f.generic_string());
        if (!HashFile(assets / f, fnv)) fnv.Text("<unreadable>");
    }
    return fnv.Hex();
}

std::string BuildIdentity() {
    static const std::string id = [] {
        Fnv fnv;
        std::error_code ec;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        // Where the executable cannot read itself, the moment it was compiled has to do.
        if (ec || !HashFile(self, fnv)) fnv.Text(__DATE__ " " __TIME__);
        return fnv.Hex();
    }();
    return id;
}

namespace {

void HashBodies(const SceneObject &o, Fnv &fnv) {
    if (const RigidBody *body = o.GetComponent<RigidBody>()) {
        fnv.Text(o.path());
        fnv.Vec(o.transform().position());
        const Quaternion q = o.transform().rotation();
        fnv.Float(q.x), fnv.Float(q.y), fnv.Float(q.z), fnv.Float(q.w);
        fnv.Vec(body->velocity());
        fnv.Vec(body->angularVelocity());
    }
    for (Transform *c : o.transform().children()) HashBodies(c->gameObject(), fnv);
}

}  // namespace

std::string StateHashOf(Scene &scene, const nlohmann::json &dump) {
    Fnv fnv;
    for (Transform *r : scene.roots()) HashBodies(r->gameObject(), fnv);
    for (const char *key : {"playerHealth", "dummyHealth", "coins", "gems", "currentStage", "state"}) {
        fnv.Text(key);
        fnv.Text(dump.contains(key) ? dump[key].dump() : "-");
    }
    return fnv.Hex();
}

RecordingHeader HeaderFor(std::uint32_t seed, const std::string &scene, bool testMode, const std::filesystem::path &assets,
                          const StoredSettings &settings) {
    RecordingHeader h;
    h.seed = seed;
    h.scene = scene;
    h.testMode = testMode;
    h.dataHash = HashDataFolder(assets);
    h.build = BuildIdentity();
    h.values.insert(settings.Values().begin(), settings.Values().end());
    h.texts.insert(settings.Texts().begin(), settings.Texts().end());
    return h;
}

std::string ReplayRefusal(const Recording &recording, const std::filesystem::path &assets) {
    const std::string here = HashDataFolder(assets);
    if (recording.header.dataHash != here)
        return "it was recorded with other game data (data " + recording.header.dataHash + " then, " + here + " in " +
               assets.string() + " now)";
    if (recording.header.build != BuildIdentity())
        return "it was recorded by another build of the game (build " + recording.header.build + " then, " + BuildIdentity() +
               " now)";
    return {};
}

}  // namespace arena
