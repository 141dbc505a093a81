/*
 * Turns the level list of one pet shop from JSON text into checked records and builds playable
 * levels from them. Load fetches the remote and the default text and hands both to FromTexts,
 * which parses and validates each list element on its own and picks one record, or an empty slot,
 * per level. The field readers in the unnamed namespace throw on a bad value, ReadAll turns that
 * into an error kept beside the level, and FromTexts logs it. BuildLevel later makes a new
 * LevelState from the picked record, with the content that was copied in when the collection was
 * made.
 */
#include "level/rules/levels/LevelCollection.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "content/IRemoteConfigService.h"
#include "engine/core/Log.h"

namespace Voredude::Gameplay::Levels {

using namespace RemoteSerialization;
using Json = nlohmann::ordered_json;

namespace {

// Ends the reading of a record by throwing, so the readers below need no error result. A null
// value is reported as "(missing)". A long value is cut to keep the log line short: 200 characters
// become the first 77 and three dots, 80 in all.
[[noreturn]] void Fail(const std::string& field, const Json* value, const std::string& reason) {
    std::string text = value ? value->dump() : std::string("(missing)");
    if (text.size() > 80) text = text.substr(0, 77) + "...";
    throw InvalidLevelRecordException(LevelRecordError{field, text, reason});
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters: tolower is undefined for a negative char, which a byte of non-ASCII
        // text can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The member of that name, matched exactly first and then without regard to case.
const Json* Member(const Json& object, const char* name) {
    if (auto it = object.find(name); it != object.end()) return &*it;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (SameIgnoringCase(it.key(), name)) return &*it;
    }
    return nullptr;
}

// Builds the dotted field name used in errors. At the top level the parent is empty and no dot is
// put in front, so the results read "Goal" and "Goal.Amount".
std::string Path(const std::string& parent, const char* name) {
    return parent.empty() ? name : parent + "." + name;
}

const Json& Object(const Json& parent, const std::string& at, const char* name, bool required,
                   bool& present) {
    // One shared empty object lets the function return a reference even when the optional member
    // is absent. The caller tells the two cases apart by `present`, since an object given as {} is
    // present too.
    static const Json empty = Json::object();
    const Json* value = Member(parent, name);
    // An explicit null counts as missing, here as in the other readers, so a required member that
    // is null fails as well.
    present = value && !value->is_null();
    if (!present) {
        if (required) Fail(Path(at, name), value, "is required");
        return empty;
    }
    if (!value->is_object()) Fail(Path(at, name), value, "must be an object");
    return *value;
}

bool Bool(const Json& parent, const std::string& at, const char* name) {
    const Json* value = Member(parent, name);
    if (!value || value->is_null()) return false;
    if (!value->is_boolean()) Fail(Path(at, name), value, "must be true or false");
    return value->get<bool>();
}

// Accepts integers and floats with a whole value, and gives 0 for a missing or null member.
// Whether 0 is allowed is decided later by LevelState::Validate, so a Goal without an Amount
// passes here and is rejected there.
int Int(const Json& parent, const std::string& at, const char* name) {
    const Json* value = Member(parent, name);
    if (!value || value->is_null()) return 0;
    if (value->is_number_integer()) {
        // The JSON library keeps non-negative integers as unsigned, so they are compared as
        // uint64_t. Read as int64_t, 18446744073709551615 would become -1 and slip through the
        // range check.
        if (value->is_number_unsigned()
                ? value->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                : (value->get<int64_t>() < std::numeric_limits<int>::min() ||
                   value->get<int64_t>() > std::numeric_limits<int>::max())) {
            Fail(Path(at, name), value, "is out of range");
        }
        return static_cast<int>(value->get<int64_t>());
    }
    // Numbers written with a fraction or an exponent arrive as floats: 3.0 gives 3 and 1e3 gives
    // 1000, while 3.5 falls through to the failure below.
    if (value->is_number_float()) {
        double d = value->get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
    }
    Fail(Path(at, name), value, "must be a whole number");
}

float Float(const Json& parent, const std::string& at, const char* name) {
    const Json* value = Member(parent, name);
    if (!value || value->is_null()) return 0;
    if (!value->is_number()) Fail(Path(at, name), value, "must be a number");
    double d = value->get<double>();
    // The range is checked on the double, before narrowing, because converting a double beyond the
    // float range is undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        Fail(Path(at, name), value, "is out of range");
    return static_cast<float>(d);
}

std::string Text(const Json& parent, const std::string& at, const char* name) {
    const Json* value = Member(parent, name);
    if (!value || value->is_null()) return {};
    if (!value->is_string()) Fail(Path(at, name), value, "must be a text");
    return value->get<std::string>();
}

// Returns null only for an absent optional array. An empty array comes back as a valid pointer,
// though Texts and Clients give an empty list for both.
const Json* Array(const Json& parent, const std::string& at, const char* name, bool required) {
    const Json* value = Member(parent, name);
    if (!value || value->is_null()) {
        if (required) Fail(Path(at, name), value, "is required");
        return nullptr;
    }
    if (!value->is_array()) Fail(Path(at, name), value, "must be an array");
    return value;
}

std::vector<std::string> Texts(const Json& parent, const std::string& at, const char* name, bool required) {
    std::vector<std::string> texts;
    const Json* array = Array(parent, at, name, required);
    if (!array) return texts;
    for (size_t i = 0; i < array->size(); ++i) {
        const Json& item = (*array)[i];
        // The index goes into the field name, so ["PetWish", 5] under DefeatConditions is reported
        // as "DefeatConditions[1]".
        if (!item.is_string()) Fail(Path(at, name) + "[" + std::to_string(i) + "]", &item, "must be a text");
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

std::vector<ClientSpecsData> Clients(const Json& parent, const std::string& at, const char* name,
                                     bool required) {
    std::vector<ClientSpecsData> clients;
    const Json* array = Array(parent, at, name, required);
    if (!array) return clients;
    for (size_t i = 0; i < array->size(); ++i) {
        const Json& item = (*array)[i];
        // The path of the element is passed down to the readers, so an error inside the third
        // client names "ClientSpawning.ClientDataList[2].SpawnTime".
        std::string here = Path(at, name) + "[" + std::to_string(i) + "]";
        if (!item.is_object()) Fail(here, &item, "must be an object");
        ClientSpecsData client;
        client.SpawnTime = Int(item, here, "SpawnTime");
        client.WillShop = Bool(item, here, "WillShop");
        client.PetBreed = Text(item, here, "PetBreed");
        // PetServices must be there even for a pet that wants nothing, in which case the record
        // gives an empty array.
        client.PetServices = Texts(item, here, "PetServices", true);
        clients.push_back(std::move(client));
    }
    return clients;
}

void LogRejected(const std::string& petShopKey, int levelIndex, const char* source,
                 const LevelRecordError& error) {
    engine::Log::Error("[LevelCollection] Pet shop '" + petShopKey + "', level " +
                       std::to_string(levelIndex) + ": the " + source + " level record is rejected: field '" +
                       error.Field + "' has '" + error.Value + "' (" + error.Reason + ")");
}

// The records of a text, each a record or the error that rejects it; a text that is no array
// gives none.
std::optional<std::vector<std::pair<std::optional<SerializedLevelData>, LevelRecordError>>> ReadAll(
    const std::string& text, const LevelContent& content) {
    // No result means there is no usable list, which differs from a result with no entries.
    // FromTexts logs those two cases with different messages.
    if (text.empty()) return std::nullopt;
    std::vector<std::string> items;
    try {
        items = LevelRecordReader::SplitArray(text);
    } catch (const InvalidLevelRecordException&) {
        return std::nullopt;
    }
    std::vector<std::pair<std::optional<SerializedLevelData>, LevelRecordError>> records;
    // Each element adds exactly one entry, good or bad, so the position in the result stays the
    // level index. Skipping a bad element would shift the levels after it.
    for (const auto& item : items) {
        try {
            auto record = LevelRecordReader::ReadRecord(item);
            // A record must be readable and also pass the rules of LevelState, so names unknown to
            // the content are found at load time and not when the level begins.
            if (auto error = LevelState::Validate(record, content)) {
                records.emplace_back(std::nullopt, *error);
            } else {
                records.emplace_back(std::move(record), LevelRecordError{});
            }
        } catch (const InvalidLevelRecordException& e) {
            records.emplace_back(std::nullopt, e.Error());
        }
    }
    return records;
}

}  // namespace

// Checks only the shape and the value types, and throws at the first problem. Ranges and names are
// left to LevelState::Validate.
SerializedLevelData LevelRecordReader::ReadRecord(const std::string& jsonText) {
    Json json;
    try {
        json = Json::parse(jsonText);
    } catch (const Json::exception&) {
        Fail("", nullptr, "is not JSON");
    }
    if (!json.is_object()) Fail("", &json, "a level record must be an object");
    SerializedLevelData data;
    bool present = false;
    data.PatienceEnabled = Bool(json, "", "PatienceEnabled");
    data.HardLevel = Bool(json, "", "HardLevel");
    // For a required object `present` needs no test, because Object throws when the member is
    // missing.
    const Json& spawning = Object(json, "", "ClientSpawning", true, present);
    data.ClientSpawning.ClientDataList = Clients(spawning, "ClientSpawning", "ClientDataList", true);
    data.ClientSpawning.BurstSpawnInterval = Float(spawning, "ClientSpawning", "BurstSpawnInterval");
    data.ClientSpawning.TimeBetweenLoops = Int(spawning, "ClientSpawning", "TimeBetweenLoops");
    const Json& goal = Object(json, "", "Goal", true, present);
    data.Goal.Type = Text(goal, "Goal", "Type");
    data.Goal.Amount = Int(goal, "Goal", "Amount");
    data.DefeatConditions = Texts(json, "", "DefeatConditions", true);
    const Json& levelEnd = Object(json, "", "LevelEnd", true, present);
    data.LevelEnd.Type = Text(levelEnd, "LevelEnd", "Type");
    data.LevelEnd.Amount = Int(levelEnd, "LevelEnd", "Amount");
    const Json& chance = Object(json, "", "SecondChance", false, present);
    // Without this member data.SecondChance stays unset, which LevelState takes as a level without
    // a second chance.
    if (present) {
        SecondChanceData second;
        bool hasCost = false;
        const Json& cost = Object(chance, "SecondChance", "Cost", true, hasCost);
        // The keys of Cost are currency ids and not fixed names, so they are walked. The ordered
        // JSON type keeps them in the order of the text, and the price entries are later built in
        // that order.
        for (auto it = cost.begin(); it != cost.end(); ++it) {
            second.Cost.emplace_back(it.key(), Int(cost, "SecondChance.Cost", it.key().c_str()));
        }
        second.ClientDataList = Clients(chance, "SecondChance", "ClientDataList", false);
        second.BonusClients = Int(chance, "SecondChance", "BonusClients");
        second.BonusTime = Int(chance, "SecondChance", "BonusTime");
        data.SecondChance = std::move(second);
    }
    return data;
}

std::vector<std::string> LevelRecordReader::SplitArray(const std::string& jsonText) {
    Json json;
    try {
        json = Json::parse(jsonText);
    } catch (const Json::exception&) {
        Fail("", nullptr, "is not JSON");
    }
    if (!json.is_array()) Fail("", &json, "the level list must be an array");
    std::vector<std::string> items;
    // Elements of any type are passed on as text. One that is not an object is rejected later by
    // ReadRecord, so it costs only its own level and not the whole list.
    for (const auto& item : json) items.push_back(item.dump());
    return items;
}

LevelCollection LevelCollection::Load(RemoteConfig::IRemoteConfigService& remoteConfig,
                                      const std::string& petShopKey, int shopId, bool isExtra,
                                      const LevelContent& content) {
    auto key = Serialization::LevelCollectionJsonUtils::LevelFileName(shopId, isExtra);
    std::string defaultText;
    const auto& defaults = remoteConfig.RemoteConfig().DefaultValues();
    if (auto it = defaults.find(key); it != defaults.end()) defaultText = it->second;
    // The service's own answer: the remote value while the remote set is valid, else the default.
    // When that answer is the default itself there is no remote value: the default is read once,
    // as the default (a bad record of it is not reported twice, once as "remote").
    std::string remoteText = remoteConfig.GetValue(key);
    if (remoteText == defaultText) remoteText.clear();
    return FromTexts(petShopKey, remoteText, defaultText, content);
}

// Chooses one list to lead and uses the other only to fill gaps. With a remote list [good, bad]
// and defaults [a, b, c], the result is the remote record 0 and the default b: the leading list
// sets the count, so c is not used.
LevelCollection LevelCollection::FromTexts(const std::string& petShopKey, const std::string& remoteText,
                                           const std::string& defaultText, const LevelContent& content) {
    LevelCollection collection;
    collection._petShopKey = petShopKey;
    collection._content = content;
    auto defaults = ReadAll(defaultText, content);
    auto remote = ReadAll(remoteText, content);
    // An empty remote text is the normal case of no remote value and is not logged; only a text
    // that is there but cannot be split is an error.
    if (!remoteText.empty() && !remote) {
        engine::Log::Error("[LevelCollection] Pet shop '" + petShopKey +
                           "': the remote level list is no JSON array; the local default is used");
    }
    static const std::vector<std::pair<std::optional<SerializedLevelData>, LevelRecordError>> none;
    if (remote && remote->empty()) {
        engine::Log::Error("[LevelCollection] Pet shop '" + petShopKey +
                           "': the remote level list is empty; the local default is used");
        // From here on a set `remote` means that the remote list leads. The log source and the
        // fallback below both depend on that.
        remote.reset();
    }
    // `none` is a static so that this reference has something to bind to when neither text gave a
    // list; the loop then does nothing and the collection stays empty.
    const auto& primary = remote ? *remote : (defaults ? *defaults : none);
    if (primary.empty()) {
        engine::Log::Error(
            "[LevelCollection] Pet shop '" + petShopKey +
            "' has no levels: its level list is empty or missing, so no level of it can begin");
    }
    for (size_t i = 0; i < primary.size(); ++i) {
        const int index = static_cast<int>(i);
        if (primary[i].first) {
            collection._records.push_back(primary[i].first);
            continue;
        }
        LogRejected(petShopKey, index, remote ? "remote" : "local default", primary[i].second);
        // The default can stand in only while the remote list leads and the default list reaches
        // this level. When the defaults lead, a bad record has no second source.
        if (remote && defaults && i < defaults->size()) {
            if ((*defaults)[i].first) {
                engine::Log::Warning("[LevelCollection] Pet shop '" + petShopKey + "', level " +
                                     std::to_string(index) + ": the local default record stands in");
                collection._records.push_back((*defaults)[i].first);
                continue;
            }
            LogRejected(petShopKey, index, "local default", (*defaults)[i].second);
        }
        // The empty slot keeps later levels at their own index. Record gives null for it and
        // BuildLevel refuses to begin that level.
        collection._records.emplace_back(std::nullopt);
    }
    return collection;
}

// The pointer leads into this collection, so it must not outlive it. Null covers both an index out
// of range and a level whose record was rejected.
const SerializedLevelData* LevelCollection::Record(int levelIndex) const {
    if (levelIndex < 0 || levelIndex >= Count()) return nullptr;
    const auto& record = _records[static_cast<size_t>(levelIndex)];
    return record ? &*record : nullptr;
}

std::shared_ptr<LevelState> LevelCollection::BuildLevel(int levelIndex) const {
    return BuildLevel(levelIndex, levelIndex);
}

// `recordIndex` picks the data and appears in the log, while `levelIndex` is only handed to the
// new level. BuildLevel(2, 7) plays the third record as level 7.
std::shared_ptr<LevelState> LevelCollection::BuildLevel(int recordIndex, int levelIndex) const {
    const auto* record = Record(recordIndex);
    if (!record && _records.empty()) {
        engine::Log::Error("[LevelCollection] Pet shop '" + _petShopKey +
                           "' has no levels (its level list is " + "empty or missing): level " +
                           std::to_string(recordIndex) + " cannot begin");
        return nullptr;
    }
    if (!record) {
        engine::Log::Error("[LevelCollection] Pet shop '" + _petShopKey + "', level " +
                           std::to_string(recordIndex) + ": no usable level record; the level cannot begin");
        return nullptr;
    }
    // The constructor of LevelState validates again and throws on a bad record. The exception
    // stops here, so callers need to handle only a null result.
    try {
        return std::make_shared<LevelState>(levelIndex, *record, _content);
    } catch (const InvalidLevelRecordException& e) {
        LogRejected(_petShopKey, recordIndex, "", e.Error());
        return nullptr;
    }
}

}  // namespace Voredude::Gameplay::Levels
