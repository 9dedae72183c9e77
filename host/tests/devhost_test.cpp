// The dev host as the browser and Vitest suites meet it: the built binary,
// started as a process, over real HTTP.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

#include "core/updater/tests/test_support.h"
#include "tests/support/service_harness.h"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using testing::TempTree;

// Owns one child process and the read end of its standard output. The constructor blocks until the
// child has written a line or closed its output, so afterwards ready_line() is either the host's
// announcement or, when it ended without one, empty. The destructor kills and closes by raw pid
// and descriptor, so an object is kept as a local or behind a unique_ptr and not copied.
class DevHostProcess {
 public:
  explicit DevHostProcess(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      std::vector<char*> argv;
      std::string binary = BRENVALE_DEVHOST_PATH;
      argv.push_back(binary.data());
      // execv takes pointers to writable characters, and data() of these strings supplies them.
      // Both the binary's name and the copied arguments must stay alive and unchanged until the
      // call, hence named locals rather than temporaries.
      std::vector<std::string> copy = args;
      for (auto& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(binary.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // The parent has just given up its own copy of the write end. While it held one, the read
    // below would never see the end of the output, and a host that exits without printing would
    // block the constructor for good.
    stdout_ = out[0];
    // The ready line, and nothing else, comes first.
    char c;
    while (::read(stdout_, &c, 1) == 1 && c != '\n') ready_line_ += c;
  }
  // SIGKILL alone would leave a zombie, so the child is waited for as well. After stop() both are
  // skipped: the child has been collected and the system may have given its pid to another
  // process.
  ~DevHostProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (stdout_ >= 0) ::close(stdout_);
  }

  const std::string& ready_line() const { return ready_line_; }

  // Sends the signal and waits for the process; its wait status.
  int stop(int signal) {
    ::kill(pid_, signal);
    // Signal 0 delivers nothing, so stop(0) just collects the status of a host that ends by
    // itself. With a host that keeps running it would block here.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exited_ = true;
    return status;
  }

 private:
  // Stays negative until fork has succeeded. The destructor signals positive pids only, because
  // kill() with -1 addresses every process the caller may signal.
  pid_t pid_ = -1;
  // Stays open for the life of the object although reading stops after the first line: a host that
  // printed more into a pipe without a reader would be sent SIGPIPE.
  int stdout_ = -1;
  bool exited_ = false;
  std::string ready_line_;
};

// One raw request, byte for byte as written (no client tidies the path),
// sent `delay` after the connection is made.
std::string raw_get(int port, const std::string& target,
                    std::chrono::milliseconds delay = std::chrono::milliseconds(0),
                    const std::string& connection = "close") {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    // Empty means that no connection was made. The path test asserts that its answers are not
    // empty, so a host that has gone away does not pass for one that kept a file back.
    return {};
  }
  std::this_thread::sleep_for(delay);
  std::string request =
      "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: " + connection + "\r\n\r\n";
  ::send(fd, request.data(), request.size(), 0);
  // Reads until the other side closes and takes no notice of Content-Length. A host that left the
  // connection open would therefore hold the caller here.
  std::string response;
  char buffer[4096];
  ssize_t n;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) response.append(buffer, n);
  ::close(fd);
  return response;
}

// Gives each test a directory tree and a host process of its own, so files, databases and scripted
// dialogs do not carry over from one test to the next.
class DevHost : public ::testing::Test {
 protected:
  void SetUp() override {
    dist = tree.root / "dist";
    TempTree::write(dist / "index.html", "<!doctype html><title>Brenvale</title>");
    TempTree::write(dist / "logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>");
    TempTree::write(dist / "assets/index-abc.js", "export {};");
    TempTree::write(dist / "assets/index-abc.css", "body{}");
    TempTree::write(dist / "about.html", "<!doctype html><title>About</title>");
    // Lies beside dist, not in it, and its text is what the path test searches the answers for.
    // The link made below leads to it from inside dist, so a check of the path's spelling alone
    // would not notice that one.
    TempTree::write(tree.root / "secret.txt", "SECRET");
    fs::create_symlink(tree.root / "secret.txt", dist / "assets/leak.txt");

    // Port 0 leaves the choice to the system, and the port really in use is read from the ready
    // line, so hosts running side by side do not compete for a number.
    process = std::make_unique<DevHostProcess>(
        std::vector<std::string>{"--config-dir", tree.config.native(), "--home", tree.home.native(),
                                 "--port", "0", "--dist", dist.native()});
    std::smatch m;
    // A reference to the string held by the process object, not a copy that could go away: the
    // matches in m are iterators into it and are read below.
    const std::string& line = process->ready_line();
    ASSERT_TRUE(std::regex_match(
        line, m, std::regex(R"(BRENVALE_DEVHOST http://127\.0\.0\.1:(\d+) ([0-9a-f]{32,}))")))
        << line;
    port = std::stoi(m[1]);
    token = m[2];
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
  }

  // The bridge's JSON answer and the HTTP status.
  std::pair<int, Json> bridge(const Json& request, const std::string& bearer,
                              const httplib::Headers& extra = {}) {
    httplib::Headers headers = extra;
    // An empty bearer sends no Authorization header at all, which is a different case from a
    // header with a wrong token.
    if (!bearer.empty()) headers.emplace("Authorization", "Bearer " + bearer);
    auto res = client->Post("/bridge", headers, request.dump(), "application/json");
    // 0 is no HTTP status, so a request that got no reply fails every comparison with an expected
    // one.
    if (!res) return {0, nullptr};
    EXPECT_FALSE(res->has_header("Access-Control-Allow-Origin"));
    // Parsing without exceptions: a body that is not JSON gives a discarded value instead of
    // ending the test with a throw.
    return {res->status, Json::parse(res->body, nullptr, false)};
  }
  // A command that is refused or fails still comes back with status 200 and an "error" member in
  // the body; other statuses are for requests turned away before a command is considered. That is
  // why 200 is expected here whatever the command's outcome.
  Json call(const std::string& op, const Json& args = Json::object()) {
    auto [status, body] = bridge({{"op", op}, {"args", args}}, token);
    EXPECT_EQ(status, 200);
    return body;
  }

  // Members are destroyed in reverse order, so the host is killed and collected before the tree it
  // works in goes. Keep the tree declared ahead of the process.
  TempTree tree;
  fs::path dist;
  std::unique_ptr<DevHostProcess> process;
  std::unique_ptr<httplib::Client> client;
  int port = 0;
  std::string token;
};

TEST_F(DevHost, AnswersTheBridgeOnlyWithTheTokenAndAppliesTheAcl) {
  EXPECT_EQ(call("app.getVersion"), Json({{"ok", "0.3.2"}}));
  EXPECT_EQ(call("window.setSize", {{"width", 1}}),
            Json({{"error", "Command window.setSize not allowed by ACL"}}));
  EXPECT_EQ(call("no.such"), Json({{"error", "Command no.such not found"}}));
  std::string outside = tree.outside.native() + "/x.txt";
  EXPECT_EQ(call("fs.writeTextFile", {{"path", outside}, {"text", "x"}}),
            Json({{"error", "forbidden path: " + outside}}));

  // Without the right token nothing runs.
  std::string planned = tree.home.native() + "/plan.html";
  // A write is used because it leaves a trace. The same operation on the same path succeeds with
  // the right token at the end of the test, so the file's absence until then shows that the calls
  // were refused and not that the command was unable to run.
  Json write = {{"op", "fs.writeTextFile"}, {"args", {{"path", planned}, {"text", "x"}}}};
  // No token, one character short, one too many, and the right length with other content. For a
  // token of 32 digits the lengths are 0, 31, 33 and 32, so comparing only a prefix or only the
  // length would let one of them through.
  for (const std::string& wrong :
       {std::string(), token.substr(1), token + "0", std::string(token.size(), '0')}) {
    EXPECT_EQ(bridge(write, wrong).first, 401) << wrong;
  }
  // The right token without the "Bearer " scheme in front is refused as well.
  auto raw = client->Post("/bridge", {{"Authorization", token}}, write.dump(), "application/json");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->status, 401);
  EXPECT_FALSE(fs::exists(planned));

  // A page from another origin is not the application's page.
  auto [status, body] = bridge({{"op", "app.getVersion"}}, token, {{"Origin", "http://evil.test"}});
  EXPECT_EQ(body, Json({{"error", "Command app.getVersion not allowed by ACL"}}));
  // An origin consists of scheme, host and port, so the port chosen at start belongs in it.
  // Requests without an Origin header, such as those from call(), are accepted too.
  std::string own = "http://127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(bridge({{"op", "app.getVersion"}}, token, {{"Origin", own}}).second,
            Json({{"ok", "0.3.2"}}));

  EXPECT_EQ(bridge(Json("not an object"), token).first, 400);
  // A body nested far too deep is refused, and the host answers on.
  const std::string deep = R"({"op":"app.getVersion","args":{"x":)" + std::string(100000, '[') +
                           std::string(100000, ']') + "}}";
  // The body is well-formed JSON with 100000 arrays inside one another, so the 400 has to come
  // from its depth and not from a syntax error.
  for (const char* target : {"/bridge", "/test/dialog"}) {
    auto refused =
        client->Post(target, {{"Authorization", "Bearer " + token}}, deep, "application/json");
    ASSERT_TRUE(refused) << target;
    EXPECT_EQ(refused->status, 400) << target;
  }
  EXPECT_EQ(call("app.getVersion"), Json({{"ok", "0.3.2"}}));
  EXPECT_EQ(call("fs.writeTextFile", {{"path", planned}, {"text", "x"}}), Json({{"ok", nullptr}}));
  EXPECT_TRUE(fs::exists(planned));
}

TEST_F(DevHost, ScriptedDialogsAndTheOpenersRecordAreTestHooksBehindTheToken) {
  httplib::Headers auth = {{"Authorization", "Bearer " + token}};
  TempTree::write(tree.outside / "roster.csv", "Name,Team\n");
  std::string picked = tree.outside.native() + "/roster.csv";
  // The script is used up in order: the open dialog below takes the path, and the save dialog
  // after it takes the null. It has to be posted before the commands that ask.
  Json answers = {{"answers", {picked, nullptr}}};
  EXPECT_EQ(client->Post("/test/dialog", answers.dump(), "application/json")->status, 401);
  EXPECT_EQ(client->Get("/test/opened")->status, 401);
  EXPECT_EQ(client->Post("/test/dialog", auth, answers.dump(), "application/json")->status, 200);

  EXPECT_EQ(call("dialog.open", {{"filters", {{{"name", "CSV"}, {"extensions", {"csv"}}}}}}),
            Json({{"ok", picked}}));
  // The file is in the directory where another test's write is refused; here it can be read once
  // the dialog has returned it.
  EXPECT_EQ(call("fs.readTextFile", {{"path", picked}}), Json({{"ok", "Name,Team\n"}}));
  EXPECT_EQ(call("dialog.save", {{"defaultPath", "x.brvx"}}), Json({{"ok", nullptr}}));

  EXPECT_EQ(call("opener.openUrl", {{"url", "https://example.com/help"}}), Json({{"ok", nullptr}}));
  EXPECT_EQ(call("opener.openUrl", {{"url", "file:///etc/passwd"}}),
            Json({{"error", "Not allowed to open url file:///etc/passwd"}}));
  auto opened = client->Get("/test/opened", auth);
  ASSERT_TRUE(opened);
  // Holds just the one URL: the refused file URL was not passed on to the opener.
  EXPECT_EQ(Json::parse(opened->body)["ok"]["urls"], Json::array({"https://example.com/help"}));
  auto asked = client->Get("/test/dialog", auth);
  // Reading the dialog hook lists the dialogs that were asked for, here one open and one save.
  EXPECT_EQ(Json::parse(asked->body)["ok"].size(), 2u);
}

TEST_F(DevHost, ServesThePageFilesWithTheirTypesAndNothingOutsideThem) {
  // A path that names no file, such as /planner/42, gets the index page, so that the page can do
  // its own routing. /about finds about.html without the extension, and the query after the style
  // sheet's name plays no part in finding the file.
  struct Case {
    const char* target;
    const char* body;
    const char* type;
  } cases[] = {
      {"/", "<!doctype html><title>Brenvale</title>", "text/html; charset=utf-8"},
      {"/planner/42", "<!doctype html><title>Brenvale</title>", "text/html; charset=utf-8"},
      {"/about", "<!doctype html><title>About</title>", "text/html; charset=utf-8"},
      {"/assets/index-abc.js", "export {};", "text/javascript; charset=utf-8"},
      {"/assets/index-abc.css?v=2", "body{}", "text/css; charset=utf-8"},
      {"/logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>",
       "image/svg+xml; charset=utf-8"},
  };
  for (const Case& c : cases) {
    auto res = client->Get(c.target);
    ASSERT_TRUE(res) << c.target;
    EXPECT_EQ(res->status, 200) << c.target;
    EXPECT_EQ(res->body, c.body) << c.target;
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.target;
  }
  // Plain and percent-encoded parent steps in either letter case, encoded slashes and backslashes,
  // a doubled slash, and the link inside dist. They go out through raw_get because a client could
  // normalise them first.
  for (const char* target : {"/../secret.txt", "/%2e%2e/secret.txt", "/assets/..%2f..%2fsecret.txt",
                             "/assets/%2E%2E/%2E%2E/secret.txt", "/..%5c..%5csecret.txt",
                             "/assets/leak.txt", "//secret.txt", "/assets/../../secret.txt"}) {
    std::string response = raw_get(port, target);
    // Looks for the file's text and not for a status: an error or the index page will both do, as
    // long as there is an answer.
    EXPECT_EQ(response.find("SECRET"), std::string::npos) << target;
    EXPECT_FALSE(response.empty()) << target;
  }
}

TEST_F(DevHost, AnswersAClientSlowToWriteAndKeepsNoConnectionIdle) {
  // A client held up between connecting and writing (a loaded machine) is
  // answered, not hung up on.
  std::string slow = raw_get(port, "/", std::chrono::milliseconds(1500));
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with" and
  // anything else gives npos.
  EXPECT_EQ(slow.rfind("HTTP/1.1 200", 0), 0u) << slow;
  // A client asking to keep the connection is answered and the connection
  // closed (raw_get reads to the end), so none is left to hold up a stop.
  std::string kept = raw_get(port, "/", std::chrono::milliseconds(0), "keep-alive");
  EXPECT_EQ(kept.rfind("HTTP/1.1 200", 0), 0u) << kept;
  EXPECT_NE(kept.find("Connection: close"), std::string::npos) << kept;
}

TEST_F(DevHost, StopsCleanlyOnSigtermClosingTheDatabase) {
  EXPECT_EQ(call("sql.load", {{"url", "sqlite:brenvale.db"}}),
            Json({{"ok", "sqlite:brenvale.db"}}));
  EXPECT_TRUE(call("sql.execute", {{"key", "sqlite:brenvale.db"},
                                   {"sql", "UPDATE app_settings SET value = $1 WHERE key = $2"},
                                   {"values", {"dark", "theme"}}})
                  .contains("ok"));
  // Shows that the write-ahead log was there while the host ran; without this the check for its
  // absence after the stop could pass for a database that never had one.
  EXPECT_TRUE(fs::exists(tree.config / "brenvale.db-wal"));
  int status = process->stop(SIGTERM);
  // A process ended by the signal's default action does not count as exited, so this also shows
  // that the host caught SIGTERM and left by itself.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The last connection's close folds the journal back into the database.
  EXPECT_FALSE(fs::exists(tree.config / "brenvale.db-wal"));
  EXPECT_FALSE(client->Get("/"));
}

TEST(DevHostCommandLine, StopsOnSigintToo) {
  TempTree tree;
  // Neither a port nor a page directory is given: the host has to come up without them.
  DevHostProcess host({"--config-dir", tree.config.native(), "--home", tree.home.native()});
  ASSERT_EQ(host.ready_line().rfind("BRENVALE_DEVHOST http://127.0.0.1:", 0), 0u);
  int status = host.stop(SIGINT);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Two instances started together on a new installation migrate the one new
// database file at the same moment; both must start.
TEST(DevHostCommandLine, TwoHostsLoadingOneNewDatabaseAtTheSameMomentBothStart) {
  // One running instance with its own client and token. call() gives a null value when no reply
  // arrives, which equals none of the expected answers.
  struct Host {
    std::unique_ptr<DevHostProcess> process;
    std::unique_ptr<httplib::Client> client;
    httplib::Headers auth;
    Json call(const std::string& op, const Json& args) {
      auto res = client->Post("/bridge", auth, Json{{"op", op}, {"args", args}}.dump(),
                              "application/json");
      return res ? Json::parse(res->body, nullptr, false) : Json();
    }
  };
  const Json load = {{"url", "sqlite:brenvale.db"}};
  // The race is over in milliseconds; a few rounds make it bite.
  for (int round = 0; round < 6; ++round) {
    TempTree tree;
    // Both hosts get the same configuration directory and so open the same database file. The tree
    // is new in each round, since only a new database has its migrations still to run.
    Host hosts[2];
    for (auto& host : hosts) {
      host.process = std::make_unique<DevHostProcess>(std::vector<std::string>{
          "--config-dir", tree.config.native(), "--home", tree.home.native()});
      std::smatch m;
      const std::string& line = host.process->ready_line();
      ASSERT_TRUE(std::regex_match(
          line, m, std::regex(R"(BRENVALE_DEVHOST http://127\.0\.0\.1:(\d+) (\S+))")))
          << line;
      host.client = std::make_unique<httplib::Client>("127.0.0.1", std::stoi(m[1]));
      host.auth = {{"Authorization", "Bearer " + m[2].str()}};
      // Each host has answered a command before the race starts, so differences in their start-up
      // time do not pull the two loads apart.
      ASSERT_EQ(host.call("app.getVersion", Json::object()), Json({{"ok", "0.3.2"}}));
    }
    std::atomic<bool> go = false;
    // Each thread writes only its own element, and they are read after the joins, so no lock is
    // needed.
    Json answers[2];
    std::vector<std::thread> loaders;
    for (int i = 0; i < 2; ++i) {
      loaders.emplace_back([&, i] {
        while (!go) std::this_thread::yield();
        answers[i] = hosts[i].call("sql.load", load);
      });
    }
    // Both threads spin on this flag, so the requests leave close together instead of being spaced
    // by the time it takes to create a thread.
    go = true;
    for (auto& t : loaders) t.join();
    for (const auto& answer : answers) {
      EXPECT_EQ(answer, Json({{"ok", "sqlite:brenvale.db"}})) << "round " << round;
    }
    for (auto& host : hosts) {
      // Either host must see 8 successful rows: a set recorded twice would give more, one broken
      // off fewer. Adding a migration changes this number.
      EXPECT_EQ(host.call("sql.select", {{"key", "sqlite:brenvale.db"},
                                         {"sql",
                                          "SELECT count(*) AS n FROM _migrations "
                                          "WHERE success = 1"},
                                         {"values", Json::array()}}),
                Json::parse(R"({"ok": [{"n": 8}]})"));
    }
  }
}

TEST(DevHostCommandLine, RefusesIncompleteArguments) {
  DevHostProcess missing_home({"--config-dir", "/tmp/x"});
  EXPECT_EQ(missing_home.ready_line(), "");
  // The host ends by itself, so there is only its status to collect. 2 is its own refusal; 127
  // would mean that the binary could not be executed.
  int status = missing_home.stop(0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

// The test-only update service: a real update check, download, signature
// check and install against the test's own HTTPS server; restarts recorded.
class DevHostUpdater : public ::testing::Test {
 protected:
  // Certificates and keys are made once for the whole suite, while the server, the tree and the
  // host are new for each test.
  static void SetUpTestSuite() {
    certs_ = new updater::testing::TestCertificates();
    keys_ = new updater::testing::MinisignKeys();
  }
  static void TearDownTestSuite() {
    delete certs_;
    delete keys_;
  }

  void SetUp() override {
    server =
        std::make_unique<updater::testing::HttpsServer>(certs_->server_cert, certs_->server_key);
    install_path = tree.root / "install" / "brenvale";
    // Stands for the installed program; its text tells the tests afterwards whether an install
    // took place.
    TempTree::write(install_path, "old version");
  }

  // A complete configuration that the host accepts. The refusal test starts from it and spoils one
  // entry at a time.
  Json config(const Json& endpoints) const {
    return {{"endpoints", endpoints},
            {"pubkey", keys_->public_key_setting()},
            {"caFile", certs_->ca_file.native()},
            {"installPath", install_path.native()}};
  }

  // Starts the dev host with this configuration; its exit status when it refuses it.
  std::optional<int> start(const Json& updater_config) {
    const fs::path file = tree.root / "updater.json";
    TempTree::write(file, updater_config.dump());
    // May be called repeatedly in one test: the assignment destroys the previous process object,
    // which kills its host if that is still running.
    process = std::make_unique<DevHostProcess>(
        std::vector<std::string>{"--config-dir", tree.config.native(), "--home", tree.home.native(),
                                 "--updater-config", file.native()});
    std::smatch m;
    const std::string& line = process->ready_line();
    if (!std::regex_match(line, m,
                          std::regex(R"(BRENVALE_DEVHOST http://127\.0\.0\.1:(\d+) (\S+))"))) {
      // Without a proper ready line the host is taken to be ending by itself, so this waits for
      // it. -1 reports an end by signal, which no exit status can be confused with.
      int status = process->stop(0);
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    client = std::make_unique<httplib::Client>("127.0.0.1", std::stoi(m[1]));
    auth = {{"Authorization", "Bearer " + m[2].str()}};
    return std::nullopt;
  }

  Json call(const std::string& op, const Json& args = Json::object()) {
    auto res =
        client->Post("/bridge", auth, Json{{"op", op}, {"args", args}}.dump(), "application/json");
    if (!res) return nullptr;
    return Json::parse(res->body, nullptr, false);
  }

  static updater::testing::TestCertificates* certs_;
  static updater::testing::MinisignKeys* keys_;
  // The order matters at the end of a test: the host goes first, then the server it talks to, and
  // the tree last.
  TempTree tree;
  fs::path install_path;
  std::unique_ptr<updater::testing::HttpsServer> server;
  std::unique_ptr<DevHostProcess> process;
  std::unique_ptr<httplib::Client> client;
  httplib::Headers auth;
};
updater::testing::TestCertificates* DevHostUpdater::certs_ = nullptr;
updater::testing::MinisignKeys* DevHostUpdater::keys_ = nullptr;

TEST_F(DevHostUpdater, RefusesAConfigurationItCannotUseSafely) {
  const std::string https = server->url("/latest.json");
  // Each case has one thing wrong, so the refusal can be put down to it. The first keeps a good
  // endpoint beside the plain one: a single bad entry is enough to refuse the whole list.
  struct Case {
    const char* name;
    Json config;
  } cases[] = {
      {"plain http endpoint", config({https, "http://127.0.0.1:1/latest.json"})},
      {"no endpoints", config(Json::array())},
      {"not a public key",
       [&] {
         Json c = config({https});
         c["pubkey"] = "bm90IGEga2V5";
         return c;
       }()},
      {"no certificate authorities",
       [&] {
         Json c = config({https});
         c["caFile"] = (tree.root / "missing.pem").native();
         return c;
       }()},
      {"the dev host itself as the install target",
       [&] {
         Json c = config({https});
         c["installPath"] = BRENVALE_DEVHOST_PATH;
         return c;
       }()},
      {"no install target",
       [&] {
         Json c = config({https});
         c.erase("installPath");
         return c;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(start(c.config), 2);
  }
}

TEST_F(DevHostUpdater, ChecksDownloadsWithProgressInstallsAndRecordsTheRestart) {
  ASSERT_EQ(start(config({server->url("/latest.json")})), std::nullopt);
  // The host is already running when the route is set, and the same address later serves a
  // manifest: each check asks the server afresh. A 204 without a body means that there is no
  // update, which the command reports as null.
  server->route("/latest.json", {204, ""});
  EXPECT_EQ(call("updater.check"), Json({{"ok", nullptr}}));

  const std::string package =
      updater::testing::make_package({{"brenvale", "new version"}, {"README", "notes"}});
  server->route("/brenvale.tar.gz", {200, package, "application/octet-stream"});
  // The signature is made over the exact bytes that the package route serves, so package and
  // manifest have to come from the same string.
  const Json manifest = {
      {"version", "0.4.0"},
      {"notes", "Fixes"},
      {"pub_date", "2026-02-01T10:00:00Z"},
      {"platforms",
       {{"linux-x86_64",
         {{"url", server->url("/brenvale.tar.gz")}, {"signature", keys_->sign(package)}}}}}};
  server->route("/latest.json", {200, manifest.dump()});
  Json offered = call("updater.check");
  ASSERT_TRUE(offered["ok"].is_object()) << offered.dump();
  EXPECT_EQ(offered["ok"]["version"], "0.4.0");
  EXPECT_EQ(offered["ok"]["currentVersion"], "0.3.2");

  // The rid ties the install to the update that the check offered. The channel number is the
  // caller's choice and comes back on each message; over HTTP the messages arrive together with
  // the command's answer.
  Json installed =
      call("updater.downloadAndInstall", {{"rid", offered["ok"]["rid"]}, {"channel", 5}});
  EXPECT_EQ(installed["ok"], nullptr) << installed.dump();
  const Json& messages = installed["messages"];
  // The least there can be is Started, one Progress and Finished.
  ASSERT_GE(messages.size(), 3u) << installed.dump();
  EXPECT_EQ(
      messages.front(),
      Json({{"channel", 5},
            {"message", {{"event", "Started"}, {"data", {{"contentLength", package.size()}}}}}}));
  std::size_t received = 0;
  // Leaves out the first and last message: with 5 messages i runs from 1 to 3. How the download is
  // cut into chunks is not fixed, so the test checks their sum and not their number.
  for (std::size_t i = 1; i + 1 < messages.size(); ++i) {
    EXPECT_EQ(messages[i]["message"]["event"], "Progress");
    received += messages[i]["message"]["data"]["chunkLength"].get<std::size_t>();
  }
  EXPECT_EQ(received, package.size());
  EXPECT_EQ(messages.back(), Json({{"channel", 5}, {"message", {{"event", "Finished"}}}}));
  // The archive also holds a README; it is the content of the brenvale entry that ends up at the
  // install path.
  EXPECT_EQ(updater::testing::read_text(install_path), "new version");

  // Calls that send nothing carry no messages.
  EXPECT_EQ(call("app.getVersion"), Json({{"ok", "0.3.2"}}));
  // The relaunch is only counted: the same process goes on answering, and the count moves from 0
  // to 1.
  auto relaunches = [&] { return Json::parse(client->Get("/test/relaunches", auth)->body)["ok"]; };
  EXPECT_EQ(relaunches(), 0);
  EXPECT_EQ(call("process.relaunch"), Json({{"ok", nullptr}}));
  EXPECT_EQ(relaunches(), 1);
  EXPECT_EQ(client->Get("/test/relaunches")->status, 401);
}

TEST_F(DevHostUpdater, APackageSignedByAnotherKeyIsNotInstalled) {
  ASSERT_EQ(start(config({server->url("/latest.json")})), std::nullopt);
  const std::string package = updater::testing::make_package({{"brenvale", "tampered"}});
  // The signature made with this pair is correct for the package, but the host was configured with
  // the other public key, so the key is the one thing that does not fit.
  updater::testing::MinisignKeys other;
  server->route("/brenvale.tar.gz", {200, package, "application/octet-stream"});
  server->route("/latest.json", {200, Json{{"version", "0.4.0"},
                                           {"platforms",
                                            {{"linux-x86_64",
                                              {{"url", server->url("/brenvale.tar.gz")},
                                               {"signature", other.sign(package)}}}}}}
                                          .dump()});
  Json offered = call("updater.check");
  // The update is still offered: the signature is judged when the package is installed, not at the
  // check.
  ASSERT_TRUE(offered["ok"].is_object()) << offered.dump();
  Json failed = call("updater.downloadAndInstall", {{"rid", offered["ok"]["rid"]}});
  EXPECT_EQ(failed["error"], "The signature verification failed");
  EXPECT_EQ(updater::testing::read_text(install_path), "old version");
}

}  // namespace
}  // namespace brenvale
