/*
 * Checks the rules on which addresses the web view may load and what passes between page and host
 * over the bridge. The request tests feed raw text to parse_bridge_message and look at which side
 * of the returned variant is held: a request or an error text. The result tests run the other way,
 * from a Json value to the answer text, either straight through bridge_result_json or through
 * write_out_result on a CommandResult. Table rows attach their input to the expectation, so a
 * failing row names itself.
 */
#include <gtest/gtest.h>

#include "core/bridge/json_depth.h"
#include "core/webview/app_url.h"
#include "core/webview/script_message.h"

namespace brenvale {
namespace {

TEST(AppUrl, OnlyTheAppOriginIsTheApp) {
  struct Case {
    const char* url;
    bool app;
  } cases[] = {
      {"app://localhost/", true},
      {"app://localhost", true},
      {"app://localhost/assets/index.js?x=1", true},
      {"APP://LOCALHOST/index.html", true},
      {"app://localhost#token", true},
      {"app://localhost.evil.example/", false},
      {"app://localhost:8080/", false},
      {"app://localhost@evil.example/", false},
      {"app://other/", false},
      {"app:/localhost/", false},
      {"https://localhost/", false},
      {"file:///etc/passwd", false},
      {"data:text/html,<p>", false},
      {"about:srcdoc", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_app_url(c.url), c.app) << c.url;
}

TEST(NavigationPolicy, FramesStayOnTheAppAndLinksForNewWindowsGoOut) {
  using V = NavigationVerdict;
  struct Case {
    const char* url;
    bool new_window;
    V verdict;
  } cases[] = {
      {"app://localhost/", false, V::Allow},
      {"app://localhost/planner", false, V::Allow},
      {"about:blank", false, V::Allow},
      {"blob:app://localhost/6c1f3b1e-2a", false, V::Allow},
      {"blob:https://evil.example/6c1f", false, V::Refuse},
      {"blob:null/6c1f", false, V::Refuse},
      {"about:srcdoc", false, V::Refuse},
      {"data:text/html,<script>1</script>", false, V::Refuse},
      {"https://example.com/", false, V::Refuse},  // a plain link never leaves the app
      {"http://127.0.0.1:8080/", false, V::Refuse},
      {"file:///home/user/plan.html", false, V::Refuse},
      {"javascript:alert(1)", false, V::Refuse},
      {"https://example.com/", true, V::OpenExternally},
      {"HTTP://example.com/", true, V::OpenExternally},
      {"mailto:lead@example.com", true, V::OpenExternally},
      {"tel:+441234", true, V::OpenExternally},
      {"app://localhost/", true, V::Refuse},  // one window only
      {"file:///etc/passwd", true, V::Refuse},
      {"ftp://example.com/", true, V::Refuse},
      {"data:text/html,x", true, V::Refuse},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decide_navigation(c.url, c.new_window), c.verdict)
        << c.url << (c.new_window ? " (new window)" : "");
  }
}

TEST(ScriptMessage, ParsesRequestsAndRefusesMalformedOnes) {
  auto ok = parse_bridge_message(R"({"op":"sql.select","args":{"db":"sqlite:brenvale.db"}})");
  ASSERT_TRUE(std::holds_alternative<BridgeRequest>(ok));
  EXPECT_EQ(std::get<BridgeRequest>(ok).op, "sql.select");
  EXPECT_EQ(std::get<BridgeRequest>(ok).args.at("db"), "sqlite:brenvale.db");

  // Left-out arguments arrive as an object, so a handler can look members up without first testing
  // the type.
  auto no_args = parse_bridge_message(R"({"op":"app.getVersion"})");
  ASSERT_TRUE(std::holds_alternative<BridgeRequest>(no_args));
  EXPECT_TRUE(std::get<BridgeRequest>(no_args).args.is_object());

  for (const char* bad :
       {"", "null", "[]", "\"app.getVersion\"", R"({"args":{}})", R"({"op":""})", R"({"op":3})",
        R"({"op":"a.b","args":[1]})", R"({"op":"a.b","args":"x"})", "{"}) {
    auto parsed = parse_bridge_message(bad);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << bad;
    EXPECT_TRUE(std::get<std::string>(parsed).starts_with("invalid bridge message")) << bad;
  }
  // A NUL byte does not end the text early.
  for (std::string_view bad :
       {std::string_view("{\"op\":\"a.b\"}\0{", 14), std::string_view("{\"op\":\"a\0.b\"}", 13)}) {
    // The explicit lengths, 14 and 13, keep the bytes after the NUL in the view. Measured as a C
    // string, the first text would end at the NUL and be the well-formed {"op":"a.b"}.
    auto parsed = parse_bridge_message(bad);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << bad;
    EXPECT_TRUE(std::get<std::string>(parsed).starts_with("invalid bridge message")) << bad;
  }
}

// Arguments nested `depth` levels deep (counting the message object itself).
std::string nested_message(std::size_t depth) {
  // The message and "args" objects are two of the levels, so depth 4 gives "v":[[]]. The depth
  // must be at least 3: at 2 "v" has no value, and below that the unsigned subtraction wraps.
  return R"({"op":"a.b","args":{"v":)" + std::string(depth - 2, '[') + std::string(depth - 2, ']') +
         "}}";
}

TEST(ScriptMessage, AcceptsMessagesUpToTheDepthLimitAndRefusesDeeperOnes) {
  auto deepest = parse_bridge_message(nested_message(kMaxMessageDepth));
  ASSERT_TRUE(std::holds_alternative<BridgeRequest>(deepest));
  EXPECT_EQ(std::get<BridgeRequest>(deepest).op, "a.b");
  for (std::size_t depth : {kMaxMessageDepth + 1, std::size_t{100000}}) {
    auto parsed = parse_bridge_message(nested_message(depth));
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << depth;
    EXPECT_EQ(std::get<std::string>(parsed),
              "invalid bridge message: nested deeper than 512 levels");
  }
  // A plain value has depth 0 and an empty container 1; the deepest branch decides. In the third
  // row object, array, object and array make 4.
  struct Case {
    const char* json;
    std::size_t depth;
  } cases[] = {{"1", 0}, {"[]", 1}, {R"({"a":[1,{"b":[]}],"c":2})", 4}, {"[[[]],[]]", 3}};
  for (const auto& c : cases) {
    const Json value = Json::parse(c.json);
    EXPECT_FALSE(nested_deeper_than(value, c.depth)) << c.json;
    // Together with the check above this pins the exact depth. Zero is tested first because 0 - 1
    // would wrap.
    EXPECT_TRUE(c.depth == 0 || nested_deeper_than(value, c.depth - 1)) << c.json;
  }
}

TEST(ScriptMessage, ResultsKeepOrderAndSurviveBadText) {
  Json row = Json::object();
  row["z"] = 1;
  row["a"] = "caf\xc3\xa9";
  EXPECT_EQ(bridge_result_json(row), "{\"z\":1,\"a\":\"caf\xc3\xa9\"}");
  // The lone byte ff becomes the three bytes of U+FFFD, the replacement character.
  EXPECT_EQ(bridge_result_json(Json("bad \xff byte")), "\"bad \xef\xbf\xbd byte\"");
  EXPECT_EQ(bridge_result_json(nullptr), "null");
}

TEST(ScriptMessage, AsStringAsksForATextResultAsItStands) {
  struct Case {
    const char* message;
    bool as_string;
  } cases[] = {{R"({"op":"fs.readTextFile","args":{},"asString":true})", true},
               {R"({"op":"fs.readTextFile","args":{},"asString":false})", false},
               {R"({"op":"fs.readTextFile","args":{}})", false}};
  for (const auto& c : cases) {
    auto parsed = parse_bridge_message(c.message);
    ASSERT_TRUE(std::holds_alternative<BridgeRequest>(parsed)) << c.message;
    EXPECT_EQ(std::get<BridgeRequest>(parsed).as_string, c.as_string) << c.message;
  }
  // An explicit null is refused, unlike a member left out, which means false.
  for (const char* bad : {R"({"op":"a.b","asString":1})", R"({"op":"a.b","asString":"yes"})",
                          R"({"op":"a.b","asString":null})"}) {
    auto parsed = parse_bridge_message(bad);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << bad;
    EXPECT_EQ(std::get<std::string>(parsed),
              "invalid bridge message: \"asString\" must be true or false");
  }

  // The text itself, quotes, backslashes and line breaks unescaped, bad bytes replaced.
  const std::string text = "{\"a\":\"b\\c\"}\n\xe6\x97\xa5 bad \xff";
  CommandResult as_string = CommandResult::success(Json(text));
  write_out_result(as_string, true);
  ASSERT_TRUE(as_string.ok);
  EXPECT_EQ(as_string.text, "{\"a\":\"b\\c\"}\n\xe6\x97\xa5 bad \xef\xbf\xbd");
  // The value is released once the text is written, so a large file is not kept twice.
  EXPECT_TRUE(as_string.value.is_null());

  CommandResult as_json = CommandResult::success(Json(text));
  write_out_result(as_json, false);
  EXPECT_EQ(as_json.text, bridge_result_json(Json(text)));

  // Only a text can be answered as one; a failure stays the failure it was.
  CommandResult not_text = CommandResult::success(Json::array({1, 2}));
  write_out_result(not_text, true);
  EXPECT_FALSE(not_text.ok);
  EXPECT_EQ(not_text.error, "the result is not a text");
  CommandResult failed = CommandResult::failure("not found");
  write_out_result(failed, true);
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.error, "not found");
  // A failure gets no answer text at all, so the page can't mistake it for a result.
  EXPECT_FALSE(failed.text.has_value());
}

// A text result is written out apart from the library: it must give the very same JSON.
TEST(ScriptMessage, TextResultsAreEscapedAsTheJsonLibraryWritesThem) {
  // Covers the control characters, the quote, the backslash and DEL; NUL has its own row below.
  std::string every_byte;
  for (int c = 1; c < 0x80; ++c) every_byte += static_cast<char>(c);
  // The last row makes the output much longer than the input: 100000 quotes become 200000 bytes,
  // and with the escaped line break, the x's and the outer quotes the result is 300004 bytes.
  const std::string texts[] = {
      "",
      "plain",
      R"({"planner":{"name":"Big \"plan\"","note":"a\\b"}})",
      every_byte,
      std::string("nul \0 inside", 13),
      "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xe6\x97\xa5\xe6\x9c\xac",
      std::string(100000, '"') + "\n" + std::string(100000, 'x'),
  };
  for (const std::string& text : texts) {
    const std::string written = bridge_result_json(Json(text));
    EXPECT_EQ(written, Json(text).dump()) << Json(text).dump().substr(0, 80);
    EXPECT_EQ(Json::parse(written), Json(text));
  }
}

}  // namespace
}  // namespace brenvale
