#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

// A private folder for the file-system fuzz targets, emptied before every run. It lies in /dev/shm
// where that exists (syncing costs nothing there) and in the temporary folder otherwise;
// VYR_FUZZ_DIR names another parent. It is removed when the process ends normally; after a crash
// it stays (vyr-fuzz-* in that parent).
class FuzzScratchFolder {
  public:
    FuzzScratchFolder() {
        const char* parent = std::getenv("VYR_FUZZ_DIR");
        std::filesystem::path base = parent ? std::filesystem::path(parent)
                                     : std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "vyr-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~FuzzScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FuzzScratchFolder(const FuzzScratchFolder&) = delete;
    FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Removes everything inside, whatever a run left there.
    void Empty() const {
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            std::error_code ec;
            std::filesystem::remove_all(entry.path(), ec);
        }
    }

  private:
    std::filesystem::path path_;
};
