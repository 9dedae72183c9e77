// The update service end to end against local HTTPS servers: checks,
// downloads, signature verification and installation.
#include "core/updater/updater_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/updater/curl_http_client.h"
#include "core/updater/manifest.h"
#include "core/updater/tests/test_support.h"

namespace brenvale::updater {
namespace {

using testing::HttpsServer;
using testing::MinisignKeys;
using testing::TempDir;
using testing::TestCertificates;

// Records what the service sends in place of a real page channel. The mutex covers the writes in
// send; the tests read messages directly, which holds because download_and_install sends from
// within the call and has returned by then.
class CollectedMessages : public ChannelSender {
 public:
  void send(std::int64_t channel, const Json& message) override {
    std::lock_guard lock(mutex_);
    messages.emplace_back(channel, message);
  }
  std::vector<std::pair<std::int64_t, Json>> messages;

 private:
  std::mutex mutex_;
};

// Offers one package, for linux-x86_64, the platform key that service() configures. The signature
// goes in as given: check() only carries it along, so tests that never download can pass a
// placeholder like "sig".
std::string manifest(const std::string& version, const std::string& url,
                     const std::string& signature) {
  return Json{{"version", version},
              {"notes", "Fixes"},
              {"pub_date", "2025-01-02T03:04:05Z"},
              {"platforms", {{"linux-x86_64", {{"url", url}, {"signature", signature}}}}}}
      .dump();
}

// Certificates and signing keys are shared by the whole suite, while servers, install directory
// and message log are fresh for each test. A route or an installed file therefore can't leak from
// one test into another.
class UpdaterServiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    certs_ = new TestCertificates();
    keys_ = new MinisignKeys();
  }
  static void TearDownTestSuite() {
    delete certs_;
    delete keys_;
  }

  void SetUp() override {
    // Both servers present the same certificate, so a test that needs a fallback endpoint can rely
    // on second_ being accepted whenever server_ is.
    server_ = std::make_unique<HttpsServer>(certs_->server_cert, certs_->server_key);
    second_ = std::make_unique<HttpsServer>(certs_->server_cert, certs_->server_key);
    executable_ = install_dir_.path() / "brenvale";
    // The text and the 0755 mode set here are the baseline: refused installs must leave the text
    // as it is, and a good install must end with the same mode.
    testing::write_text(executable_, "old version");
    ::chmod(executable_.c_str(), 0755);
  }

  // An empty pubkey selects the suite's own key. The client gets the suite's CA file, and the
  // running version is fixed at 0.3.2, so 0.4.0 counts as an update while 0.3.2 and 0.3.1 do not.
  std::unique_ptr<Updater> service(std::vector<std::string> endpoints, std::string pubkey = {}) {
    if (pubkey.empty()) pubkey = keys_->public_key_setting();
    auto http = std::make_shared<CurlHttpClient>(CurlOptions{.ca_file = certs_->ca_file});
    return std::make_unique<Updater>(
        UpdaterConfig{std::move(endpoints), pubkey, "0.3.2", "linux-x86_64", executable_}, http,
        messages_);
  }

  // Everything in the install directory besides the executable.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(install_dir_.path())) {
      if (e.path() != executable_) names.push_back(e.path().filename().string());
    }
    return names;
  }

  static TestCertificates* certs_;
  static MinisignKeys* keys_;
  std::unique_ptr<HttpsServer> server_, second_;
  TempDir install_dir_;
  std::filesystem::path executable_;
  std::shared_ptr<CollectedMessages> messages_ = std::make_shared<CollectedMessages>();
};
TestCertificates* UpdaterServiceTest::certs_ = nullptr;
MinisignKeys* UpdaterServiceTest::keys_ = nullptr;

std::string check_error(Updater& s) {
  try {
    s.check();
  } catch (const std::exception& e) {
    return e.what();
  }
  // A check that succeeds yields this marker instead of an error text, so a comparison with an
  // expected message fails readably rather than passing by accident.
  return "(no failure)";
}

TEST_F(UpdaterServiceTest, OffersAGreaterVersionWithWhatThePageNeeds) {
  // The package address is never contacted here, since check() reads the manifest and leaves the
  // download to download_and_install.
  server_->route("/latest.json", {200, manifest("0.4.0", "https://x/p.tgz", "sig")});
  auto s = service({server_->url("/latest.json")});
  Json update = s->check();
  ASSERT_TRUE(update.is_object());
  EXPECT_TRUE(update["rid"].is_number_integer());
  EXPECT_EQ(update["currentVersion"], "0.3.2");
  EXPECT_EQ(update["version"], "0.4.0");
  EXPECT_EQ(update["date"], "2025-01-02T03:04:05Z");
  EXPECT_EQ(update["body"], "Fixes");
  EXPECT_EQ(update["rawJson"]["platforms"]["linux-x86_64"]["url"], "https://x/p.tgz");
  EXPECT_EQ(server_->accept_header("/latest.json"), "application/json");
}

// The second endpoint offers 0.4.0 in every round, so the version that comes back tells which
// endpoint decided.
TEST_F(UpdaterServiceTest, EndpointsInTurn) {
  const std::string offer = manifest("0.4.0", "https://x/p.tgz", "sig");
  const std::string unreachable =
      "https://127.0.0.1:" + std::to_string(testing::closed_port()) + "/";
  // Would offer a different version if its certificate were accepted.
  HttpsServer untrusted(certs_->untrusted_cert, certs_->untrusted_key);
  untrusted.route("/latest.json", {200, manifest("0.5.0", "https://x/p.tgz", "sig")});
  struct Case {
    const char* name;
    // Holds no route or one; an empty vector stands for the closed port instead of a server
    // answer.
    std::vector<HttpsServer::Route> first;  // what the first endpoint answers (none: unreachable)
    const char* expected;                   // offered version, "" for none
  };
  // The invalid manifest names 0.9.0, greater than the fallback's 0.4.0, so getting 0.4.0 shows it
  // was skipped and not merely outranked. The equal and older manifests are valid, so they end the
  // search with no update although the second endpoint has one.
  const Case cases[] = {
      {"204 ends the check even if the next would offer", {{204, ""}}, ""},
      {"unreachable first endpoint", {}, "0.4.0"},
      {"server error passes on", {{500, "oops"}}, "0.4.0"},
      {"body that is not a manifest passes on", {{200, "<html>not json</html>"}}, "0.4.0"},
      {"an invalid manifest passes on", {{200, R"({"version":"0.9.0"})"}}, "0.4.0"},
      {"the first valid manifest decides: equal version",
       {{200, manifest("0.3.2", "https://x/p.tgz", "sig")}},
       ""},
      {"the first valid manifest decides: older version",
       {{200, manifest("0.3.1", "https://x/p.tgz", "sig")}},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    second_->route("/latest.json", {200, offer});
    std::string first = unreachable;
    if (!c.first.empty()) {
      server_->route("/latest.json", c.first[0]);
      first = server_->url("/latest.json");
    }
    auto s = service({first, second_->url("/latest.json")});
    Json update = s->check();
    if (*c.expected == '\0') {
      EXPECT_TRUE(update.is_null()) << update.dump();
    } else {
      ASSERT_TRUE(update.is_object());
      EXPECT_EQ(update["version"], c.expected);
    }
  }
  // A certificate nobody trusts and a host name the certificate does not
  // name are failures like any other: the next endpoint decides.
  server_->route("/latest.json", {200, manifest("0.5.0", "https://x/p.tgz", "sig")});
  for (const auto& first :
       {untrusted.url("/latest.json"), server_->url("/latest.json", "localhost")}) {
    SCOPED_TRACE(first);
    auto s = service({first, second_->url("/latest.json")});
    EXPECT_EQ(s->check()["version"], "0.4.0");
  }
  // The same server and route under its default host name do give 0.5.0, which pins the earlier
  // refusal on the name "localhost" and not on the route.
  EXPECT_EQ(service({server_->url("/latest.json")})->check()["version"], "0.5.0");
  // With no endpoint left to fall back on, the certificate failure is the last one met and comes
  // out as the error of the check.
  auto alone = service({untrusted.url("/latest.json")});
  EXPECT_NE(check_error(*alone).find("error sending request for url"), std::string::npos);
}

// With a single endpoint, the last failure is the only one, so check() must throw exactly that
// text.
TEST_F(UpdaterServiceTest, FailureTexts) {
  struct Case {
    const char* name;
    std::string body;
    int status;
    std::string error;
  };
  // The first two bodies put url and signature at the top level, without a platforms object, and
  // each leaves one of them out. The third has a platforms object that lacks linux-x86_64.
  const Case cases[] = {
      {"missing url", R"({"version":"0.4.0","signature":"s"})", 200,
       "the `url` field was not set on the updater response"},
      {"missing signature", R"({"version":"0.4.0","url":"https://x/p.tgz"})", 200,
       "the `signature` field was not set on the updater response"},
      {"no package for this platform",
       R"({"version":"0.4.0","platforms":{"darwin-x86_64":{"url":"https://x","signature":"s"}}})",
       200,
       "the platform `linux-x86_64` was not found in the updater response's `platforms` object"},
      {"last failure is the status", "", 503,
       "the update endpoint " + server_->url("/latest.json") + " answered with status 503"},
  };
  for (const auto& c : cases) {
    server_->route("/latest.json", {c.status, c.body});
    auto s = service({server_->url("/latest.json")});
    EXPECT_EQ(check_error(*s), c.error) << c.name;
  }
  // Equal version: no platform package needed, nothing offered.
  server_->route("/latest.json",
                 {200, R"({"version":"0.3.2","platforms":{"darwin-x86_64":{"url":"https://x",
                          "signature":"s"}}})"});
  EXPECT_TRUE(service({server_->url("/latest.json")})->check().is_null());

  // With no endpoints the loop never runs and no failure is recorded, so the default text is used.
  // The http address below is refused by its scheme before any request is made.
  EXPECT_EQ(check_error(*service({})), "Could not fetch a valid release JSON from the remote");
  EXPECT_EQ(check_error(*service({"http://127.0.0.1:1/latest.json"})),
            "the update endpoint is not an https address: http://127.0.0.1:1/latest.json");
}

TEST_F(UpdaterServiceTest, InstallsAGoodPackageReportingProgress) {
  // The installed file must equal these 307200 bytes, while the progress numbers count the packed
  // archive, whose size differs.
  const std::string new_binary(300 * 1024, 'N');
  const std::string package = testing::make_package({{"brenvale", new_binary}});
  server_->route("/pkg.tar.gz", {200, package, "application/gzip"});
  // The signature covers the archive bytes exactly as served, not the executable inside it.
  server_->route("/latest.json",
                 {200, manifest("0.4.0", server_->url("/pkg.tar.gz"), keys_->sign(package))});
  auto s = service({server_->url("/latest.json")});
  Json update = s->check();
  ASSERT_TRUE(update.is_object());

  // The rid must come from this same service object, because handles live in its memory. Success
  // returns null, and the messages go to channel 7.
  EXPECT_TRUE(s->download_and_install({{"rid", update["rid"]}, {"channel", 7}}).is_null());
  EXPECT_EQ(testing::read_text(executable_), new_binary);
  struct stat st {};
  ::stat(executable_.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  EXPECT_TRUE(leftovers().empty());

  // Started, at least one Progress and Finished make three. The assertion stops the test here if
  // there are fewer, since the loop tells the events apart by position.
  ASSERT_GE(messages_->messages.size(), 3u);
  std::uint64_t received = 0;
  for (std::size_t i = 0; i < messages_->messages.size(); ++i) {
    const auto& [channel, m] = messages_->messages[i];
    EXPECT_EQ(channel, 7);
    if (i == 0) {
      const Json started{{"event", "Started"}, {"data", {{"contentLength", package.size()}}}};
      EXPECT_EQ(m, started);
    } else if (i + 1 == messages_->messages.size()) {
      EXPECT_EQ(m, (Json{{"event", "Finished"}}));
    } else {
      EXPECT_EQ(m["event"], "Progress");
      // Each chunkLength is the size of one piece, so the pieces must add up to the whole archive,
      // the contentLength announced at the start.
      received += m["data"]["chunkLength"].get<std::uint64_t>();
    }
  }
  EXPECT_EQ(received, package.size());
}

TEST_F(UpdaterServiceTest, RefusedPackagesLeaveTheOldVersionWhole) {
  const std::string good = testing::make_package({{"brenvale", "new version"}});
  std::string tampered = good;
  // Flips one bit in the middle and keeps the length, so only the signature check can tell the two
  // archives apart.
  tampered[tampered.size() / 2] ^= 0x01;
  // A second key pair makes a well-formed signature that parses and then fails against the
  // configured key.
  MinisignKeys stranger;
  struct Case {
    const char* name;
    std::string served;
    std::string signature;
    int status;
    std::string error;
  };
  // The cases stop at different steps: the damaged signature text fails while being parsed, before
  // the download; the 404 fails on its status although body and signature are good; the other two
  // fail in verification.
  const Case cases[] = {
      {"tampered package", tampered, keys_->sign(good), 200, "The signature verification failed"},
      {"signed by another key", good, stranger.sign(good), 200,
       "The signature verification failed"},
      {"signature text damaged", good, "bm90IGEgc2lnbmF0dXJl", 200,
       "the update signature is not a minisign signature"},
      {"download fails", good, keys_->sign(good), 404,
       "the update download from " + server_->url("/pkg.tar.gz") + " answered with status 404"},
  };
  for (const auto& c : cases) {
    server_->route("/pkg.tar.gz", {c.status, c.served, "application/gzip"});
    server_->route("/latest.json",
                   {200, manifest("0.4.0", server_->url("/pkg.tar.gz"), c.signature)});
    auto s = service({server_->url("/latest.json")});
    Json update = s->check();
    try {
      // No channel is passed, so the install runs without sending progress messages.
      s->download_and_install({{"rid", update["rid"]}});
      ADD_FAILURE() << c.name << ": installed";
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), c.error) << c.name;
    }
    // Checked after the catch, so it also runs when an install wrongly succeeded, because
    // ADD_FAILURE records the failure without leaving the test.
    EXPECT_EQ(testing::read_text(executable_), "old version") << c.name;
    EXPECT_TRUE(leftovers().empty()) << c.name;
  }
}

TEST_F(UpdaterServiceTest, SignedPackagesThatAreNotAnApplicationAreNotInstalled) {
  struct Case {
    const char* name;
    std::string package;
    std::string error_start;
  };
  // Every package here is properly signed, so it passes verification and the refusal has to come
  // from the installer. Entries count only as a regular file named `brenvale` at the top level:
  // parent, nested and absolute paths and links don't.
  const Case cases[] = {
      {"not an archive", "just some signed bytes", "the update package is not a gzip tar archive"},
      {"no executable", testing::make_package({{"README", "hi"}}),
       "the update package holds no `brenvale` at its top level"},
      {"only outside or nested paths",
       testing::make_package(
           {{"../brenvale", "escape"}, {"sub/brenvale", "nested"}, {"/tmp/brenvale", "absolute"}}),
       "the update package holds no `brenvale` at its top level"},
      {"a link, not a file", testing::make_package({{"brenvale", "->/bin/sh"}}),
       "the update package holds no `brenvale` at its top level"},
  };
  for (const auto& c : cases) {
    server_->route("/pkg.tar.gz", {200, c.package, "application/gzip"});
    server_->route("/latest.json",
                   {200, manifest("0.4.0", server_->url("/pkg.tar.gz"), keys_->sign(c.package))});
    auto s = service({server_->url("/latest.json")});
    Json update = s->check();
    try {
      s->download_and_install({{"rid", update["rid"]}});
      ADD_FAILURE() << c.name << ": installed";
    } catch (const std::exception& e) {
      // rfind with position 0 matches only at the start, so an error may carry further detail
      // after the expected text.
      EXPECT_EQ(std::string(e.what()).rfind(c.error_start, 0), 0u) << c.name << ": " << e.what();
    }
    EXPECT_EQ(testing::read_text(executable_), "old version") << c.name;
    EXPECT_TRUE(leftovers().empty()) << c.name;
    // This is where the "../brenvale" entry would land if its path were followed out of the
    // install directory.
    EXPECT_FALSE(std::filesystem::exists(install_dir_.path().parent_path() / "brenvale")) << c.name;
  }
}

// Handles start at 1 and this service has offered nothing, so 99 is unknown, while the empty
// object fails the argument check before any lookup. Neither call needs an endpoint.
TEST_F(UpdaterServiceTest, UnknownHandleIsAnError) {
  auto s = service({});
  EXPECT_THROW(s->download_and_install({{"rid", 99}}), CommandError);
  EXPECT_THROW(s->download_and_install(Json::object()), CommandError);
}

}  // namespace
}  // namespace brenvale::updater
