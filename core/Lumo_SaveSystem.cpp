#include "core/Lumo_SaveSystem.h"

#include <filesystem>
#include <memory>

#include "core/SaveData.h"
#include "core/SaveFileText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/serialize/Json.h"
#include "platform/services/AtomicFileWriter.h"
#include "platform/services/BackgroundFileWriter.h"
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

// Unreadable files kept aside, numbered 1..kUnreadableCopies; the oldest goes first.
constexpr int kUnreadableCopies = 3;

// The save file this process has loaded (or found absent). Writes go only there: a record made
// before the first load holds defaults, and writing it would replace the player's file.
std::string& LoadedSavePath() {
    static std::string path;
    return path;
}

SaveData& Record() {
    if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
    return *SaveData::Instance;
}

// The record's JSON; nothing (with `error` naming the field) when a value has no JSON form.
std::optional<std::string> RecordJson(std::string& error) {
    return Rz::Json::TryWrite(Record(), &error);
}

// Writes the record durably (a temporary flushed and renamed over the file): in the frame loop
// on the background writer, otherwise (or with `durableNow`) before returning. False, with the
// error line logged, when it could not be put into words or (written here) onto the disk; then
// the old file stays.
bool WriteFile(const std::string& firstLine, bool durableNow = false) {
    Rz::Log::Info(firstLine);
    const std::string path = Lumo_SaveSystem::GetSavePath();
    if (LoadedSavePath() != path) {
        SharedUtils::Log("Game save file not written: it has not been loaded yet from: " + path,
                         Source::Lumo, Type::Error);
        return false;
    }
    std::string error;
    auto json = RecordJson(error);
    std::optional<std::string> text;
    if (json) text = Lumo_SaveSystem::ScrambleText(*json, Lumo_SaveSystem::GetIntegerValue());
    if (!text) {
        SharedUtils::Log("Game save file could not be written at: " + path +
                             (error.empty() ? "" : " (" + error + ")"),
                         Source::Lumo, Type::Error);
        return false;
    }
    auto outcome = [path](bool ok) {
        if (!ok)
            SharedUtils::Log("Game save file could not be written at: " + path, Source::Lumo,
                             Type::Error);
        else
            SharedUtils::Log("Game save file successfully saved at: " + path, Source::Lumo,
                             Type::Info);
    };
    // In the frame loop the record's text (a snapshot) goes to the background writer; the
    // outcome is logged on the main thread when it is on disk. A write that must be durable
    // before the caller goes on (the legacy conversion) is made here and now.
    if (Rz::Engine* engine = Rz::Engine::TryCurrent(); !durableNow && engine && engine->InFrame()) {
        Rz::Files::WriteAllTextInBackground(path, std::move(*text), outcome);
        return true;
    }
    const bool ok = Rz::Files::WriteAllText(path, *text);
    outcome(ok);
    return ok;
}

bool ReadRecord(std::string_view json, std::string& error) {
    return SaveFileText::ReadRecord(json, Record(), error);
}

std::string NumberedCopy(const std::string& file, int n, const char* suffix) {
    return file + "." + std::to_string(n) + suffix;
}

// Moves `file` aside as "<file>.<n><suffix>" with the lowest free n; when all are taken the
// oldest (1) goes and the others move down, so the newest copy has the highest number.
// Returns the new name, or nothing when the file could not be moved.
std::optional<std::string> MoveAside(const std::string& file, const char* suffix) {
    std::error_code ec;
    int n = 1;
    while (n <= kUnreadableCopies && std::filesystem::exists(NumberedCopy(file, n, suffix), ec))
        ++n;
    if (n > kUnreadableCopies) {
        std::filesystem::remove(NumberedCopy(file, 1, suffix), ec);
        for (int i = 2; i <= kUnreadableCopies; ++i)
            std::filesystem::rename(NumberedCopy(file, i, suffix),
                                    NumberedCopy(file, i - 1, suffix), ec);
        n = kUnreadableCopies;
    }
    const std::string aside = NumberedCopy(file, n, suffix);
    std::filesystem::rename(file, aside, ec);
    if (ec) return std::nullopt;
    return aside;
}

// An unreadable file is kept beside the new one, never lost.
void KeepUnreadable(const std::string& file, const std::string& what) {
    if (auto aside = MoveAside(file, ".unreadable"))
        SharedUtils::Log(what + " was kept as " + *aside, Source::Lumo, Type::Error);
    else
        SharedUtils::Log(what + " could not be moved aside: " + file, Source::Lumo, Type::Error);
}

// Last change time of a file; nothing when it does not exist.
std::optional<std::filesystem::file_time_type> ChangedAt(const std::string& file) {
    std::error_code ec;
    auto t = std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return t;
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
    LoadedSavePath() = path;
    // A write still on its way lands first: the times and names below are of finished files.
    Rz::BackgroundFileWriter::WaitFor(path);
    // Temporaries of writes that a kill interrupted.
    Rz::AtomicFileWriter::RemoveStaleTemporaries(path);
    Rz::AtomicFileWriter::RemoveStaleTemporaries(legacy);

    if (Rz::Files::FileExists(legacy)) {
        // A save written after the legacy file was last changed is the newer record (a
        // conversion that was cut short after its write, or an old copy put back): the legacy
        // file is set aside, never read over it.
        const auto legacyTime = ChangedAt(legacy);
        const auto saveTime = ChangedAt(path);
        if (legacyTime && saveTime && *saveTime > *legacyTime) {
            if (auto aside = MoveAside(legacy, ".old"))
                SharedUtils::Log(
                    "Legacy save file is older than the save file; it was kept as " + *aside,
                    Source::Lumo, Type::Warning);
        } else {
            Rz::Log::Info("initlise_4");
            SharedUtils::Log("Called: " + path, Source::Lumo, Type::Info);
            auto text = Rz::Files::ReadAllText(legacy);
            std::string error;
            if (text && ReadRecord(*text, error)) {
                // The new file first; the legacy file goes only once that write is on the disk.
                if (!WriteFile("Save progress", /*durableNow=*/true)) {
                    SharedUtils::Log(
                        "Legacy save file kept: the converted save could not be "
                        "written.",
                        Source::Lumo, Type::Error);
                    return;
                }
                Rz::Files::Delete(legacy);
                SharedUtils::Log("Legacy save file loaded and converted to new format.",
                                 Source::Lumo, Type::Info);
                return;
            }
            SharedUtils::Log("Legacy save file could not be read (" +
                                 (text ? error : std::string("cannot be opened")) + ")",
                             Source::Lumo, Type::Error);
            KeepUnreadable(legacy, "Legacy save file");
        }
    }

    if (Rz::Files::FileExists(path)) {
        Rz::Log::Info("initlise_5");
        auto bytes = Rz::Files::ReadAllText(path);
        std::optional<std::string> json;
        std::string error = "cannot be opened";
        if (bytes && bytes->size() > SaveFileText::kMaxRecordBytes * 3) {
            error = "larger than any save";
        } else if (bytes) {
            const uint32_t key = GetIntegerValue();
            json = UnscrambleText(RestoreLeadingBom(std::move(*bytes), key), key);
            error = "does not unscramble to text";
        }
        if (json && ReadRecord(*json, error)) {
            SharedUtils::Log("Game save file successfully loaded from: " + path, Source::Lumo,
                             Type::Info);
            return;
        }
        SharedUtils::Log("Game save file is invalid or has been modified !", Source::Lumo,
                         Type::Error);
        // The refused file is kept beside the new one: a changed project number, a damaged
        // settings asset or a bug must not cost the player the record.
        KeepUnreadable(path, "Game save file (" + error + ")");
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
