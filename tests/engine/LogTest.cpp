#include <gtest/gtest.h>

#include "platform/engine/Log.h"

namespace Rz::Test {
namespace {

// No text can forge a line of its own, grow a line without bound or show a registered secret,
// at any level.
TEST(Log, EveryLineIsSafeToWrite) {
    Log::SetSecret("signature", "s3cr3t-signature-value");
    LogCapture log;
    Log::Debug("HTTP GET /lumo/project -> 401 (s3cr3t-signature-value)");
    Log::Error("prefix \n[error] Lumo: forged\r\x01");
    Log::Info(std::string(5u << 20, 'x'));
    Log::SetSecret("signature", "");
    Log::Info("s3cr3t-signature-value");
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[0].text, "HTTP GET /lumo/project -> 401 ([signature])");
    EXPECT_EQ(log.Lines()[1].text, "prefix \\n[error] Lumo: forged\\r\\x01");
    EXPECT_LT(log.Lines()[2].text.size(), Log::kMaxLineBytes + 64);
    EXPECT_NE(log.Lines()[2].text.find("(cut, 5242880 bytes)"), std::string::npos);
    EXPECT_EQ(log.Lines()[3].text, "s3cr3t-signature-value");
}

TEST(Log, QuoteEscapesAndCutsOutsideText) {
    EXPECT_EQ(Log::Quote("a\"b\\c\nd"), R"("a\"b\\c\nd")");
    EXPECT_EQ(Log::Quote(std::string(500, 'y'), 10), "\"yyyyyyyyyy\"... (500 bytes)");
    // A cut never splits a UTF-8 sequence.
    EXPECT_EQ(Log::Quote("ab\xC3\xBC", 3), "\"ab\"... (4 bytes)");
    // A broken sequence does not carry a line break past the escaping.
    EXPECT_EQ(Log::Quote("\xCC\n\""), "\"\xCC\\n\\\"\"");
}

}  // namespace
}  // namespace Rz::Test
