#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/SetupSignature.h"
#include "tests/support/TestSigningKey.h"

namespace {

using platform::CheckSignatureFile;
using platform::ParsePublicKeys;
using platform::SetupCheck;
using platform::SetupManifest;

const std::string kSetup = "#!/bin/sh\necho installed\n";

SetupCheck Check(const std::string& file, const std::string& version, const std::string& keys,
                 SetupManifest* manifest = nullptr) {
    SetupManifest ignored;
    return CheckSignatureFile(file, version, ParsePublicKeys(keys),
                              manifest != nullptr ? *manifest : ignored);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(SetupSignatureTest, APinnedKeyVerifiesTheManifest) {
    testsupport::TestSigningKey publisher;
    const std::string file = publisher.SignatureFile("1.2.0.0", kSetup);
    SetupManifest manifest;
    EXPECT_EQ(Check(file, "1.2.0.0", publisher.PublicHex(), &manifest), SetupCheck::Passed);
    EXPECT_EQ(manifest.version, "1.2.0.0");
    EXPECT_EQ(manifest.size, kSetup.size());
    platform::Sha256 sha;
    sha.Add(kSetup);
    EXPECT_EQ(manifest.sha256, sha.FinishHex());
}

TEST(SetupSignatureTest, EitherOfTwoPinnedKeysWillDo) {
    testsupport::TestSigningKey old, current;
    const std::string file = current.SignatureFile("2.0", kSetup);
    EXPECT_EQ(Check(file, "2.0", old.PublicHex() + "," + current.PublicHex()), SetupCheck::Passed);
    EXPECT_EQ(Check(file, "2.0", current.PublicHex() + ", " + old.PublicHex()), SetupCheck::Passed);
}

TEST(SetupSignatureTest, RefusedSignatureFiles) {
    testsupport::TestSigningKey publisher, stranger;
    const std::string key = publisher.PublicHex();
    const std::string good = publisher.SignatureFile("1.2.0.0", kSetup);
    const std::string signatureLine = good.substr(good.rfind("ed25519 "));
    std::string flipped = good;
    flipped[flipped.size() - 2] = flipped[flipped.size() - 2] == '0' ? '1' : '0';
    struct Case {
        const char* what;
        std::string file;
        std::string version;
        std::string keys;
        SetupCheck expected;
    };
    const Case cases[] = {
        {"no key pinned", good, "1.2.0.0", "", SetupCheck::NoKey},
        {"a key of the wrong length", good, "1.2.0.0", key.substr(2), SetupCheck::NoKey},
        {"signed by another key", stranger.SignatureFile("1.2.0.0", kSetup), "1.2.0.0", key,
         SetupCheck::BadSignature},
        {"signature bits changed", flipped, "1.2.0.0", key, SetupCheck::BadSignature},
        {"size changed after signing",
         Replace(good, "size " + std::to_string(kSetup.size()),
                 "size " + std::to_string(kSetup.size() + 1)),
         "1.2.0.0", key, SetupCheck::BadSignature},
        {"announced version differs", good, "1.3.0.0", key, SetupCheck::OtherVersion},
        {"version in other letter case", publisher.SignatureFile("1.2a", kSetup), "1.2A", key,
         SetupCheck::OtherVersion},
        {"empty", "", "1.2.0.0", key, SetupCheck::Malformed},
        {"no signature line", good.substr(0, good.rfind("ed25519 ")), "1.2.0.0", key,
         SetupCheck::Malformed},
        {"signature line only", signatureLine, "1.2.0.0", key, SetupCheck::Malformed},
        {"no final line break", good.substr(0, good.size() - 1), "1.2.0.0", key,
         SetupCheck::Malformed},
        {"carriage returns", Replace(good, "\n", "\r\n"), "1.2.0.0", key, SetupCheck::Malformed},
        {"upper-case digest", Replace(good, "sha256 ", "sha256 A"), "1.2.0.0", key,
         SetupCheck::Malformed},
        {"leading zero in size", Replace(good, "size ", "size 0"), "1.2.0.0", key,
         SetupCheck::Malformed},
        {"extra line", Replace(good, "ed25519", "note x\ned25519"), "1.2.0.0", key,
         SetupCheck::Malformed},
        {"other header", Replace(good, "orvix-setup 1", "orvix-setup 2"), "1.2.0.0", key,
         SetupCheck::Malformed},
        {"over the size bound", std::string(2000, 'x') + good, "1.2.0.0", key,
         SetupCheck::Malformed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Check(c.file, c.version, c.keys), c.expected) << c.what;
    }
}

// A file's bytes at the very end of readable memory: a check that reads past them faults.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::string& bytes) : page_(sysconf(_SC_PAGESIZE)) {
        void* pages =
            mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = pages == MAP_FAILED ? nullptr : static_cast<char*>(pages);
        if (base_ != nullptr) {
            mprotect(base_ + page_, page_, PROT_NONE);
            std::memcpy(base_ + page_ - bytes.size(), bytes.data(), bytes.size());
            view_ = std::string_view(base_ + page_ - bytes.size(), bytes.size());
        }
    }
    ~GuardedBytes() {
        if (base_ != nullptr) {
            munmap(base_, 2 * page_);
        }
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    bool Ok() const { return base_ != nullptr; }
    std::string_view View() const { return view_; }

private:
    std::size_t page_;
    char* base_ = nullptr;
    std::string_view view_;
};

TEST(SetupSignatureTest, FilesTooShortToHoldALineAreRefusedWithoutReadingPastThem) {
    testsupport::TestSigningKey publisher;
    const auto keys = ParsePublicKeys(publisher.PublicHex());
    for (const std::string file : {"\n", "x", "\n\n"}) {
        const GuardedBytes bytes(file);
        ASSERT_TRUE(bytes.Ok());
        SetupManifest manifest;
        EXPECT_EQ(CheckSignatureFile(bytes.View(), "1.2.0.0", keys, manifest),
                  SetupCheck::Malformed)
            << file.size() << " bytes";
    }
}

TEST(SetupSignatureTest, PublicKeySettingText) {
    const std::string a(64, 'a');
    const std::string b = std::string(63, '0') + "F";
    EXPECT_EQ(ParsePublicKeys(a).size(), 1u);
    EXPECT_EQ(ParsePublicKeys(" " + a + " , " + b).size(), 2u);
    EXPECT_EQ(ParsePublicKeys(a + "," + b + "," + a).size(), 2u);  // two at most
    EXPECT_EQ(ParsePublicKeys("zz" + a.substr(2) + "," + b).size(), 1u);
    EXPECT_TRUE(ParsePublicKeys("").empty());
    EXPECT_TRUE(ParsePublicKeys(",,").empty());
    EXPECT_TRUE(ParsePublicKeys(a + "0").empty());
    EXPECT_EQ(ParsePublicKeys(b).front()[31], 0x0F);
}

TEST(SetupSignatureTest, Sha256InPieces) {
    platform::Sha256 sha;
    sha.Add("a");
    sha.Add("bc");
    EXPECT_EQ(sha.FinishHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
