/*
 * Copies the table package from the application's files to persistent storage, as a read task
 * followed by a write task. File access runs on workers, and names are checked before a path is
 * built from them. The write goes to a side file that is then renamed, so a reader of the final
 * name finds the old file or the complete new one.
 */
#include "framework/Rowcraft/BlueprintControlFlow/PreProcessBlueprintMobile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/Paths.h"
#include "engine/Kernel/Tasks.h"

namespace Rowcraft::BlueprintControlFlow {

namespace {

// A plain file name: the copy never reads or writes outside its two folders.
void RequirePlainName(const std::string& fileName) {
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find_first_of("/\\") != std::string::npos)
        throw Engine::ArgumentException("'" + fileName + "' is not a plain file name.", "fileName");
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Engine::IOException("Cannot read " + path.string() + ".");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end sets eof, not bad, so an empty file gives an empty vector and only a read
    // error throws.
    if (in.bad()) throw Engine::IOException("Cannot read " + path.string() + ".");
    return bytes;
}

// Blueprints_v1.0.zip is first written as Blueprints_v1.0.zip.part in the same folder, because a
// rename replaces its target in one step only within one file system.
void WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            throw Engine::IOException("Cannot write " + temporary.string() + ".");
        }
    }
    // The data should reach the disk before the rename does; otherwise a power loss could leave
    // the final name on an incomplete file.
    const int fd = ::open(temporary.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        throw Engine::IOException("Cannot replace " + path.string() + ".");
    }
}

}  // namespace

Engine::Task<> PreProcessBlueprintMobile::LoadBundledAsset() {
    std::vector<uint8_t> bytes = co_await LoadBundledAssetDesktop(FileName);
    // Reached only when the read succeeded, so a failed read leaves the stored copy as it was.
    Engine::Task<> moving = MoveBlueprintToDevice(FileName, std::move(bytes));
    co_await moving;
}

// Not a coroutine: a bad name throws at the call, while the unsupported read arrives as a failed
// task.
Engine::Task<std::vector<uint8_t>> PreProcessBlueprintMobile::LoadBundledAssetMobile(std::string fileName) {
    RequirePlainName(fileName);
    const std::string address =
        "jar:file://" + Engine::Paths::ResourcesPath().string() + "!/assets/" + fileName;
    return Engine::FromException<std::vector<uint8_t>>(std::make_exception_ptr(Engine::NotSupportedException(
        "Cannot read " + address + ": there is no installed package on this platform.")));
}

Engine::Task<std::vector<uint8_t>> PreProcessBlueprintMobile::LoadBundledAssetDesktop(std::string fileName) {
    RequirePlainName(fileName);
    const std::string address =
        Engine::Paths::ResourcesPath().string() + "/" + BundledFolder + "/" + fileName;
    Engine::Debug::Log("Load blueprint " + address);
    return Engine::RunOnWorker([address] { return ReadFile(address); });
}

Engine::Task<> PreProcessBlueprintMobile::MoveBlueprintToDevice(std::string fileName,
                                                                std::vector<uint8_t> bytes) {
    RequirePlainName(fileName);
    const std::string path = Engine::Paths::PersistentDataPath().string() + "/" + fileName;
    Engine::Debug::Log("Move Blueprint To " + path);
    // The worker owns its path and bytes, as this function's parameters are gone once it returns.
    return Engine::RunOnWorker([path, bytes = std::move(bytes)] { WriteFileAtomically(path, bytes); });
}

}  // namespace Rowcraft::BlueprintControlFlow
