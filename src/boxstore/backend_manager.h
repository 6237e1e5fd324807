// Finds, cleans up and opens the files of a box in the store's home folder.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace kopa {

class KopaAesCipher;
class StorageBackendVm;

class BackendManagerInterface {
public:
    virtual ~BackendManagerInterface() = default;
    virtual std::unique_ptr<StorageBackendVm> open(const std::string& name,
                                                   const std::optional<std::filesystem::path>& home, bool crashRecovery,
                                                   KopaAesCipher cipher) = 0;
};

class BackendManager : public BackendManagerInterface {
public:
    static std::unique_ptr<BackendManagerInterface> select();

    // Takes the box's lock first, then tidies its files: nothing of a box that another
    // process holds is touched.
    std::unique_ptr<StorageBackendVm> open(const std::string& name, const std::optional<std::filesystem::path>& home,
                                           bool crashRecovery, KopaAesCipher cipher) override;

    // The box file, after removing an unfinished compaction file or restoring a finished one.
    static std::filesystem::path findKopaFileAndCleanUp(const std::string& name, const std::filesystem::path& home);
};

} // namespace kopa
