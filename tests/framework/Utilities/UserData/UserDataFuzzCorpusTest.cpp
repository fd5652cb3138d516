// The fuzz entry of saved data over its seed corpus, as an ordinary test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// Declared by hand with C linkage, so the signature must match the definition.
extern "C" int SnapfolkUserDataFuzz(const uint8_t* data, size_t size);

namespace {

TEST(UserDataFuzzCorpus, EverySeedLoadsSavesAndSavesAgainTheSame) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SNAPFOLK_USER_DATA_FUZZ_CORPUS)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string bytes(static_cast<size_t>(entry.file_size()), '\0');
        std::ifstream in(entry.path(), std::ios::binary);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A short read sets failbit and ends the test, so a truncated seed is not passed on; a
        // zero-length seed is, with size 0.
        ASSERT_TRUE(in || bytes.empty());
        EXPECT_EQ(SnapfolkUserDataFuzz(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
        ++seeds;
    }
    // An empty corpus folder would otherwise pass without testing.
    EXPECT_GT(seeds, 0);
}

}  // namespace
