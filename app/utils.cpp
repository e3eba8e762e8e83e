/*
 * Turns JSON tables into documents files and back, and prints tables and memory figures to the
 * console. A checked read runs from readTable through readUsableFile to findUsableFile, which
 * sorts the file into a FileState and may move it aside. readUsableFile then tells Documents
 * whether later saves may replace that name, so the checked read has to come before the first
 * save. Utils itself holds just the runtime reference; the block on saving lives in Documents.
 */
#include "app/utils.h"

#include <cstdio>

#include "engine/console.h"
#include "engine/documents.h"
#include "engine/platform_services.h"
#include "engine/runtime.h"

namespace app {

bool Utils::saveTable(const nlohmann::json& table, const std::string& fileName) const {
    std::optional<std::string> text = eng::encodeJson(table);
    // Encoding comes before any file access, so a table that cannot be encoded leaves the stored
    // file untouched.
    if (!text) return false;
    return runtime_.documents().writeText(fileName, *text);
}

// Unlike readTable, this neither moves a bad file aside nor changes whether the name may be saved.
std::optional<nlohmann::json> Utils::loadTable(const std::string& fileName) const {
    const std::optional<std::string> text = runtime_.documents().readText(fileName);
    if (!text) return std::nullopt;
    return eng::parseJson(*text);
}

LoadedTable Utils::readTable(const std::string& fileName) const {
    LoadedTable loaded;
    // The check keeps its parse result, so the text is decoded once. Only the syntax is judged: a
    // profile object with version 3 is still usable here, and App::loadProfile then replaces it
    // without a copy kept aside.
    DataFile file = readUsableFile(fileName, [&loaded](const std::string& text) {
        loaded.table = eng::parseJson(text);
        return loaded.table.has_value();
    }, "not valid JSON");
    loaded.file = file.state;
    if (file.state != FileState::usable) loaded.table.reset();
    return loaded;
}

DataFile Utils::readUsableFile(const std::string& fileName, const std::function<bool(const std::string&)>& usable,
                               const std::string& refusal) const {
    eng::Documents& documents = runtime_.documents();
    DataFile found = findUsableFile(fileName, usable, refusal);
    // What is still in place was not read: saving over it would lose what it holds, which a
    // later start may read after all.
    if (found.state == FileState::leftInPlace || found.state == FileState::stuck)
        documents.keepUnchanged(fileName, "it could not be read at start-up");
    else
        documents.allowChanges(fileName);
    return found;
}

DataFile Utils::findUsableFile(const std::string& fileName, const std::function<bool(const std::string&)>& usable,
                               const std::string& refusal) const {
    eng::Documents& documents = runtime_.documents();
    eng::Console& console = runtime_.console();
    eng::FileRead file = documents.read(fileName);
    switch (file.status) {
        case eng::FileRead::Status::missing: return {FileState::missing, {}};
        case eng::FileRead::Status::notRegular:
            console.print("not a regular file, left in place", fileName);
            return {FileState::leftInPlace, {}};
        case eng::FileRead::Status::failed:
            console.print("cannot read, left in place", fileName, file.error);
            return {FileState::leftInPlace, {}};
        case eng::FileRead::Status::ok:
            if (usable(file.text)) return {FileState::usable, std::move(file.text)};
            // Refused text takes the same way out as an unreadable file; setting the error here
            // gives the console lines below their reason.
            file.error = refusal;
            break;
        case eng::FileRead::Status::unreadable: break;
    }
    // A non-zero code means the move failed, so the file still holds its name and must be reported
    // as stuck, which blocks saves over it.
    if (std::error_code ec = documents.keepAside(fileName)) {
        console.print("cannot keep aside", fileName, file.error, ec.message());
        return {FileState::stuck, {}};
    }
    console.print("kept aside", fileName + " -> " + eng::Documents::asideName(fileName), file.error);
    return {FileState::keptAside, {}};
}

namespace {

// A value as the console shows it: text as it is, numbers like a script runtime.
std::string valueText(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string: return value.get<std::string>();
        case nlohmann::json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        // Integers pass through double, so above 2^53 the shown value can differ: 9007199254740993
        // becomes 9007199254740992.
        case nlohmann::json::value_t::number_float: return eng::Console::number(value.get<double>());
        case nlohmann::json::value_t::null: return "nil";
        default: return value.dump();
    }
}

bool isTable(const nlohmann::json& value) { return value.is_object() || value.is_array(); }

}  // namespace

void Utils::printTable(const nlohmann::json& table) const {
    // A bare value such as 5 prints nothing.
    if (!isTable(table)) return;
    std::size_t index = 0;
    for (auto it = table.begin(); it != table.end(); ++it, ++index) {
        // An array's keys are its positions, counted from 1 as in a script table.
        std::string key = table.is_object() ? it.key() : std::to_string(index + 1);
        const nlohmann::json& value = it.value();
        if (!isTable(value)) {
            runtime_.console().print(key, valueText(value));
            continue;
        }
        std::string inner;
        // Goes one level deep and drops the keys of an inner object: [1, [2], true] shows as "1
        // {..} true " with a trailing space.
        for (const nlohmann::json& v : value) inner += (isTable(v) ? std::string("{..}") : valueText(v)) + " ";
        runtime_.console().print(key, inner);
    }
}

void Utils::printMemoryUsed() const {
    // There is no script collector to run first: the figure is the process's memory in use.
    char memory[64];
    std::snprintf(memory, sizeof memory, "MEMORY = %.3f KB", eng::PlatformServices::processMemoryKb());
    // Bytes to MiB: 3145728 / 1048576 = 3.
    double textureMiB = static_cast<double>(runtime_.textureBytes()) / 1048576.0;
    runtime_.console().print(std::string(memory), "TEXTURE = " + eng::Console::number(textureMiB));
}

}  // namespace app
