/*
 * Runs the HTTP client against a local httplib server and compares what a request reports with
 * what the server saw. An exchange runs away from the main thread, and its outcome stays hidden
 * until the main-thread queue is drained, so nearly every test goes through Finish before it reads
 * a result. The server handlers note each request they receive, which lets a test also prove that
 * nothing was sent. The last group of tests needs no server: it checks how addresses are parsed,
 * resolved, escaped and split.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "ServicesTestSupport.h"
#include "platform/engine/MainThread.h"
#include "platform/services/Files.h"
#include "platform/services/Http.h"
#include "platform/services/HttpUrl.h"

namespace Rz::Test {
namespace {

// Each route stands for one server behaviour: a status, a size, a delay or a redirect. Handlers
// run on the server's threads while the test runs on its own, so the notes they leave are written
// under the mutex.
class HttpTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        auto& s = local.server;
        s.Get("/ok", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_content("hello", "text/plain");
        });
        s.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.status = std::stoi(req.matches[1]);
            res.set_content("{\"detail\":\"no\"}", "application/json");
        });
        s.Get("/big", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        // Sent in chunks, the 5000 bytes come with no Content-Length, so the client can find out
        // the size only by counting what arrives.
        s.Get("/big-chunked", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::string chunk(1000, 'y');
                for (int i = 0; i < 5; ++i)
                    sink.write(chunk.data(), chunk.size());
                sink.done();
                return true;
            });
        });
        s.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            // Longer than both the 0.15 second timeout and the 500 ms bound in the test that uses
            // this route, so a client that waited for the answer would fail there.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            res.set_content("late", "text/plain");
        });
        s.Get("/moved", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_redirect("/ok");
        });
        s.Get("/loop", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_redirect("/loop");
        });
        s.Get("/away", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            // The target comes from the query, which lets a test point the client at a second
            // server whose port is known only at run time.
            res.set_redirect(req.get_param_value("to"));
        });
        s.Post("/submit", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_redirect("/ok", 303);
        });
        s.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            // Echoes the content type, the raw body and the two decoded fields, so one answer
            // shows both what travelled and how a server reads it.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body + "|" +
                                req.get_param_value("rating") + "|" + req.get_param_value("review"),
                            "text/plain");
        });
        // The routes are all in place before the server starts, so no request can meet a
        // half-filled table.
        ASSERT_TRUE(local.Start());
    }

    // Called first in each handler. A followed redirect counts as two hits, and the later hop
    // overwrites the earlier one's values. A missing parameter reads as empty, so a request
    // without pid and platform leaves just ",".
    void Record(const httplib::Request& req) {
        std::lock_guard lock(mutex);
        ++hits;
        lastTarget = req.target;
        lastSignature = req.get_header_value("signature");
        lastParams = req.get_param_value("pid") + "," + req.get_param_value("platform");
    }
    int Hits() {
        std::lock_guard lock(mutex);
        return hits;
    }

    // Runs the request to its end and hands it back.
    std::shared_ptr<HttpRequest> Finish(std::shared_ptr<HttpRequest> req) {
        // Has to come before any look at the result, which reads InProgress until the main-thread
        // queue has run.
        Settle();
        EXPECT_TRUE(req->IsDone());
        return req;
    }

    LocalServer local;
    std::mutex mutex;
    int hits = 0;
    std::string lastTarget, lastSignature, lastParams;
};

TEST_F(HttpTest, OutcomesByStatus) {
    struct Case {
        const char* path;
        HttpResult result;
        long code;
        const char* error;
        const char* text;
    };
    // A followed redirect reports the final 200, not the 302. The 204 has no text although its
    // handler sets some, because that status carries no body. "/nowhere" matches no route, so
    // httplib answers it without a handler and the text is empty. For a protocol error the message
    // is the status line, and the body stays readable.
    const Case cases[] = {
        {"/ok", HttpResult::Success, 200, "", "hello"},
        {"/moved", HttpResult::Success, 200, "", "hello"},
        {"/status/204", HttpResult::Success, 204, "", ""},
        {"/status/404", HttpResult::ProtocolError, 404, "HTTP/1.1 404 Not Found",
         "{\"detail\":\"no\"}"},
        {"/status/500", HttpResult::ProtocolError, 500, "HTTP/1.1 500 Internal Server Error",
         "{\"detail\":\"no\"}"},
        {"/status/401", HttpResult::ProtocolError, 401, "HTTP/1.1 401 Unauthorized",
         "{\"detail\":\"no\"}"},
        {"/nowhere", HttpResult::ProtocolError, 404, "HTTP/1.1 404 Not Found", ""},
    };
    for (auto& c : cases) {
        auto req = Finish(Http::Get(local.URL(c.path)));
        EXPECT_EQ(req->Result(), c.result) << c.path;
        EXPECT_EQ(req->ResponseCode(), c.code) << c.path;
        EXPECT_EQ(req->Error(), c.error) << c.path;
        EXPECT_EQ(req->Text(), c.text) << c.path;
    }
}

TEST_F(HttpTest, AnswersArriveOnlyWhenTheMainThreadQueueIsDrained) {
    int calls = 0;
    std::thread::id callbackThread;
    auto req = Http::Get(local.URL("/ok"), {{"signature", "s3cret-value"}});
    req->OnComplete([&](HttpRequest& r) {
        ++calls;
        callbackThread = std::this_thread::get_id();
        EXPECT_TRUE(r.IsDone());
    });
    // Waits for the network side alone and does not drain the queue, which opens the gap between
    // "finished" and "reported" that the next checks look at.
    ASSERT_TRUE(Http::WaitAllForTests(10));
    EXPECT_EQ(Hits(), 1);         // the exchange is over...
    EXPECT_FALSE(req->IsDone());  // ...but the game has not seen it yet
    EXPECT_EQ(req->Result(), HttpResult::InProgress);
    EXPECT_EQ(calls, 0);

    LogCapture log;
    runner.RunFrames(1);
    EXPECT_TRUE(req->IsDone());
    EXPECT_EQ(req->Result(), HttpResult::Success);
    EXPECT_EQ(calls, 1);
    // The callback has to run on the thread that drives the frames, not on the one that did the
    // transfer.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(lastSignature, "s3cret-value");
    EXPECT_FALSE(log.Contains("s3cret-value"));  // header values are never logged

    // A callback added after completion runs at once; the first one is not raised again.
    req->OnComplete([&](HttpRequest&) { ++calls; });
    // Two more frames would expose a callback that is raised again: the total must stay at 2, one
    // call from each callback.
    runner.RunFrames(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(HttpTest, QueryValuesTravelEscaped) {
    // Unescaped, the "&" would end pid early and start a parameter named x. Escaped, the value
    // travels as 12%20%26x%3D1 and arrives in one piece.
    std::string url = local.URL("/ok") + "?pid=" + Http::EscapeURL("12 &x=1") +
                      "&platform=" + Http::EscapeURL("Go/ogle\xC3\xA9");
    auto req = Finish(Http::Get(url));
    EXPECT_EQ(req->Result(), HttpResult::Success);
    EXPECT_EQ(lastParams, "12 &x=1,Go/ogle\xC3\xA9");
}

TEST_F(HttpTest, ClosedPortIsAConnectionError) {
    auto req = Finish(Http::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x"));
    EXPECT_EQ(req->Result(), HttpResult::ConnectionError);
    EXPECT_EQ(req->Error(), "Cannot connect to destination host");
    // No response came, so there is no status to report and the code stays 0.
    EXPECT_EQ(req->ResponseCode(), 0);
}

TEST_F(HttpTest, BodyOverTheLimitIsADataProcessingError) {
    HttpOptions small;
    small.bodyLimit = 1000;
    // The first route announces its 5000 bytes in advance and the second does not, so the limit
    // must hold both for a declared length and for a running count. Neither may leave part of a
    // body in the text.
    for (const char* path : {"/big", "/big-chunked"}) {
        auto req = Finish(Http::Get(local.URL(path), {}, small));
        EXPECT_EQ(req->Result(), HttpResult::DataProcessingError) << path;
        EXPECT_EQ(req->Error(), "Body too large") << path;
        EXPECT_TRUE(req->Text().empty()) << path;
    }
    small.bodyLimit = 5000;  // exactly at the limit is fine
    auto req = Finish(Http::Get(local.URL("/big"), {}, small));
    EXPECT_EQ(req->Result(), HttpResult::Success);
    EXPECT_EQ(req->Text().size(), 5000u);
}

TEST_F(HttpTest, ControlCharactersAreRefusedAndNothingIsSent) {
    struct Case {
        const char* what;
        // A function rather than a ready request, so that each request is made inside the loop,
        // while that case's own log capture is listening.
        std::function<std::shared_ptr<HttpRequest>()> make;
    };
    const std::string ok = local.URL("/ok");
    const std::string form = local.URL("/form");
    const Case cases[] = {
        {"header value",
         [&] {
             return Http::Get(ok, {{"signature", "a\r\nX-Evil: 1"}});
         }},
        {"header value tab",
         [&] {
             return Http::Get(ok, {{"userid", "a\tb"}});
         }},
        {"header name",
         [&] {
             return Http::Get(ok, {{"sig\nnature", "a"}});
         }},
        {"address", [&] { return Http::Get(ok + "?pid=1\r\nHost: evil"); }},
        {"address nul", [&] { return Http::Get(ok + std::string("\0x", 2)); }},
        {"form value",
         [&] {
             return Http::PostForm(form, {{"review", "line\nbreak"}});
         }},
        {"form header",
         [&] {
             return Http::PostForm(form, {}, {{"userid", "x\x7f"}});
         }},
        {"file", [&] { return Http::GetToFile(ok + "\n", folder + "/f"); }},
    };
    for (auto& c : cases) {
        LogCapture log;
        // A refused request still goes through the normal completion, so callers handle it like
        // any other failure.
        auto req = Finish(c.make());
        EXPECT_EQ(req->Result(), HttpResult::ConnectionError) << c.what;
        EXPECT_EQ(req->Error(), "Refused: control character in request") << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error, "refused"), 1) << c.what << "\n" << log.Dump();
        // The error line may say that a request was refused but must not repeat the offending
        // text.
        EXPECT_FALSE(log.Contains("X-Evil")) << c.what;
    }
    // One check after the loop covers all the cases: a single request reaching a recording route
    // would have raised the count.
    EXPECT_EQ(Hits(), 0);
    EXPECT_FALSE(Files::Exists(folder + "/f"));
}

TEST_F(HttpTest, FormPostIsUrlEncoded) {
    auto req = Finish(Http::PostForm(local.URL("/form"),
                                     {{"rating", "5"}, {"review", "Great game & fun=yes \xC3\xA9"}},
                                     {{"signature", "s"}, {"userid", "U1"}}));
    ASSERT_EQ(req->Result(), HttpResult::Success) << req->Error();
    // The four parts follow the echo order of the route. Spaces travel as %20 rather than "+", and
    // the accented letter as its two UTF-8 bytes, before the server decodes them back.
    EXPECT_EQ(req->Text(),
              "application/x-www-form-urlencoded|rating=5&review=Great%20game%20%26%20fun%3Dyes%20"
              "%C3%A9|5|Great game & fun=yes \xC3\xA9");
    EXPECT_EQ(lastSignature, "s");
}

TEST_F(HttpTest, TotalTimeoutAndAbortEndSlowExchanges) {
    HttpOptions quick;
    quick.totalTimeoutSeconds = 0.15;
    auto req = Finish(Http::Get(local.URL("/slow"), {}, quick));
    EXPECT_EQ(req->Result(), HttpResult::ConnectionError);
    EXPECT_EQ(req->Error(), "Request timeout");

    auto aborted = Http::Get(local.URL("/slow"));
    // Gives the request time to be under way, so that the abort meets a running exchange.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto t0 = std::chrono::steady_clock::now();
    aborted->Abort();
    Settle();
    // About 550 ms of the handler's sleep is left at the abort, so finishing within 500 ms shows
    // that the client did not wait for the answer.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
    EXPECT_EQ(aborted->Result(), HttpResult::ConnectionError);
    EXPECT_EQ(aborted->Error(), "Request aborted");
}

TEST_F(HttpTest, DownloadReplacesTheFileOnlyWhenWhole) {
    // The test does not create these folders, so the download has to make them itself.
    std::string path = folder + "/vornikads/7/clip.mp4";
    auto req = Finish(Http::GetToFile(local.URL("/big"), path));
    ASSERT_EQ(req->Result(), HttpResult::Success) << req->Error();
    // The body went to the file and is not kept in memory as well.
    EXPECT_TRUE(req->Text().empty());
    EXPECT_EQ(Files::ReadAllText(path), std::string(5000, 'x'));

    // An error page or a body over the limit leaves the old file as it was.
    auto missing = Finish(Http::GetToFile(local.URL("/status/404"), path));
    EXPECT_EQ(missing->Result(), HttpResult::ProtocolError);
    HttpOptions small = HttpOptions::Download();
    // The first chunk of 1000 bytes already passes this limit, so the transfer fails after data
    // has begun to arrive.
    small.bodyLimit = 100;
    auto big = Finish(Http::GetToFile(local.URL("/big-chunked"), path, small));
    EXPECT_EQ(big->Result(), HttpResult::DataProcessingError);
    EXPECT_EQ(Files::ReadAllText(path), std::string(5000, 'x'));
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(folder + "/vornikads/7")) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);  // no temporaries left behind
}

TEST_F(HttpTest, UnusableAddressesFailWithoutTraffic) {
    struct Case {
        const char* url;
        const char* error;
    };
    // The scheme is judged first, so an address without one is "Unsupported protocol" rather than
    // malformed. The others have an accepted scheme but no host, a user and password, a port above
    // 65535, or a space in the host.
    const Case cases[] = {
        {"ftp://127.0.0.1/x", "Unsupported protocol"},
        {"127.0.0.1/x", "Unsupported protocol"},
        {"http://", "Malformed URL"},
        {"http://user:pw@127.0.0.1/", "Malformed URL"},
        {"http://127.0.0.1:99999/", "Malformed URL"},
        {"http://bad host/", "Malformed URL"},
    };
    for (auto& c : cases) {
        auto req = Finish(Http::Get(c.url));
        EXPECT_EQ(req->Result(), HttpResult::ConnectionError) << c.url;
        EXPECT_EQ(req->Error(), c.error) << c.url;
    }
}

TEST_F(HttpTest, RedirectsKeepHeadersOnlyOnTheSameOrigin) {
    Http::Headers sig = {{"signature", "for-this-host-only"}};
    auto same = Finish(Http::Get(local.URL("/moved"), sig));
    EXPECT_EQ(same->Text(), "hello");
    EXPECT_EQ(lastSignature, "for-this-host-only");
    EXPECT_EQ(lastTarget, "/ok");

    // Another port is another origin: the header must not follow.
    LocalServer other;
    // A marker that tells "the handler never ran" from "it ran and got no signature", since the
    // second case leaves an empty string.
    std::string seen = "unset";
    other.server.Get("/ok", [&](const httplib::Request& req, httplib::Response& res) {
        seen = req.get_header_value("signature");
        res.set_content("other", "text/plain");
    });
    ASSERT_TRUE(other.Start());
    // The target is itself a full address, so it is escaped to pass as one query value.
    auto away = Finish(Http::Get(local.URL("/away?to=") + Http::EscapeURL(other.URL("/ok")), sig));
    EXPECT_EQ(away->Result(), HttpResult::Success) << away->Error();
    EXPECT_EQ(away->Text(), "other");
    EXPECT_EQ(seen, "");

    // "/ok" is registered for GET only, so a follow-up that was still a POST would not get
    // "hello".
    auto post = Finish(Http::PostForm(local.URL("/submit"), {{"rating", "1"}}));
    EXPECT_EQ(post->Result(), HttpResult::Success);
    EXPECT_EQ(post->Text(), "hello");  // 303: the follow-up is a GET

    auto loop = Finish(Http::Get(local.URL("/loop")));
    // The server answered each hop, yet running out of redirects counts as a connection error.
    EXPECT_EQ(loop->Result(), HttpResult::ConnectionError);
    EXPECT_EQ(loop->Error(), "Redirect limit reached");

    HttpOptions stay;
    stay.followRedirects = false;
    auto kept = Finish(Http::Get(local.URL("/moved"), {}, stay));
    // With following switched off, a 302 is a success and not a protocol error, and the caller
    // reads the target from the headers.
    EXPECT_EQ(kept->Result(), HttpResult::Success);
    EXPECT_EQ(kept->ResponseCode(), 302);
    EXPECT_EQ(kept->ResponseHeader("location"), "/ok");
}

TEST(HttpTextTest, RedirectTargetsResolveAgainstTheirBase) {
    HttpUrl base;
    std::string error;
    ASSERT_TRUE(HttpUrl::Parse("https://a.example:8443/dir/page?x=1", base, error));
    struct Case {
        const char* location;
        const char* resolved;
    };
    // Each form replaces a different part of the base. "//c.example/y" keeps only the scheme, so
    // port 8443 goes too. "next" replaces the last segment, "page", and "?y=2" keeps the path but
    // swaps the query.
    const Case cases[] = {
        {"http://b.example/z", "http://b.example/z"},
        {"//c.example/y", "https://c.example/y"},
        {"/root", "https://a.example:8443/root"},
        {"next", "https://a.example:8443/dir/next"},
        {"?y=2", "https://a.example:8443/dir/page?y=2"},
    };
    for (auto& c : cases)
        EXPECT_EQ(HttpUrl::Resolve(base, c.location), c.resolved) << c.location;
    HttpUrl upper;
    ASSERT_TRUE(HttpUrl::Parse("https://A.EXAMPLE:8443/", upper, error));
    // Host names compare without regard to case. The next pair has the same host and port but
    // another scheme, which is enough to make it a different origin.
    EXPECT_TRUE(base.SameOrigin(upper));
    ASSERT_TRUE(HttpUrl::Parse("http://a.example:8443/", upper, error));
    EXPECT_FALSE(base.SameOrigin(upper));
}

TEST(HttpTextTest, EscapeUrlKeepsOnlyUnreserved) {
    EXPECT_EQ(Http::EscapeURL("AZaz09-._~"), "AZaz09-._~");
    // "%" is escaped as well, so a value must be escaped just once: a second pass would turn %20
    // into %2520.
    EXPECT_EQ(Http::EscapeURL(" +&=/?#%"), "%20%2B%26%3D%2F%3F%23%25");
    EXPECT_EQ(Http::EscapeURL("\xC3\xA9\n"), "%C3%A9%0A");
    EXPECT_EQ(Http::EscapeURL(""), "");
}

TEST(HttpTextTest, LastPathSegmentIsAFileName) {
    EXPECT_EQ(Http::LastPathSegment("https://cdn.example/a/b/clip.mp4?token=1#t"), "clip.mp4");
    EXPECT_EQ(Http::LastPathSegment("https://cdn.example/"), "");
    EXPECT_EQ(Http::LastPathSegment("https://cdn.example"), "");
    // "." and ".." name folders, so they give an empty result just as a missing segment does.
    // Callers have to handle an empty name.
    EXPECT_EQ(Http::LastPathSegment("https://cdn.example/a/.."), "");
    EXPECT_EQ(Http::LastPathSegment("https://cdn.example/a/."), "");
}

TEST(HttpTextTest, UrlTargetsAreMadeSendable) {
    HttpUrl url;
    std::string error;
    ASSERT_TRUE(HttpUrl::Parse("HTTPS://Host.example:8443/a b/\xC3\xA9?q=%20x#frag", url, error));
    EXPECT_TRUE(url.secure);
    EXPECT_EQ(url.host, "Host.example");
    EXPECT_EQ(url.port, 8443);
    // Unlike EscapeURL, parsing leaves an existing %20 alone and escapes only what cannot be sent
    // as it is: the space and the two non-ASCII bytes. The fragment is dropped.
    EXPECT_EQ(url.target, "/a%20b/%C3%A9?q=%20x");
    ASSERT_TRUE(HttpUrl::Parse("http://[::1]?a=1", url, error));
    EXPECT_EQ(url.host, "[::1]");
    EXPECT_EQ(url.port, 80);
    // An address without a path gets "/" in front of its query. The port was not given either, so
    // it takes the http default of 80.
    EXPECT_EQ(url.target, "/?a=1");
}

}  // namespace
}  // namespace Rz::Test
