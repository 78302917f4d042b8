// The runtime's stand-in HTTP client: redirects played by a test behave as the real client's.
#include <gtest/gtest.h>

#include <optional>

#include "runtime/fakes.h"

namespace {

// Plays redirect chains against the fake client from a table: each case sends one request, answers
// it with its locations in turn, gives a plain page if the request is still open, and compares the
// reply that reaches the callback. The address checked last comes from the client's own record of
// what it sent, which shows a refused hop was not asked for.
TEST(FakeHttpClient, RedirectsAreFollowedOnlyWhenAskedAndOnlyToWebAddresses) {
  struct Case {
    int maxRedirects;
    std::vector<const char*> locations;  // the redirects answered, in order
    int status;                          // of the reply (0: an error)
    const char* error;
    const char* url;   // the address that answered
    const char* sent;  // the last address asked for
  } cases[] = {
      {0, {"/moved"}, 302, "", "http://portal.test/ad/page?x=1", "http://portal.test/ad/page?x=1"},
      {5, {"moved?y=2", "top"}, 200, "", "http://portal.test/ad/top", "http://portal.test/ad/top"},
      {5, {"//cdn.test/p"}, 200, "", "http://cdn.test/p", "http://cdn.test/p"},
      {5, {"https://other.test/a"}, 200, "", "https://other.test/a", "https://other.test/a"},
      {2, {"/a", "/b", "/c"}, 0, "too_many_redirects", "", "http://portal.test/b"},
      {5, {"file:///etc/hostname"}, 0, "bad_redirect", "", "http://portal.test/ad/page?x=1"},
      {5, {"javascript:alert(1)"}, 0, "bad_redirect", "", "http://portal.test/ad/page?x=1"},
  };
  for (const Case& c : cases) {
    rt::FakeHttpClient http;
    rt::HttpRequest req;
    req.url = "http://portal.test/ad/page?x=1";
    req.maxRedirects = c.maxRedirects;
    std::optional<rt::HttpResponse> got;
    http.send(req, [&](const rt::HttpResponse& r) { got = r; });
    for (const char* location : c.locations) {
      ASSERT_TRUE(http.redirect(location));
      // A redirect that ends the request leaves nothing pending to answer. With a limit of 2, "/a"
      // and "/b" are followed and "/c" ends it, so "/b" stays the last address sent.
      if (http.pending().empty()) break;
    }
    if (!http.pending().empty()) http.respond(rt::HttpResponse{200, "page", ""});
    // The callback fills `got`, so delivery must come before the checks.
    http.deliver();
    ASSERT_TRUE(got) << c.locations.front();
    EXPECT_EQ(got->status, c.status) << c.locations.front();
    EXPECT_EQ(got->error, c.error) << c.locations.front();
    EXPECT_EQ(got->url, c.url) << c.locations.front();
    EXPECT_EQ(http.sent().back().url, c.sent) << c.locations.front();
  }
}

}  // namespace
