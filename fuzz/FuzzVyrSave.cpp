// libFuzzer target: the save as the program runs it (SaveToFile: the exclusive temporary file, the
// checks of the target, the writing, syncing and renaming) on a scratch folder. The first byte
// chooses what stands at the target's name beforehand; the rest is read as a measurement file into
// the record that is saved, and is also the old file's contents. Whatever happens, the save either
// leaves exactly the writer's text under the target's name or leaves the old file byte for byte,
// and never leaves a temporary file or touches anything else.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "FuzzScratchFolder.h"
#include "MeasurementFile.h"
#include "VyrFile.h"

namespace fs = std::filesystem;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Check(static_cast<bool>(out));
}

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// What stands at the target's name before the save (bits of the first byte).
enum Scenario : uint8_t {
    Exists = 1,       // an old file with the input's bytes
    ReadOnly = 2,     // … marked read-only: the save must be refused
    ThroughLink = 4,  // the target's name is a link to the real file beside it
    LongName = 8,     // the longest name the folder takes (255 bytes)
    Planted = 16,     // links and leftovers at the names that earlier versions used
    Folder = 32,      // a folder stands at the target's name: refused
    UmlautName = 64,  // a name with multi-byte characters, cut inside one by a naive shortening
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzScratchFolder folder;
    if (size == 0) return 0;
    const uint8_t scenario = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    folder.Empty();

    TDaten d;
    ReadVyr(bytes, d);  // whatever the outcome: the record as it then stands is saved

    std::string name = "messung.vyr";
    if (scenario & LongName) name = std::string(251, 'n') + ".vyr";
    if (scenario & UmlautName) {
        name.clear();
        while (name.size() + 2 + 4 <= 255)
            name += "\xC3\xBC";      // ü
        name = "x" + name + ".vyr";  // 255 bytes: ü split at every even cut
    }
    const fs::path real = folder.path() / name;
    const fs::path target = (scenario & ThroughLink) ? folder.path() / "verweis.vyr" : real;
    if (scenario & ThroughLink) fs::create_symlink(name, target);

    const bool exists = (scenario & (Exists | ReadOnly)) != 0;
    if (scenario & Folder) {
        fs::create_directory(real);
    } else if (exists) {
        Write(real, bytes);
        if (scenario & ReadOnly) fs::permissions(real, fs::perms(0444));
    }
    const fs::path victim = folder.path() / "fremd.txt";
    if (scenario & Planted) {
        Write(victim, "nicht anfassen");
        const std::string stem = "." + name.substr(0, 240);  // the old names did not fit long names
        fs::create_symlink(victim, folder.path() / (stem + ".tmp0"));
        for (int i = 1; i < 20; ++i)
            Write(folder.path() / (stem + ".tmp" + std::to_string(i)), "Rest");
    }
    const std::set<std::string> before = Entries(folder.path());
    const fs::perms oldPerms = exists ? fs::status(real).permissions() : fs::perms::none;

    const Outcome<void> saved = SaveToFile(target.string(), d);
    const bool openFailed = !saved && saved.error().code != MessageCode::FileWriteFailed;

    // Nothing but the target changed (a new file at most); no temporary file is left.
    std::set<std::string> after = before;
    if (saved) after.insert(name);
    Check(Entries(folder.path()) == after);
    if (scenario & ThroughLink) Check(fs::is_symlink(target));
    if (scenario & Planted) Check(Read(victim) == "nicht anfassen");

    if (scenario & Folder) {
        Check(openFailed && fs::is_directory(real));
    } else if (scenario & ReadOnly) {
        Check(openFailed && Read(real) == bytes);
        Check(fs::status(real).permissions() == oldPerms);
    } else {
        Check(saved.ok());
        Check(Read(real) == VyrFileText(d));
        if (exists) Check(fs::status(real).permissions() == oldPerms);
        TDaten back;
        Check(LoadFromFile(target.string(), back).ok());
        Check(back.AnzWert == d.AnzWert);
    }
    return 0;
}
