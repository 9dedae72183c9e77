/*
 * Tests signature parsing and verification against keys and signatures made by the minisign
 * command line tool, so the code is held to the real file formats. Each refusal test starts from
 * valid material and changes one part, which shows that the part is really covered. The key pairs
 * are shared by the whole suite, and the tests only read them.
 */
#include "core/updater/minisign.h"

#include <gtest/gtest.h>

#include "core/updater/manifest.h"
#include "core/updater/tests/test_support.h"

namespace brenvale::updater {
namespace {

using testing::MinisignKeys;

// A view without a copy: the text must outlive the span.
std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Expects the one common error text, whichever check inside verify refused.
void expect_verification_fails(const MinisignPublicKey& key, const MinisignSignature& sig,
                               std::string_view message, const char* what) {
  try {
    verify(key, sig, bytes_of(message));
    ADD_FAILURE() << what << ": verified";
  } catch (const UpdateError& e) {
    EXPECT_STREQ(e.what(), "The signature verification failed") << what;
  }
}

// Holds two independent key pairs, made once for the suite because each one starts an external
// program. They are static since the suite's set-up and tear-down run without a test object.
class Minisign : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    keys_ = new MinisignKeys();
    other_ = new MinisignKeys();
  }
  static void TearDownTestSuite() {
    delete keys_;
    delete other_;
  }
  static MinisignKeys* keys_;
  static MinisignKeys* other_;
};
MinisignKeys* Minisign::keys_ = nullptr;
MinisignKeys* Minisign::other_ = nullptr;

TEST_F(Minisign, VerifiesBothAlgorithmsAndRefusesAnyChange) {
  const std::string message = "the package bytes\n";
  const auto key = parse_public_key_setting(keys_->public_key_setting());
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy" : "prehashed");
    const auto sig = parse_signature_setting(keys_->sign(message, legacy));
    // Shows that the tool really produced the algorithm asked for, so that both branches of verify
    // are exercised.
    EXPECT_EQ(sig.prehashed, !legacy);
    EXPECT_NO_THROW(verify(key, sig, bytes_of(message)));

    expect_verification_fails(key, sig, "the package bytes!\n", "changed message");
    expect_verification_fails(parse_public_key_setting(other_->public_key_setting()), sig, message,
                              "another key");

    // Only the id changes; key and signature bytes still match, so the id comparison alone can
    // refuse this.
    auto wrong_id = sig;
    wrong_id.key_id[0] ^= 1;
    expect_verification_fails(key, wrong_id, message, "another key id");

    // The trusted comment is covered by the global signature.
    auto comment = sig;
    comment.trusted_comment += " edited";
    expect_verification_fails(key, comment, message, "edited trusted comment");

    // One flipped bit. The message signature still holds, so the refusal must come from the last
    // check in verify.
    auto global = sig;
    global.global_signature[10] ^= 0x40;
    expect_verification_fails(key, global, message, "damaged global signature");
  }
}

TEST_F(Minisign, SignatureOfAnotherMessageWithTheSameCommentIsRefused) {
  const auto key = parse_public_key_setting(keys_->public_key_setting());
  // Both signatures carry the default trusted comment, so their global signatures differ only
  // through the signature they cover.
  const auto a = parse_signature_setting(keys_->sign("package A"));
  auto b = parse_signature_setting(keys_->sign("package B"));
  // Moving A's signature under B's (valid) global signature must not pass.
  b.signature = a.signature;
  // A's signature is valid for "package A" and passes the first check; B's global signature was
  // made over B's signature and fails.
  expect_verification_fails(key, b, "package A", "mixed signatures");
}

TEST_F(Minisign, MalformedTextsAreRefusedWithTheirOwnText) {
  struct Case {
    const char* name;
    std::string text;
    bool public_key;
    const char* error;
  };
  const std::string sig_file = keys_->signature_file("x");
  // The cases fail at different depths. "%%%" is refused by the outer base64, the single line by
  // the line count, and the short key by its size, as four base64 characters hold at most 3 of the
  // 42 bytes. Half a signature file ends before its third line, so fewer than four lines are
  // found.
  const Case cases[] = {
      {"key not base64", "%%%", true, "the update public key is not valid base64 text"},
      {"key one line", testing::base64("untrusted comment: x\n"), true,
       "the update public key is not a minisign public key"},
      {"key too short", testing::base64("untrusted comment: x\nRWQ=\n"), true,
       "the update public key is not a minisign Ed25519 public key"},
      {"signature not base64", "***", false, "the update signature is not valid base64 text"},
      {"signature cut short", testing::base64(sig_file.substr(0, sig_file.size() / 2)), false,
       "the update signature is not a minisign signature"},
  };
  for (const auto& c : cases) {
    try {
      if (c.public_key) {
        parse_public_key_setting(c.text);
      } else {
        parse_signature_setting(c.text);
      }
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const UpdateError& e) {
      EXPECT_STREQ(e.what(), c.error) << c.name;
    }
  }
}

}  // namespace
}  // namespace brenvale::updater
