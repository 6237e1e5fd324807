// The file backend of one open box: reads the whole box file at open, repairs a damaged
// tail (keeping the cut bytes in a side file), appends each write durably into zeroed room kept
// ahead of the last frame while the box is open (cut at close), and rewrites the file without dead frames.
#pragma once

#include "boxstore/file_io.h"
#include "boxstore/frame.h"
#include "boxstore/kopa_aes_cipher.h"
#include "boxstore/lock_file.h"
#include "boxstore/read_write_sync.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kopa {

class BinaryWriterImpl;
class Keystore;
class TypeRegistryImpl;

class StorageBackendVm {
public:
    StorageBackendVm(std::filesystem::path boxFile, std::unique_ptr<LockFile> lock, KopaAesCipher cipher,
                     bool crashRecovery = true);
    ~StorageBackendVm();

    // Opens the read and write handles; the append offset becomes the file's length.
    void open();
    // Loads every sound frame into the keystore; repairs a damaged tail.
    void initialize(const TypeRegistryImpl& registry, Keystore& keystore);
    // Appends the frames of one transaction with one write call, then flushes them to
    // stable storage. On failure the file is cut back to the append offset.
    void writeFrames(const std::vector<std::shared_ptr<Frame>>& frames);
    // Rewrites the box file with only the given live frames, keeping their file order.
    void compact(const std::vector<std::shared_ptr<Frame>>& frames);
    // Closes the handles and deletes the lock file this backend holds.
    void close(); // _closeInternal

    const std::filesystem::path& path() const { return boxFile_; }
    std::filesystem::path compactionPath() const;
    std::uint64_t appendOffset() const { return appendOffset_; }
    bool compactionPending() const { return compactionPending_; }
    bool supportsCompaction() const { return true; }
    // The side file of the last repair (empty when none was needed).
    const std::filesystem::path& lastRepairFile() const { return lastRepairFile_; }

private:
    void recover(std::uint64_t offset, const std::vector<std::uint8_t>& tail); // tail: the bytes from offset on
    void compactInternal(const std::vector<std::shared_ptr<Frame>>& frames);
    // Writes zeros from the end of the room to past end.
    void reserve(std::uint64_t end);

    std::filesystem::path boxFile_;
    std::unique_ptr<LockFile> lock_;
    KopaAesCipher cipher_;
    bool crashRecovery_;
    ReadWriteSync sync_;
    file_io::File readRaf_;
    file_io::File writeRaf_;
    std::uint64_t appendOffset_ = 0;
    std::uint64_t reservedEnd_ = 0; // end of the zeroed room after appendOffset_ (the file's length)
    const TypeRegistryImpl* registry_ = nullptr;
    std::unique_ptr<BinaryWriterImpl> writer_; // the bytes of an append, kept for the next one
    bool compactionPending_ = false;
    bool closed_ = false;
    std::filesystem::path lastRepairFile_;
};

// The name of a side file for bytes cut from a box file at the given moment:
// "<box file>.rusak-<UTC yyyyMMddTHHmmss>".
std::filesystem::path repairFileName(const std::filesystem::path& boxFile, std::int64_t unixSeconds);

} // namespace kopa
