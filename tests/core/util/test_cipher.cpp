/*
 * Checks the block cipher against fixed byte vectors, then the text functions built around it,
 * which turn a string into upper-case hex and back, and last the MD5 hex output. The text
 * functions take their keys from config.ini in the folder named by ULP_HOME. The fixture therefore
 * points that variable at an empty folder, which gives the default keys unless a test writes a
 * file. Failed calls are checked for leaving the caller's buffer as it was.
 */
#include "cblowfish.h"
#include "cipher.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string encrypted(const char* plain)
{
    char out[256] = {};
    EXPECT_TRUE(encryptText(plain, out));
    return out;
}

// Runs a test with ULP_HOME pointing at a fresh folder.
class CipherHome : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // The variable belongs to the whole process, so TearDown has to remove it before tests
        // outside this fixture run.
        qputenv("ULP_HOME", home.path().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("ULP_HOME"); }

    void writeSettings(const char* text)
    {
        QFile file(home.filePath("config.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir home;
};

} // namespace

TEST(Blowfish, PublishedTestVectors)
{
    const struct
    {
        uint8_t key[8];
        uint8_t plain[8];
        uint8_t cipher[8];
    } vectors[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0},
         {0x4E, 0xF9, 0x97, 0x45, 0x61, 0x98, 0xDD, 0x78}},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         {0x51, 0x86, 0x6F, 0xD5, 0xB8, 0x5E, 0xCB, 0x8A}},
        {{0x30, 0, 0, 0, 0, 0, 0, 0},
         {0x10, 0, 0, 0, 0, 0, 0, 0x01},
         {0x7D, 0x85, 0x6F, 0x9A, 0x61, 0x30, 0x63, 0xF2}},
    };
    for (const auto& v : vectors) {
        uint8_t block[8];
        std::memcpy(block, v.plain, 8);
        const CBlowfish cipher(v.key, 8);
        // Both calls work in place on one 8-byte block, so the same buffer must hold the cipher
        // bytes after this call and the plain bytes again after decrypt.
        cipher.encrypt(block, 8);
        EXPECT_EQ(0, std::memcmp(block, v.cipher, 8));
        cipher.decrypt(block, 8);
        EXPECT_EQ(0, std::memcmp(block, v.plain, 8));
    }
}

TEST_F(CipherHome, StoredLengthAlwaysAddsPadding)
{
    // At least one byte of padding is added before the text is cut into 8-byte blocks of 16 digits
    // each. Seven characters fill one block and give 16 digits; eight need a second block and give
    // 32; 63 give eight blocks and 128 digits.
    const struct
    {
        const char* plain;
        size_t digits;
    } cases[] = {
        {"", 16},
        {"12345", 16},
        {"1234567", 16},
        {"12345678", 32},
        {"123456789012345", 32},
        {"123456789012345678901234567890123456789012345678901234567890123", 128},
    };
    for (const auto& c : cases) {
        const std::string hex = encrypted(c.plain);
        EXPECT_EQ(hex.size(), c.digits) << c.plain;
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    }
}

TEST_F(CipherHome, EveryLengthRoundTrips)
{
    std::string plain;
    for (int length = 0; length <= 63; ++length) {
        char hex[256] = {};
        // Holds the longest text tried, 63 characters, and its terminator.
        char back[64] = {};
        ASSERT_TRUE(encryptPassword(plain.c_str(), hex));
        ASSERT_TRUE(decryptPassword(hex, back));
        EXPECT_EQ(std::string(back), plain);
        ASSERT_TRUE(encryptText(plain.c_str(), hex));
        ASSERT_TRUE(decryptText(hex, back));
        EXPECT_EQ(std::string(back), plain);
        // Adds a different printable character each round, so a swapped or lost block shows up in
        // the comparison.
        plain.push_back(char('!' + length));
    }
}

TEST_F(CipherHome, SameTextSameCipherAndEqualBlocksEqualRuns)
{
    EXPECT_EQ(encrypted("secret"), encrypted("secret"));
    const std::string hex = encrypted("ABCDEFGHABCDEFGH");
    // Blocks are encrypted without chaining: the text is the same eight characters twice, so
    // digits 0 to 15 equal digits 16 to 31.
    EXPECT_EQ(hex.substr(0, 16), hex.substr(16, 16));
    // The two keys differ.
    char user[256] = {};
    encryptPassword("secret", user);
    EXPECT_NE(encrypted("secret"), user);
}

TEST_F(CipherHome, UndecipherableTextLeavesTheOutputAlone)
{
    std::string lower = encrypted("password");
    for (char& c : lower)
        c = char(std::tolower(c));
    // In order: lower-case digits, 15 digits, half a block, and a full block whose last character
    // is not a hex digit.
    const std::string cases[] = {lower, "0123456789ABCDE", "01234567", "0123456789ABCDEG"};
    for (const std::string& hex : cases) {
        char out[64] = "untouched";
        EXPECT_FALSE(decryptText(hex.c_str(), out)) << hex;
        EXPECT_STREQ(out, "untouched");
    }
    char empty[64] = "x";
    // Empty input counts as success and does write: the old "x" is replaced by an empty string.
    EXPECT_TRUE(decryptText("", empty));
    EXPECT_STREQ(empty, "");
}

TEST_F(CipherHome, OutputsThatCannotHoldTheResultAreNotWritten)
{
    // Five characters become 16 digits, which need 17 bytes with the terminator, so this buffer is
    // one byte short.
    char small[16] = "untouched";
    EXPECT_FALSE(encryptText("12345", small, sizeof small));
    EXPECT_STREQ(small, "untouched");
    const std::string hex = encrypted("a rather long password");
    char tiny[8] = "keep";
    EXPECT_FALSE(decryptText(hex.c_str(), tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "keep");
}

TEST_F(CipherHome, KeysComeFromTheSettingsFile)
{
    const std::string withDefault = encrypted("secret");
    writeSettings("[Cipher]\nDeviceKey=0011223344556677\n");
    QTemporaryDir other;
    // From here on the settings are read from the second folder, not from the one the fixture
    // made.
    qputenv("ULP_HOME", other.path().toLocal8Bit());
    {
        // The inner scope closes the file, and so flushes it, before the next encryption reads it.
        QFile file(other.filePath("config.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Cipher]\nDeviceKey=0011223344556677\n");
    }
    const std::string withSetting = encrypted("secret");
    EXPECT_NE(withSetting, withDefault);
    char back[64] = {};
    ASSERT_TRUE(decryptText(withSetting.c_str(), back));
    EXPECT_STREQ(back, "secret");
}

TEST_F(CipherHome, MalformedKeySettingFallsBackToTheDefault)
{
    const std::string withDefault = encrypted("secret");
    QTemporaryDir other;
    qputenv("ULP_HOME", other.path().toLocal8Bit());
    QFile file(other.filePath("config.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Cipher]\nDeviceKey=not-hex\n");
    file.close();
    EXPECT_EQ(encrypted("secret"), withDefault);
}

TEST(Md5, HexModesOfAbc)
{
    // Modes 2 and 3 give the full 32 digits in lower and upper case. Modes 0 and 1 give the middle
    // 16, which start after the first eight digits, 90015098. Another mode, 4 below, writes
    // nothing.
    const struct
    {
        int mode;
        const char* expected;
    } cases[] = {
        {0, "3cd24fb0d6963f7d"},
        {1, "3CD24FB0D6963F7D"},
        {2, "900150983cd24fb0d6963f7d28e17f72"},
        {3, "900150983CD24FB0D6963F7D28E17F72"},
    };
    for (const auto& c : cases) {
        char out[33] = {};
        md5Hex(out, "abc", c.mode);
        EXPECT_STREQ(out, c.expected) << "mode " << c.mode;
    }
    char untouched[33] = "same";
    md5Hex(untouched, "abc", 4);
    EXPECT_STREQ(untouched, "same");
}
