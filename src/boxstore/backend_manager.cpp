/*
 * Opens a box by name: it prepares the folder, takes the lock, settles which data file counts and
 * hands both to a storage backend. The lock has to come before the clean-up, which deletes and
 * renames files.
 */
#include "boxstore/backend_manager.h"

#include "boxstore/file_io.h"
#include "boxstore/kopa_aes_cipher.h"
#include "boxstore/kopa_error.h"
#include "boxstore/lock_file.h"
#include "boxstore/storage_backend_vm.h"

#include <iostream>

namespace kopa {

std::unique_ptr<BackendManagerInterface> BackendManager::select()
{
    return std::make_unique<BackendManager>();
}

std::filesystem::path BackendManager::findKopaFileAndCleanUp(const std::string& name, const std::filesystem::path& home)
{
    const std::filesystem::path boxFile = home / (name + ".kopa");
    const std::filesystem::path compactionFile = home / (name + ".kopac");
    const bool hasBox = std::filesystem::exists(boxFile);
    const bool hasCompaction = std::filesystem::exists(compactionFile);
    // While the box file still exists it is the one kept, and the compaction file is discarded. A
    // compaction file found alone takes the place of the box.
    if (hasBox && hasCompaction) {
        std::filesystem::remove(compactionFile);
    } else if (!hasBox && hasCompaction) {
        std::cout << "Restoring compacted file." << std::endl;
        std::filesystem::rename(compactionFile, boxFile);
        // Syncing the folder makes the rename itself durable, not just the file's contents.
        file_io::syncFolder(home);
    } else if (!hasBox) {
        file_io::File(boxFile, file_io::Mode::write).sync();
        file_io::syncFolder(home);
    }
    return boxFile;
}

std::unique_ptr<StorageBackendVm> BackendManager::open(const std::string& name,
                                                       const std::optional<std::filesystem::path>& home,
                                                       bool crashRecovery, KopaAesCipher cipher)
{
    if (!home || home->empty())
        throw KopaError("You need to initialize Kopa or provide a path to store the box.");
    std::filesystem::path folder = *home;
    // A path such as "a/b/" has an empty filename and becomes "a/b"; the root "/" has no relative
    // part and stays as it is.
    if (!folder.has_filename() && folder.has_relative_path())
        folder = folder.parent_path(); // drop a trailing separator
    std::filesystem::create_directories(folder);

    auto lock = std::make_unique<LockFile>(folder / (name + ".lock"));
    const std::filesystem::path boxFile = findKopaFileAndCleanUp(name, folder);
    auto backend = std::make_unique<StorageBackendVm>(boxFile, std::move(lock), std::move(cipher), crashRecovery);
    // If this throws, the backend is destroyed on the way out, along with the lock it was given.
    backend->open();
    return backend;
}

} // namespace kopa
