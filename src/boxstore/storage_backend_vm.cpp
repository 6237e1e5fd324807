#include "boxstore/storage_backend_vm.h"

#include "boxstore/binary_writer.h"
#include "boxstore/buffered_file.h"
#include "boxstore/frame_helper.h"
#include "boxstore/keystore.h"
#include "boxstore/kopa_error.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <iostream>

namespace kopa {

namespace {
// Zeroed room written ahead of the last frame while a box is open: an eighth of what the file holds, from 4 KB
// to 128 KB. A sync after an append into room that the file already holds writes the data alone; one that grows
// the file must also commit its new size to the file system's journal, which costs about as much again.
constexpr std::uint64_t kRuangMin = 4 * 1024;
constexpr std::uint64_t kRuangMaks = 128 * 1024;

bool semuaNol(const std::vector<std::uint8_t>& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}
} // namespace

std::filesystem::path repairFileName(const std::filesystem::path& boxFile, std::int64_t unixSeconds)
{
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
    std::filesystem::path name = boxFile;
    name += ".rusak-";
    name += stamp;
    return name;
}

StorageBackendVm::StorageBackendVm(std::filesystem::path boxFile, std::unique_ptr<LockFile> lock, KopaAesCipher cipher,
                                   bool crashRecovery)
    : boxFile_(std::move(boxFile))
    , lock_(std::move(lock))
    , cipher_(std::move(cipher))
    , crashRecovery_(crashRecovery)
{
}

StorageBackendVm::~StorageBackendVm() = default;

std::filesystem::path StorageBackendVm::compactionPath() const
{
    std::string p = boxFile_.string();
    p.resize(p.size() - 5); // ".kopa"
    return p + ".kopac";
}

void StorageBackendVm::open()
{
    readRaf_ = file_io::File(boxFile_, file_io::Mode::read);
    writeRaf_ = file_io::File(boxFile_, file_io::Mode::write);
    appendOffset_ = writeRaf_.length();
    reservedEnd_ = appendOffset_;
}

void StorageBackendVm::initialize(const TypeRegistryImpl& registry, Keystore& keystore)
{
    registry_ = &registry;
    std::vector<std::uint8_t> tail;
    const std::int64_t recoveryOffset = FrameIoHelper::framesFromFile(boxFile_, keystore, registry, cipher_, &tail);
    if (recoveryOffset >= 0 && semuaNol(tail)) {
        // The zeroed room of a box that was not closed: frames go on where the last one ends.
        appendOffset_ = static_cast<std::uint64_t>(recoveryOffset);
        return;
    }
    if (recoveryOffset >= 0) {
        if (!crashRecovery_)
            throw KopaError("Wrong checksum in box file. Box is corrupted.");
        recover(static_cast<std::uint64_t>(recoveryOffset), tail);
    }
}

void StorageBackendVm::recover(std::uint64_t offset, const std::vector<std::uint8_t>& tail)
{
    // Keep the bytes that are about to be cut, durably, before anything is truncated.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::filesystem::path base = repairFileName(boxFile_, now);
    std::filesystem::path side = base;
    file_io::File sideFile;
    for (int attempt = 2;; ++attempt) {
        try {
            sideFile = file_io::File(side, file_io::Mode::createNew);
            break;
        } catch (const std::filesystem::filesystem_error& e) {
            if (e.code() != std::errc::file_exists || attempt > 1000)
                throw;
            side = base;
            side += "-" + std::to_string(attempt);
        }
    }
    sideFile.writeAt(0, tail.data(), tail.size());
    sideFile.sync();
    sideFile.close();
    file_io::syncFolder(boxFile_.parent_path());
    lastRepairFile_ = side;

    std::cout << "Recovering corrupted box." << std::endl;
    writeRaf_.truncate(offset);
    writeRaf_.sync();
    appendOffset_ = offset;
    reservedEnd_ = offset;
}

void StorageBackendVm::reserve(std::uint64_t end)
{
    // Frames land in room of zeros that one write made ahead of them, so most syncs change no file size. The
    // room holds no frame: a reader stops at its first zero length, and this backend takes zeros up to the end
    // of the file for room, not damage.
    static constexpr std::uint8_t kZeros[16 * 1024] = {};
    const std::uint64_t newEnd = end + std::clamp(end / 8, kRuangMin, kRuangMaks);
    while (reservedEnd_ < newEnd) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(newEnd - reservedEnd_, sizeof kZeros));
        writeRaf_.writeAt(reservedEnd_, kZeros, n);
        reservedEnd_ += n;
    }
}

void StorageBackendVm::writeFrames(const std::vector<std::shared_ptr<Frame>>& frames)
{
    sync_.syncWrite([&] {
        if (!writeRaf_.isOpen())
            throw KopaError("The box file is not open.");
        // One writer for every append: its buffer is made once, not per put.
        if (!writer_)
            writer_ = std::make_unique<BinaryWriterImpl>(*registry_);
        BinaryWriterImpl& writer = *writer_;
        writer.reset();
        std::vector<std::uint32_t> lengths;
        lengths.reserve(frames.size());
        for (const auto& frame : frames)
            lengths.push_back(writer.writeFrame(*frame, cipher_));
        const auto bytes = writer.toBytes();
        try {
            if (appendOffset_ + bytes.size() > reservedEnd_)
                reserve(appendOffset_ + bytes.size());
            writeRaf_.writeAt(appendOffset_, bytes.data(), bytes.size());
            writeRaf_.sync();
        } catch (...) {
            // Cut any partial bytes (and the room) so the file ends with the last acknowledged frame.
            try {
                writeRaf_.truncate(appendOffset_);
            } catch (...) {
            }
            reservedEnd_ = std::min(reservedEnd_, appendOffset_);
            throw;
        }
        for (std::size_t i = 0; i < frames.size(); ++i) {
            frames[i]->length = lengths[i];
            frames[i]->offset = static_cast<std::int64_t>(appendOffset_);
            appendOffset_ += lengths[i];
        }
    });
}

void StorageBackendVm::compact(const std::vector<std::shared_ptr<Frame>>& frames)
{
    if (compactionPending_)
        return;
    compactionPending_ = true;
    try {
        sync_.syncReadWrite([&] { compactInternal(frames); });
    } catch (...) {
        // A later compaction may try again; the box file is untouched.
        compactionPending_ = false;
        throw;
    }
    compactionPending_ = false;
}

void StorageBackendVm::compactInternal(const std::vector<std::shared_ptr<Frame>>& frames)
{
    if (!readRaf_.isOpen())
        throw KopaError("The box file is not open.");
    std::vector<std::shared_ptr<Frame>> sorted;
    sorted.reserve(frames.size());
    for (const auto& frame : frames) {
        if (frame->offset != -1)
            sorted.push_back(frame);
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->offset < b->offset; });

    const std::filesystem::path target = compactionPath();
    try {
        file_io::File out(target, file_io::Mode::truncate);
        BufferedFileReader reader(readRaf_);
        BufferedFileWriter writer(out);
        for (const auto& frame : sorted) {
            const auto at = static_cast<std::uint64_t>(frame->offset);
            if (reader.fileOffset() != at) {
                if (at < reader.fileOffset())
                    throw KopaError("Could not compact box: Unexpected EOF.");
                const std::uint64_t skip = at - reader.fileOffset();
                if (reader.remainingInBuffer() < skip && reader.loadBytes(static_cast<std::size_t>(skip)) < skip)
                    throw KopaError("Could not compact box: Unexpected EOF.");
                reader.advance(static_cast<std::size_t>(skip));
            }
            if (reader.remainingInBuffer() < frame->length && reader.loadBytes(frame->length) < frame->length)
                throw KopaError("Could not compact box: Unexpected EOF.");
            writer.write(reader.current(), frame->length);
            reader.advance(frame->length);
        }
        writer.flush();
        out.sync();
        out.close();
        std::filesystem::rename(target, boxFile_);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        throw;
    }
    file_io::syncFolder(boxFile_.parent_path());

    std::int64_t offset = 0;
    for (const auto& frame : sorted) {
        frame->offset = offset;
        offset += frame->length;
    }
    // The old handles still name the replaced file; switch to the new one.
    readRaf_.close();
    writeRaf_.close();
    open();
}

void StorageBackendVm::close()
{
    if (closed_)
        return;
    closed_ = true;
    sync_.syncReadWrite([&] {
        // A closed box file ends with its last frame, as every reader of the format expects.
        if (writeRaf_.isOpen() && reservedEnd_ > appendOffset_) {
            try {
                writeRaf_.truncate(appendOffset_);
                writeRaf_.sync();
            } catch (...) {
                // The room stays: this backend reads it as room when the box is opened again.
            }
        }
        readRaf_ = file_io::File();
        writeRaf_ = file_io::File();
        if (lock_)
            lock_->release();
    });
}

} // namespace kopa
