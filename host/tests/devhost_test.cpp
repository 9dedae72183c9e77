// The dev host as the browser and Vitest suites meet it: the built binary,
// started as a process, over real HTTP.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

#include "tests/support/service_harness.h"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using testing::TempTree;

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
      std::vector<std::string> copy = args;
      for (auto& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(binary.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    stdout_ = out[0];
    // The ready line, and nothing else, comes first.
    char c;
    while (::read(stdout_, &c, 1) == 1 && c != '\n') ready_line_ += c;
  }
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
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exited_ = true;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  bool exited_ = false;
  std::string ready_line_;
};

// One raw request, byte for byte as written (no client tidies the path).
std::string raw_get(int port, const std::string& target) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return {};
  }
  std::string request =
      "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  ::send(fd, request.data(), request.size(), 0);
  std::string response;
  char buffer[4096];
  ssize_t n;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) response.append(buffer, n);
  ::close(fd);
  return response;
}

class DevHost : public ::testing::Test {
 protected:
  void SetUp() override {
    dist = tree.root / "dist";
    TempTree::write(dist / "index.html", "<!doctype html><title>Brenvale</title>");
    TempTree::write(dist / "logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>");
    TempTree::write(dist / "assets/index-abc.js", "export {};");
    TempTree::write(dist / "assets/index-abc.css", "body{}");
    TempTree::write(dist / "about.html", "<!doctype html><title>About</title>");
    TempTree::write(tree.root / "secret.txt", "SECRET");
    fs::create_symlink(tree.root / "secret.txt", dist / "assets/leak.txt");

    process = std::make_unique<DevHostProcess>(
        std::vector<std::string>{"--config-dir", tree.config.native(), "--home", tree.home.native(),
                                 "--port", "0", "--dist", dist.native()});
    std::smatch m;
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
    if (!bearer.empty()) headers.emplace("Authorization", "Bearer " + bearer);
    auto res = client->Post("/bridge", headers, request.dump(), "application/json");
    if (!res) return {0, nullptr};
    EXPECT_FALSE(res->has_header("Access-Control-Allow-Origin"));
    return {res->status, Json::parse(res->body, nullptr, false)};
  }
  Json call(const std::string& op, const Json& args = Json::object()) {
    auto [status, body] = bridge({{"op", op}, {"args", args}}, token);
    EXPECT_EQ(status, 200);
    return body;
  }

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
  Json write = {{"op", "fs.writeTextFile"}, {"args", {{"path", planned}, {"text", "x"}}}};
  for (const std::string& wrong :
       {std::string(), token.substr(1), token + "0", std::string(token.size(), '0')}) {
    EXPECT_EQ(bridge(write, wrong).first, 401) << wrong;
  }
  auto raw = client->Post("/bridge", {{"Authorization", token}}, write.dump(), "application/json");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->status, 401);
  EXPECT_FALSE(fs::exists(planned));

  // A page from another origin is not the application's page.
  auto [status, body] = bridge({{"op", "app.getVersion"}}, token, {{"Origin", "http://evil.test"}});
  EXPECT_EQ(body, Json({{"error", "Command app.getVersion not allowed by ACL"}}));
  std::string own = "http://127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(bridge({{"op", "app.getVersion"}}, token, {{"Origin", own}}).second,
            Json({{"ok", "0.3.2"}}));

  EXPECT_EQ(bridge(Json("not an object"), token).first, 400);
  EXPECT_EQ(call("fs.writeTextFile", {{"path", planned}, {"text", "x"}}), Json({{"ok", nullptr}}));
  EXPECT_TRUE(fs::exists(planned));
}

TEST_F(DevHost, ScriptedDialogsAndTheOpenersRecordAreTestHooksBehindTheToken) {
  httplib::Headers auth = {{"Authorization", "Bearer " + token}};
  TempTree::write(tree.outside / "roster.csv", "Name,Team\n");
  std::string picked = tree.outside.native() + "/roster.csv";
  Json answers = {{"answers", {picked, nullptr}}};
  EXPECT_EQ(client->Post("/test/dialog", answers.dump(), "application/json")->status, 401);
  EXPECT_EQ(client->Get("/test/opened")->status, 401);
  EXPECT_EQ(client->Post("/test/dialog", auth, answers.dump(), "application/json")->status, 200);

  EXPECT_EQ(call("dialog.open", {{"filters", {{{"name", "CSV"}, {"extensions", {"csv"}}}}}}),
            Json({{"ok", picked}}));
  EXPECT_EQ(call("fs.readTextFile", {{"path", picked}}), Json({{"ok", "Name,Team\n"}}));
  EXPECT_EQ(call("dialog.save", {{"defaultPath", "x.brvx"}}), Json({{"ok", nullptr}}));

  EXPECT_EQ(call("opener.openUrl", {{"url", "https://example.com/help"}}), Json({{"ok", nullptr}}));
  EXPECT_EQ(call("opener.openUrl", {{"url", "file:///etc/passwd"}}),
            Json({{"error", "Not allowed to open url file:///etc/passwd"}}));
  auto opened = client->Get("/test/opened", auth);
  ASSERT_TRUE(opened);
  EXPECT_EQ(Json::parse(opened->body)["ok"]["urls"], Json::array({"https://example.com/help"}));
  auto asked = client->Get("/test/dialog", auth);
  EXPECT_EQ(Json::parse(asked->body)["ok"].size(), 2u);
}

TEST_F(DevHost, ServesThePageFilesWithTheirTypesAndNothingOutsideThem) {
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
  for (const char* target : {"/../secret.txt", "/%2e%2e/secret.txt", "/assets/..%2f..%2fsecret.txt",
                             "/assets/%2E%2E/%2E%2E/secret.txt", "/..%5c..%5csecret.txt",
                             "/assets/leak.txt", "//secret.txt", "/assets/../../secret.txt"}) {
    std::string response = raw_get(port, target);
    EXPECT_EQ(response.find("SECRET"), std::string::npos) << target;
    EXPECT_FALSE(response.empty()) << target;
  }
}

TEST_F(DevHost, StopsCleanlyOnSigtermClosingTheDatabase) {
  EXPECT_EQ(call("sql.load", {{"url", "sqlite:brenvale.db"}}),
            Json({{"ok", "sqlite:brenvale.db"}}));
  EXPECT_TRUE(call("sql.execute", {{"key", "sqlite:brenvale.db"},
                                   {"sql", "UPDATE app_settings SET value = $1 WHERE key = $2"},
                                   {"values", {"dark", "theme"}}})
                  .contains("ok"));
  EXPECT_TRUE(fs::exists(tree.config / "brenvale.db-wal"));
  int status = process->stop(SIGTERM);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The last connection's close folds the journal back into the database.
  EXPECT_FALSE(fs::exists(tree.config / "brenvale.db-wal"));
  EXPECT_FALSE(client->Get("/"));
}

TEST(DevHostCommandLine, StopsOnSigintToo) {
  TempTree tree;
  DevHostProcess host({"--config-dir", tree.config.native(), "--home", tree.home.native()});
  ASSERT_EQ(host.ready_line().rfind("BRENVALE_DEVHOST http://127.0.0.1:", 0), 0u);
  int status = host.stop(SIGINT);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(DevHostCommandLine, RefusesIncompleteArguments) {
  DevHostProcess missing_home({"--config-dir", "/tmp/x"});
  EXPECT_EQ(missing_home.ready_line(), "");
  int status = missing_home.stop(0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace brenvale
