/*
 * Checks hashing, hex text and random bytes with plain tests, then the device layer through a
 * fixture that resets Device around each test. Device is reached through static calls, so the
 * vibration count, opened addresses and refresh rate set by one test would otherwise still be
 * there for the next. The reset comes after the base set-up and before the base tear-down. The
 * quit test joins the two sides: a call on Device has to show up in the engine that ServicesTest
 * provides.
 */
#include <gtest/gtest.h>

#include <set>

#include "ServicesTestSupport.h"
#include "platform/services/Crypto.h"
#include "platform/services/Device.h"

namespace Rz::Test {
namespace {

TEST(CryptoTest, Sha256KnownVectors) {
    struct Case {
        std::string input;
        const char* digest;
    };
    // The 56-byte input cannot fit its padding and length into the first 64-byte block, so it
    // needs a second. The million bytes fill exactly 15625 blocks, which leaves the padding a
    // block of its own.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Crypto::ToHex(Crypto::Sha256(c.input)), c.digest) << c.input.substr(0, 20);
    }
    // Embedded zero bytes are hashed, not treated as an end.
    EXPECT_NE(Crypto::Sha256(std::string("a\0b", 3)), Crypto::Sha256(std::string("a")));
    // The byte and text forms agree.
    const uint8_t bytes[] = {'a', 'b', 'c'};
    EXPECT_EQ(Crypto::Sha256(std::span<const uint8_t>(bytes)), Crypto::Sha256("abc"));
}

TEST(CryptoTest, SecureRandomFillsDistinctBlocks) {
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        auto block = Crypto::SecureRandom(32);
        ASSERT_EQ(block.size(), 32u);
        seen.insert(Crypto::ToHex(block));
    }
    // A set drops duplicates, so eight entries mean that no block came up twice.
    EXPECT_EQ(seen.size(), 8u);
    uint8_t none[1];
    EXPECT_TRUE(Crypto::SecureRandom(none, 0));
    EXPECT_EQ(Crypto::ToHex(std::string_view("\x00\xff\x10", 3)), "00ff10");
}

class DeviceTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Device::ResetForTests();
    }
    void TearDown() override {
        Device::ResetForTests();
        ServicesTest::TearDown();
    }
};

TEST_F(DeviceTest, DesktopRecordsWhatThePhoneWouldDo) {
    EXPECT_EQ(Device::RefreshRateNumerator() / Device::RefreshRateDenominator(), 60);
    EXPECT_EQ(Device::ProductName(), "Rerizor");
    EXPECT_EQ(Device::AppVersion(), "1.0");
    EXPECT_TRUE(Device::IsAndroid());
    EXPECT_FALSE(Device::IsApple());

    Device::Vibrate();
    Device::Vibrate();
    EXPECT_EQ(Device::VibrateCount(), 2);
    Device::OpenURL("https://example.invalid/store?id=1");
    ASSERT_EQ(Device::OpenedURLs().size(), 1u);
    EXPECT_EQ(Device::OpenedURLs()[0], "https://example.invalid/store?id=1");

    Device::SetRefreshRate(120000, 1001);
    // Integer division cuts 119.88 down to 119.
    EXPECT_EQ(Device::RefreshRateNumerator() / Device::RefreshRateDenominator(), 119);
    Device::SetRefreshRate(0, 1);  // ignored
    EXPECT_EQ(Device::RefreshRateNumerator(), 120000);
}

TEST_F(DeviceTest, QuitStopsTheEngineLoop) {
    EXPECT_FALSE(engine.QuitRequested());
    Device::Quit();
    EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
}  // namespace Rz::Test
