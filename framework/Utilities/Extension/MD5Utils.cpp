/*
 * Streams a file through OpenSSL's MD5 in blocks, so memory use does not grow with file size, and
 * turns the digest into hexadecimal text. Failures inside the anonymous namespace are thrown, and
 * the one public function turns them into a log entry and an empty result.
 */
#include "framework/Utilities/Extension/MD5Utils.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"

namespace Grundwerk::Scripts::Utilities::Extension::MD5Utils {

namespace {

// Lets the unique_ptr free the context on every exit, also when Fail throws midway.
struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

[[noreturn]] void Fail(const std::filesystem::path& fileName, const std::string& what) {
    throw Engine::IOException("Cannot digest " + fileName.string() + ": " + what);
}

std::string Digest(const std::filesystem::path& fileName) {
    std::error_code ec;
    // With `ec` the test does not throw; a missing path yields false and fails at the open below.
    if (std::filesystem::is_directory(fileName, ec)) Fail(fileName, "it is a folder");
    std::ifstream in(fileName, std::ios::binary);
    if (!in) Fail(fileName, "it cannot be opened");
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        Fail(fileName, "no MD5 digest");
    std::array<char, 64 * 1024> buffer;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last block is usually short and sets eof and fail together, so its bytes must be
        // hashed before the loop tests `in` again: 100000 bytes arrive as 65536, then 34464.
        const std::streamsize got = in.gcount();
        if (got > 0 && EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(got)) != 1)
            Fail(fileName, "the digest failed");
    }
    // The loop also ends on a read error; only eof shows that the whole file was hashed.
    if (in.bad() || !in.eof()) Fail(fileName, "it cannot be read");
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) Fail(fileName, "the digest failed");
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: 0x3C gives "3C".
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0F];
    }
    return text;
}

}  // namespace

std::string GetMD5HashFromFile(const std::filesystem::path& fileName) {
    try {
        return Digest(fileName);
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
        return {};
    }
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::MD5Utils
