#include "core/Lumo_SaveSystem.h"

#include <exception>
#include <memory>

#include "core/SaveData.h"
#include "core/SaveFileText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/serialize/Json.h"
#include "platform/services/Crypto.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "project/SharedUtils.h"

using VornikGames::Shared::SharedUtils;
using Source = SharedUtils::MessageSource;
using Type = SharedUtils::MessageTypes;

namespace {

// Fixed for every build of the game: changing either makes every existing save unreadable.
constexpr int32_t kUnassignedProjectNumber = 73519246;
constexpr int32_t kProjectIdMask = 0x5A;

SaveData& Record() {
    if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
    return *SaveData::Instance;
}

// The record's JSON; nothing when it cannot be written (a string that is not valid UTF-8).
std::optional<std::string> RecordJson() {
    try {
        return Rz::Json::Write(Record());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void WriteFile(const std::string& firstLine) {
    Rz::Log::Info(firstLine);
    const std::string path = Lumo_SaveSystem::GetSavePath();
    auto json = RecordJson();
    std::optional<std::string> text;
    if (json) text = Lumo_SaveSystem::ScrambleText(*json, Lumo_SaveSystem::GetIntegerValue());
    // The old file stays when the record cannot be put into words or onto the disk.
    auto outcome = [path](bool ok) {
        if (!ok)
            SharedUtils::Log("Game save file could not be written at: " + path, Source::Lumo,
                             Type::Error);
        else
            SharedUtils::Log("Game save file successfully saved at: " + path, Source::Lumo,
                             Type::Info);
    };
    if (!text) return outcome(false);
    // In the frame loop the record's text (a snapshot) goes to the background writer; the
    // outcome is logged on the main thread when it is on disk.
    if (Rz::Engine* engine = Rz::Engine::TryCurrent(); engine && engine->InFrame())
        return Rz::Files::WriteAllTextInBackground(path, std::move(*text), outcome);
    outcome(Rz::Files::WriteAllText(path, *text));
}

// Reads `json` over a copy of the record, so a failure part-way leaves the record as it was.
bool ReadRecord(std::string_view json) {
    SaveData copy = Record();
    if (!Rz::Json::Read(json, copy)) return false;
    Record() = std::move(copy);
    return true;
}

// An older file that does not read is kept aside, not lost, and not tried again.
void SetAsideUnreadableLegacy(const std::string& legacy, const std::string& text) {
    const std::string aside = legacy + ".unreadable";
    Rz::Files::WriteAllText(aside, text);
    SharedUtils::Log("Legacy save file could not be read; it was kept as " + aside, Source::Lumo,
                     Type::Error);
}

// The file reader drops a leading byte-order mark. For the one key that scrambles the opening
// "{" into U+FEFF the file's first three bytes are exactly that mark, so they are put back.
std::string RestoreLeadingBom(std::string bytes, uint32_t key) {
    const auto k = static_cast<char16_t>(key & 0xFFFFu);
    if ((u'{' ^ k) == 0xFEFF && bytes.rfind("\xEF\xBB\xBF", 0) != 0)
        bytes.insert(0, "\xEF\xBB\xBF");
    return bytes;
}

}  // namespace

std::string Lumo_SaveSystem::GetSavePath() {
    return Rz::DataFolder::Join("SaveData.sav");
}
std::string Lumo_SaveSystem::GetLegacySavePath() {
    return Rz::DataFolder::Join("SavedGame.json");
}

uint32_t Lumo_SaveSystem::KeyForProject(int32_t projectId) {
    const int32_t number =
        projectId == -1 ? kUnassignedProjectNumber : (projectId ^ kProjectIdMask);
    const auto digest = Rz::Crypto::Sha256(std::to_string(number));
    const uint32_t raw = static_cast<uint32_t>(digest[0]) | static_cast<uint32_t>(digest[1]) << 8 |
                         static_cast<uint32_t>(digest[2]) << 16 |
                         static_cast<uint32_t>(digest[3]) << 24;
    const auto value = static_cast<int32_t>(raw);
    // Negating the most negative value has no 32-bit result: its magnitude 2^31 is kept.
    if (value == INT32_MIN) return 0x80000000u;
    return static_cast<uint32_t>(value < 0 ? -value : value);
}

uint32_t Lumo_SaveSystem::GetIntegerValue() {
    return KeyForProject(SharedUtils::ProjectID);
}

std::u16string Lumo_SaveSystem::EncryptDecryptData(std::u16string_view gameData) {
    return EncryptDecryptData(gameData, GetIntegerValue());
}

std::u16string Lumo_SaveSystem::EncryptDecryptData(std::u16string_view gameData, uint32_t key) {
    const auto k = static_cast<char16_t>(key & 0xFFFFu);
    std::u16string out(gameData);
    for (auto& c : out)
        c = static_cast<char16_t>(c ^ k);
    return out;
}

std::optional<std::string> Lumo_SaveSystem::ScrambleText(std::string_view json, uint32_t key) {
    auto units = SaveFileText::Utf8ToUtf16(json);
    if (!units) return std::nullopt;
    return SaveFileText::EncodeUnits(EncryptDecryptData(*units, key));
}

std::optional<std::string> Lumo_SaveSystem::UnscrambleText(std::string_view fileBytes,
                                                           uint32_t key) {
    auto units = SaveFileText::DecodeUnits(fileBytes);
    if (!units) return std::nullopt;
    return SaveFileText::Utf16ToUtf8(EncryptDecryptData(*units, key));
}

void Lumo_SaveSystem::SaveProgress() {
    WriteFile("Save progress");
}

void Lumo_SaveSystem::SaveProgress(const std::string& name) {
    WriteFile("Save progress " + name);
}

void Lumo_SaveSystem::LoadProgress() {
    const std::string path = GetSavePath();
    const std::string legacy = GetLegacySavePath();

    if (Rz::Files::FileExists(legacy)) {
        Rz::Log::Info("initlise_4");
        SharedUtils::Log("Called: " + path, Source::Lumo, Type::Info);
        auto text = Rz::Files::ReadAllText(legacy);
        const bool read = text && ReadRecord(*text);
        if (!read) SetAsideUnreadableLegacy(legacy, text.value_or(""));
        Rz::Files::Delete(legacy);
        if (read) {
            SaveProgress();
            SharedUtils::Log("Legacy save file loaded and converted to new format.", Source::Lumo,
                             Type::Info);
            return;
        }
    }

    if (Rz::Files::FileExists(path)) {
        Rz::Log::Info("initlise_5");
        auto bytes = Rz::Files::ReadAllText(path);
        std::optional<std::string> json;
        if (bytes) {
            const uint32_t key = GetIntegerValue();
            json = UnscrambleText(RestoreLeadingBom(std::move(*bytes), key), key);
        }
        if (json && ReadRecord(*json)) {
            SharedUtils::Log("Game save file successfully loaded from: " + path, Source::Lumo,
                             Type::Info);
            return;
        }
        SharedUtils::Log("Game save file is invalid or has been modified !", Source::Lumo,
                         Type::Error);
        DeleteProgress();
        SharedUtils::Log("Deleting current save file and resetting !", Source::Lumo, Type::Error);
    } else {
        Rz::Log::Info("initlise_6");
    }
    SaveProgress();
}

void Lumo_SaveSystem::DeleteProgress() {
    const std::string path = GetSavePath();
    if (Rz::Files::FileExists(path)) Rz::Files::Delete(path);
}

void Lumo_SaveSystem::ResetProgress() {
    SaveData::Instance.reset();
    DeleteProgress();
    SaveData::Instance = std::make_unique<SaveData>();
    LoadProgress();
}
